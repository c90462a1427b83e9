// SDL alone: a window opened the way the game opens its own, cleared and
// presented once: what the game's start-up time and memory cannot go below.
// The renderer is whichever SDL_RENDER_DRIVER names (SDL's own choice
// otherwise). Quits after the first present with --quit-after-first-frame,
// else stays open until the window is closed or the process is stopped.
// Prints the wall-clock time of the present as the game does ("First frame
// shown at SECONDS").
//
// Usage: sdl_window_alone [--window WIDTHxHEIGHT] [--quit-after-first-frame]

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  int width = 540, height = 960;
  bool quit = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) {
      quit = true;
    } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("SDL alone", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "No window or renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 18, 18, 22, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::fprintf(stderr, "First frame shown at %lld.%06lld\n", static_cast<long long>(micros.count() / 1'000'000),
               static_cast<long long>(micros.count() % 1'000'000));
  for (SDL_Event event; !quit && SDL_WaitEvent(&event) != 0;) quit = event.type == SDL_QUIT;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
