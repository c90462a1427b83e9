/*
 * Chooses a window's renderer by trying the cheap evidence first and creating a GL context only
 * when that leaves the question open. A hint settles it at once; otherwise the environment and
 * device nodes are consulted, then an accelerated renderer is made and its GL string read to see
 * what really draws. Each failure or rejection falls back to Software, so a null renderer reaches
 * the caller only when that last resort failed too.
 */
#include "platform/sdl/window_renderer.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zr {

namespace {

// Taking unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Only the variable's side is lowered, so the listed values must be lower case: "TRUE" matches
// "true". An unset variable matches nothing.
bool EnvironmentIs(const char* name, std::initializer_list<std::string_view> values) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  std::string lower = Lower(value);
  return std::find(values.begin(), values.end(), lower) != values.end();
}

// A device node of a graphics driver: Mesa's and most others' under
// /dev/dri, NVIDIA's own driver as /dev/nvidia0.
bool HasGraphicsDevice() {
  // With an error code, a missing or unreadable /dev/dri ends the loop and counts as no device
  // instead of throwing.
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidia0", error)) return true;
  for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
}

// The GL_RENDERER of the GL context a renderer just made current; empty
// when it is not GL.
std::string GlRendererString(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The substring test also accepts "opengles2" and keeps the lookup below away from renderers
  // that have no GL context.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") == std::string_view::npos) {
    return "";
  }
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

std::string NameOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

WindowRenderer Software(SDL_Window* window) {
  // Keeps SDL from putting the window's surface in a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  WindowRenderer chosen;
  chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  // Set even when creation failed, so callers must test renderer, not these fields.
  chosen.software = true;
  chosen.name = "software";
  return chosen;
}

}  // namespace

bool GlCanOnlyBeSoftware() {
  if (EnvironmentIs("LIBGL_ALWAYS_SOFTWARE", {"1", "true", "yes"})) return true;
  if (EnvironmentIs("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swr"})) return true;
#ifdef __linux__
  return !HasGraphicsDevice();
#else
  return false;
#endif
}

bool IsSoftwareGlRenderer(std::string_view glRenderer) {
  std::string lower = Lower(glRenderer);
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

WindowRenderer CreateWindowRenderer(SDL_Window* window) {
  const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked != nullptr && *asked != '\0') {
    if (Lower(asked) == "software") return Software(window);
    WindowRenderer chosen;
    chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (chosen.renderer == nullptr) return Software(window);
    chosen.name = NameOf(chosen.renderer);
    // Only SDL's own software renderer counts here: a hinted GL renderer running on llvmpipe is
    // kept, with software false.
    chosen.software = chosen.name == "software";
    if (std::string gl = GlRendererString(chosen.renderer); !gl.empty()) chosen.name += " (" + gl + ")";
    return chosen;
  }
  const char* video = SDL_GetCurrentVideoDriver();
  if ((video != nullptr && std::string_view(video) == "dummy") || GlCanOnlyBeSoftware()) return Software(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated);
  if (renderer == nullptr) return Software(window);
  std::string gl = GlRendererString(renderer);
  // An empty string, from a renderer that is not GL, matches no rasteriser and is kept.
  if (IsSoftwareGlRenderer(gl)) {
    // Must come first, since SDL allows a window one renderer at a time.
    SDL_DestroyRenderer(renderer);
    return Software(window);
  }
  WindowRenderer chosen{renderer, false, NameOf(renderer)};
  if (!gl.empty()) chosen.name += " (" + gl + ")";
  return chosen;
}

}  // namespace zr
