// The main camera's post-processing (colour lift, vignette, grain) in one full-screen pass: the
// scene is drawn into an offscreen texture, which is then copied to the frame through all three
// effects at once. Measured on the software rasteriser, one pass costs less than applying the
// effects in every scene shader (overlapping bodies pay them again). The interface is drawn after.
#pragma once

#include <optional>

#include "frontend/gl_context.h"
#include "frontend/shader_program.h"
#include "host/color.h"

namespace vexa::host {
class PostProcessVolume;
}

namespace vexa::frontend {

struct PostSettings {
  float liftUp[3] = {0, 0, 0};
  float liftDown[3] = {1, 1, 1};
  float vignette[4] = {0, 0, 0, 0};  // colour and strength
  float grain = 0;
  float seed = 0;
  PixelSize size;
};

class PostEffects {
 public:

  PostEffects();
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  // Absent when the volume changes nothing (disabled, no weight, no effect switched on).
  static std::optional<PostSettings> From(const host::PostProcessVolume& volume, unsigned frameSeed, PixelSize size);
  // Binds the offscreen scene target of `size`, cleared to `sky`.
  void BeginScene(PixelSize size, host::Color sky);
  // Copies the scene onto `framebuffer` through the effects.
  void Composite(unsigned framebuffer, const PostSettings& settings);

 private:
  ShaderProgram program_;
  unsigned vao_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0;
  PixelSize allocated_;
};

}  // namespace vexa::frontend
