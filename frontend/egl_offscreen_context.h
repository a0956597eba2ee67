// An OpenGL 3.3 core context with no display at all: EGL on Mesa's surfaceless platform, drawing
// into a framebuffer object of a chosen size. Tests, benchmarks and screenshots use it, so they
// run on a machine without an X server. Creation fails with a clear message, never half-made.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/gl_context.h"

namespace vexa::frontend {

class ContextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EglOffscreenContext final : public GlContext {
 public:
  // Throws ContextError when EGL or the GL version is not available.
  explicit EglOffscreenContext(PixelSize size);
  ~EglOffscreenContext() override;
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  void MakeCurrent() override;
  // Leaves no context current on this thread (before another kind of context is made current).
  void Release();
  unsigned framebuffer() const override { return fbo_; }
  PixelSize size() const override { return size_; }
  void Present() override;
  // Reallocates the framebuffer's storage; the contents are undefined afterwards.
  void Resize(PixelSize size);

 private:
  void AllocateTargets();

  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  PixelSize size_;
};

}  // namespace vexa::frontend
