// The phone browser's drawing surface: an SDL2 window on the page's canvas with a WebGL 2
// (OpenGL ES 3.0) context. The canvas fills the page; its drawing buffer follows the page's size
// and pixel ratio, so a turned phone or a resized window simply gives the renderer another size.
#pragma once

#include <stdexcept>

#include "frontend/gl_context.h"

struct SDL_Window;

namespace vexa::frontend {

class WebCanvasContext final : public GlContext {
 public:
  // Throws std::runtime_error when the browser gives no WebGL 2 context.
  WebCanvasContext();
  ~WebCanvasContext() override;
  WebCanvasContext(const WebCanvasContext&) = delete;
  WebCanvasContext& operator=(const WebCanvasContext&) = delete;

  void MakeCurrent() override;
  unsigned framebuffer() const override { return 0; }
  PixelSize size() const override;
  void Present() override {}  // the browser shows the frame when the frame's callback returns
  SDL_Window* window() const { return window_; }
  // The page's size in CSS pixels, which SDL reports its events in.
  PixelSize windowSize() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace vexa::frontend
