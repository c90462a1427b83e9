#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/canvas_view.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_screen_capture.h"
#include "platform/sdl/sdl_web_links.h"
#include "platform/sdl/sprite_library.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/tree_renderer.h"

namespace zr {

class Engine;

struct SdlPlatformOptions {
  std::string title = "Zirurize";
  int windowWidth = 540;  // window points; portrait by default, any size works
  int windowHeight = 960;
  bool hidden = false;     // no window on screen (tests, headless runs)
  std::filesystem::path assetsFolder = "assets";  // sprites at <assets>/<name>.png
  // Every frame that changes anything is drawn whole, as a measure of what
  // drawing only the changes saves. Also set by ZIRURIZE_FULL_REDRAWS=1.
  bool fullRedraws = false;
  // Logs the wall-clock time (Unix seconds, to the microsecond) at which the
  // first frame was shown, for measuring start-up from outside.
  bool reportFirstFrame = false;
  // Font files to draw text with, best first; nothing: TextRenderer::FontCandidates().
  std::optional<std::vector<std::filesystem::path>> fontFiles;
};

// The desktop front-end: the window and its renderer, and every backend
// that needs SDL (sound, clipboard, links, screenshots). Initialises only the
// video, events and audio subsystems. One at a time per process (SDL is
// process-wide).
//
// The renderer is chosen by what the machine has (window_renderer.h).
// Each frame (RunFrame): pending input is handed to the engine's event
// system and key hub, the root canvases get the window's size and scale, the
// engine steps, delayed sounds start, and what changed in the tree is drawn into
// the frame target, a texture that keeps the frame between frames
// (tree_renderer.h). Only when something was drawn is the frame shown: the
// software renderer puts just the changed rectangles on the window, GL the
// whole target. Sounds left to decode later are decoded once the first
// frame is shown. Run repeats that at up to 60 frames a second while
// anything moves and sleeps in SDL_WaitEventTimeout while nothing does,
// until the window is closed.
class SdlPlatform {
 public:
  static constexpr std::int64_t FrameMicros = 16'667;
  // The longest sleep while idle, so per-frame work the engine cannot see
  // (countdown labels) still gets frames; work that wants every frame says
  // so (Component::SetWantsFrames: animations, music fades). Work posted to
  // the main-thread queue wakes the loop at once.
  static constexpr std::int64_t IdleWakeMicros = 250'000;

  // Empty (and logged) when SDL or the window cannot be started.
  static std::unique_ptr<SdlPlatform> Open(const SdlPlatformOptions& options);
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform();

  SdlAudioOutput& Audio() { return *_audio; }
  SdlClipboard& Clipboard() { return _clipboard; }
  SdlWebLinks& WebLinks() { return _links; }
  SdlScreenCapture& ScreenCapture() { return *_capture; }
  SpriteLibrary& Sprites() { return *_sprites; }
  // False when no font file loaded: the window can show no text at all.
  bool HasFont() const { return _text->HasFont(); }

  void Run(Engine& engine);
  // Ends Run at the next frame, as closing the window does.
  void RequestQuit();
  // One frame as described above; false (and no frame) once the player
  // asked to quit.
  bool RunFrame(Engine& engine);
  // Draws what changed in the tree into the frame target and shows it;
  // nothing when nothing drawn changed (Engine::DrawnChanges) and the window
  // needs no repaint.
  void Draw(Engine& engine);
  // The next Draw draws the whole frame even if nothing changed (after
  // registering sprite styles, say).
  void RequestRepaint() { _mustRepaint = true; }
  // Frames actually drawn so far.
  std::int64_t FramesDrawn() const { return _framesDrawn; }
  // The rectangles the latest Draw drew, drawable pixels; none when it drew
  // nothing.
  const std::vector<SDL_Rect>& LastDrawnAreas() const { return _drawnAreas; }
  // Hands every queued SDL event to the engine; false on a quit request.
  bool HandleEvents(Engine& engine);

  CanvasView View() const;
  InputGeometry Geometry() const;
  SDL_Window* Window() const { return _window; }
  SDL_Renderer* Renderer() const { return _renderer; }
  // SDL's software renderer rather than GL (see window_renderer.h).
  bool IsSoftwareRenderer() const { return _software; }
  const std::string& RendererName() const { return _rendererName; }

 private:
  SdlPlatform() = default;
  bool Start(const SdlPlatformOptions& options);
  // True when the target was made anew (its pixels are undefined).
  bool EnsureFrameTarget(const CanvasView& view);
  void Present(const std::vector<SDL_Rect>& areas);
  void LogFirstFrame();
  SdlInput& InputFor(Engine& engine);
  void ApplyScale(Engine& engine, const CanvasView& view);
  std::int64_t SleepMicros(Engine& engine, bool hadInput) const;

  bool _sdlStarted = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _software = false;
  std::string _rendererName;
  bool _fullRedraws = false;
  bool _reportFirstFrame = false;
  SDL_Texture* _frameTarget = nullptr;
  std::unique_ptr<SpriteLibrary> _sprites;
  std::unique_ptr<TextRenderer> _text;
  std::unique_ptr<TreeRenderer> _tree;
  std::unique_ptr<SdlAudioOutput> _audio;
  std::unique_ptr<SdlScreenCapture> _capture;
  SdlClipboard _clipboard;
  SdlWebLinks _links;
  Engine* _inputEngine = nullptr;
  std::optional<SdlInput> _input;
  bool _hadInput = false;
  bool _mustRepaint = true;
  std::int64_t _framesDrawn = 0;
  std::vector<SDL_Rect> _drawnAreas;
};

}  // namespace zr
