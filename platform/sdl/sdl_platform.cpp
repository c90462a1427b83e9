/*
 * Owns the window, the renderer and the objects built on them, and drives an engine through frames
 * of input, step, sound and drawing. Start builds everything in order of dependence and the
 * destructor takes it down in reverse. Drawing goes into a lasting texture first and reaches the
 * window only if some area was drawn. Run then picks its wait from what the frame saw: a short
 * delay while there is input or near work, otherwise a sleep that an event can end.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/sdl/window_renderer.h"

namespace zr {

namespace {

// The steady clock does not jump when the system time is changed, so differences between two
// readings are true durations.
std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// When Start fails, the half-built platform is destroyed on return, and its destructor releases
// whatever had been opened.
std::unique_ptr<SdlPlatform> SdlPlatform::Open(const SdlPlatformOptions& options) {
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
  if (!platform->Start(options)) return nullptr;
  return platform;
}

// Failing to get SDL, a window or a renderer ends the start. A failed TTF_Init is only logged, and
// the font list then stays empty.
bool SdlPlatform::Start(const SdlPlatformOptions& options) {
  // Only what the game uses: no game controllers, no haptics.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log(std::string("SDL could not start: ") + SDL_GetError());
    return false;
  }
  _sdlStarted = true;
  // Pictures drawn at another size are filtered, not blocky.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.windowWidth), std::max(1, options.windowHeight), flags);
  if (_window == nullptr) {
    Log(std::string("The window could not be opened: ") + SDL_GetError());
    return false;
  }
  WindowRenderer chosen = CreateWindowRenderer(_window);
  _renderer = chosen.renderer;
  _software = chosen.software;
  _rendererName = chosen.name;
  const char* fullRedraws = std::getenv("ZIRURIZE_FULL_REDRAWS");
  _fullRedraws = options.fullRedraws || (fullRedraws != nullptr && std::string_view(fullRedraws) == "1");
  _reportFirstFrame = options.reportFirstFrame;
  if (_renderer == nullptr) {
    Log(std::string("No renderer for the window: ") + SDL_GetError());
    return false;
  }
  if (TTF_Init() != 0) Log(std::string("Text drawing unavailable: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  _sprites = std::make_unique<SpriteLibrary>(_renderer, options.assetsFolder);
  std::vector<std::filesystem::path> fonts;
  if (TTF_WasInit()) fonts = options.fontFiles.value_or(TextRenderer::FontCandidates());
  _text = std::make_unique<TextRenderer>(_renderer, std::move(fonts));
  _tree = std::make_unique<TreeRenderer>(_renderer, *_sprites, *_text);
  _audio = std::make_unique<SdlAudioOutput>();
  _capture = std::make_unique<SdlScreenCapture>(_renderer, _frameTarget);
  SDL_StartTextInput();
  EnsureFrameTarget(View());
  return true;
}

// The objects that use the renderer go before it, and the renderer goes before its window. The
// checks let this run after a Start that stopped at any step.
SdlPlatform::~SdlPlatform() {
  _capture.reset();
  _audio.reset();
  _tree.reset();
  _text.reset();
  _sprites.reset();
  if (_frameTarget != nullptr) SDL_DestroyTexture(_frameTarget);
  if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  if (_sdlStarted) SDL_Quit();
}

// The size is in output pixels, which on a high-density screen can be larger than the window size
// in points that Geometry reads.
CanvasView SdlPlatform::View() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  return CanvasView::Fit(width, height);
}

InputGeometry SdlPlatform::Geometry() const {
  InputGeometry geometry;
  SDL_GetWindowSize(_window, &geometry.windowWidth, &geometry.windowHeight);
  geometry.view = View();
  return geometry;
}

bool SdlPlatform::EnsureFrameTarget(const CanvasView& view) {
  int width = 0, height = 0;
  if (_frameTarget != nullptr) SDL_QueryTexture(_frameTarget, nullptr, nullptr, &width, &height);
  if (_frameTarget != nullptr && width == view.drawableWidth && height == view.drawableHeight) return false;
  if (_frameTarget != nullptr) SDL_DestroyTexture(_frameTarget);
  // In software the window's own format: showing the frame is a plain copy.
  Uint32 format = SDL_PIXELFORMAT_RGBA8888;
  // Without a window surface the format stays RGBA8888.
  if (SDL_Surface* surface = _software ? SDL_GetWindowSurface(_window) : nullptr) format = surface->format->format;
  _frameTarget = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, view.drawableWidth, view.drawableHeight);
  if (_frameTarget == nullptr) Log(std::string("No frame target: ") + SDL_GetError());
  return true;
}

// SdlInput holds references to one engine's event system and key hub, so another engine needs a
// new one. That also forgets a held button or finger.
SdlInput& SdlPlatform::InputFor(Engine& engine) {
  if (_inputEngine != &engine || !_input) {
    _input.emplace(engine.Events(), engine.Keys());
    _inputEngine = &engine;
  }
  return *_input;
}

void SdlPlatform::ApplyScale(Engine& engine, const CanvasView& view) {
  engine.SetCanvasSize(view.canvasSize);
  for (GameObject* root : engine.Roots()) {
    if (auto* canvas = root->GetComponent<Canvas>()) canvas->SetScaleFactor(view.scale);
  }
}

bool SdlPlatform::HandleEvents(Engine& engine) {
  // Read once before polling, so all events of this batch are measured against the same window
  // size.
  InputGeometry geometry = Geometry();
  ApplyScale(engine, geometry.view);
  SdlInput& input = InputFor(engine);
  bool quit = false;
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    _hadInput = true;
    // Exposed, resized, restored: the window's pixels may be gone.
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
      _mustRepaint = true;
    }
    // Handle stands first so that it still runs after a quit was seen; the rest of the queue is
    // emptied either way.
    quit = input.Handle(event, geometry) || quit;
  }
  return !quit;
}

void SdlPlatform::Draw(Engine& engine) {
  CanvasView view = View();
  ApplyScale(engine, view);
  // EnsureFrameTarget must come first: behind a true flag the || would skip it, and a resized
  // window would be drawn into a target of the old size.
  bool everything = EnsureFrameTarget(view) || _mustRepaint || _fullRedraws;
  // Cleared before the early return, so LastDrawnAreas is empty after a Draw that found no
  // changes.
  _drawnAreas.clear();
  if (!everything && !_tree->HasChanges(engine, view)) return;
  _mustRepaint = false;
  SDL_SetRenderTarget(_renderer, _frameTarget);
  _drawnAreas = _tree->Draw(engine, view, everything);
  // Back to the window as the target, since Present copies the frame texture there.
  SDL_SetRenderTarget(_renderer, nullptr);
  if (_drawnAreas.empty()) return;
  ++_framesDrawn;
  Present(_drawnAreas);
  if (_framesDrawn == 1 && _reportFirstFrame) LogFirstFrame();
}

void SdlPlatform::LogFirstFrame() {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
  // The fraction is padded to six digits: 4200 microseconds past the second gives "4200", two
  // zeros go in front, and the log shows .004200.
  std::string digits = std::to_string(micros.count() % 1'000'000);
  Log("First frame shown at " + std::to_string(micros.count() / 1'000'000) + "." + std::string(6 - digits.size(), '0') +
      digits);
}

void SdlPlatform::Present(const std::vector<SDL_Rect>& areas) {
  if (!_software) {
    // A GL back buffer holds nothing after a swap: the whole frame each time.
    SDL_RenderCopy(_renderer, _frameTarget, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
    return;
  }
  // The software renderer draws into the window's surface, which keeps its
  // pixels: only the changed rectangles are copied there and sent on.
  for (const SDL_Rect& area : areas) SDL_RenderCopy(_renderer, _frameTarget, &area, &area);
  // SDL may batch drawing commands; flushing makes the copies reach the surface before its
  // rectangles are sent to the window.
  SDL_RenderFlush(_renderer);
  SDL_UpdateWindowSurfaceRects(_window, areas.data(), static_cast<int>(areas.size()));
}

// The event waits in SDL's queue until HandleEvents reads it, and it also ends an idle sleep in
// Run.
void SdlPlatform::RequestQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

bool SdlPlatform::RunFrame(Engine& engine) {
  // Start-up is over once a frame is shown.
  if (_framesDrawn > 0 && _audio->HasWaiting()) _audio->DecodeWaiting();
  if (!HandleEvents(engine)) return false;
  engine.Step();
  // Pump follows the step, so a delayed start that falls due while the engine steps is not held
  // back until the next frame.
  _audio->Pump();
  Draw(engine);
  return true;
}

// The nearest deadline wins: work due in 100,000 and a sound in 40,000 microseconds give 40,000.
// Input or a held pointer gives 0, which keeps Run at the frame rate.
std::int64_t SdlPlatform::SleepMicros(Engine& engine, bool hadInput) const {
  if (hadInput || engine.Events().IsPressed()) return 0;
  std::int64_t sleep = IdleWakeMicros;
  if (auto work = engine.MicrosUntilNextWork()) sleep = std::min(sleep, *work);
  if (auto start = _audio->MicrosUntilNextStart()) sleep = std::min(sleep, *start);
  return sleep;
}

void SdlPlatform::Run(Engine& engine) {
  // A posted completion (a store answer from its worker thread) ends the
  // idle sleep: the queued event counts as input for the next frame.
  struct WakeOnPost {
    MainThreadQueue& queue;
    explicit WakeOnPost(MainThreadQueue& q) : queue(q) {
      queue.SetWakeHook([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
      });
    }
    // Clears the hook on every way out of Run, so later posts no longer push events.
    ~WakeOnPost() { queue.SetWakeHook({}); }
  } wakeOnPost(engine.MainThread());
  for (;;) {
    std::int64_t frameStart = NowMicros();
    // Reset before the frame because HandleEvents only ever sets it; SleepMicros then sees this
    // frame's input alone.
    _hadInput = false;
    if (!RunFrame(engine)) return;
    std::int64_t idle = SleepMicros(engine, _hadInput);
    std::int64_t spent = NowMicros() - frameStart;
    // The time already spent is taken off both waits. After 5,000 microseconds of work the short
    // delay is 11,667 / 1000, rounded down to 11 ms, so the frame is not late. An idle time of
    // 250,000 leaves 245,000, and the added 1 makes 246 ms, so the sleep does not end just before
    // the work is due or shrink to zero. A frame that overran its time goes on without waiting.
    if (idle <= FrameMicros) {
      // Something moves: the next frame at the frame rate.
      if (spent < FrameMicros) SDL_Delay(static_cast<Uint32>((FrameMicros - spent) / 1000));
    } else if (spent < idle) {
      // Nothing moves: sleep until input (which stays queued) or the next due work.
      SDL_WaitEventTimeout(nullptr, static_cast<int>((idle - spent) / 1000) + 1);
    }
  }
}

}  // namespace zr
