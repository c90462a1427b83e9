#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace zr {

// The renderer that draws a window, chosen by what the machine has. GL is
// taken only when it runs on graphics hardware: Mesa's software rasterisers
// (llvmpipe, softpipe) repaint the whole window on every present, on the
// processor, and bring tens of megabytes of code with them, while SDL's
// software renderer presents only the rectangles that changed. In order:
// - a renderer named by SDL_RENDER_DRIVER (the hint) is used as asked;
// - no display hardware (SDL's dummy video driver), or GL that can only be
//   software, judged without loading it (GlCanOnlyBeSoftware): software;
// - otherwise the first accelerated renderer, unless its GL reports a
//   software rasteriser, which is closed again for the software renderer.
// The software renderer draws into the window's own surface in memory (not a
// GL texture: SDL_FRAMEBUFFER_ACCELERATION is set to 0 unless set already).
struct WindowRenderer {
  SDL_Renderer* renderer = nullptr;  // nullptr when none could be made (SDL_GetError)
  bool software = false;
  std::string name;                  // SDL's name for it, and the GL renderer's when known
};

WindowRenderer CreateWindowRenderer(SDL_Window* window);

// Judged from the environment and the device nodes, before any GL is loaded:
// Mesa told to draw in software (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER), or
// (on Linux) no graphics device to drive.
bool GlCanOnlyBeSoftware();
// A GL_RENDERER string of a software rasteriser ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "Software Rasterizer", ...).
bool IsSoftwareGlRenderer(std::string_view glRenderer);

}  // namespace zr
