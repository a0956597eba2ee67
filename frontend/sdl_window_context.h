// The desktop window: an SDL2 window with an OpenGL 3.3 core context, opened in a portrait phone
// shape (720 x 1280 scaled down to fit the desktop) and resizable. Opening fails with a clear
// message when there is no display, so the caller can say so and run headless.
#pragma once

#include <string>

#include "frontend/egl_offscreen_context.h"
#include "frontend/gl_context.h"

struct SDL_Window;

namespace vexa::frontend {

class SdlWindowContext final : public GlContext {
 public:
  // Throws ContextError when no display is available or GL 3.3 core cannot be had.
  SdlWindowContext(const std::string& title, PixelSize logical);
  ~SdlWindowContext() override;
  SdlWindowContext(const SdlWindowContext&) = delete;
  SdlWindowContext& operator=(const SdlWindowContext&) = delete;

  // True when SDL can reach a video display (an X server or Wayland), without opening a window.
  static bool DisplayAvailable(std::string* why = nullptr);
  // The window size for a logical portrait size on a desktop of `desktop` usable pixels.
  static PixelSize FitToDesktop(PixelSize logical, PixelSize desktop);

  void MakeCurrent() override;
  unsigned framebuffer() const override { return 0; }
  PixelSize size() const override;
  void Present() override;
  SDL_Window* window() const { return window_; }
  // Swap interval: 1 waits for the display's refresh, 0 does not.
  void SetVSync(bool on);

 private:
  // False for SDL's fallback drivers that open no visible window.
  static bool ShowsOnScreen();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace vexa::frontend
