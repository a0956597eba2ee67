// The main camera's post-processing (colour lift, vignette, grain) in one full-screen pass. With a
// darkening lift the scene is drawn into an offscreen texture, which is then copied to the frame
// through all three effects at once; otherwise the effects blend straight over the drawn scene.
// Measured on the software rasteriser, one pass costs less than applying the effects in every
// scene shader (overlapping bodies pay them again). The interface is drawn after.
#pragma once

#include <memory>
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
  // A darkening lift squares the scene's colour, which only a copy through a texture can do.
  bool NeedsSceneTexture() const;
};

class PostEffects {
 public:
  // With `twoSourceBlend` (and a desktop context, where the blend may take a second colour from
  // the shader) the blended effects are always one pass; without, a lift tinted unequally in its
  // channels takes a flat pass of its own first.
  explicit PostEffects(bool twoSourceBlend = true);
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  // Absent when the volume changes nothing (disabled, no weight, no effect switched on).
  static std::optional<PostSettings> From(const host::PostProcessVolume& volume, unsigned frameSeed, PixelSize size);
  // Binds the offscreen scene target of `size`, cleared to `sky`.
  void BeginScene(PixelSize size, host::Color sky);
  // Copies the scene, drawn at `sceneSize`, onto `framebuffer` (of the settings' size) through the
  // effects: pixel for pixel when the sizes agree, else filtered to the framebuffer's size.
  void Composite(unsigned framebuffer, const PostSettings& settings, PixelSize sceneSize);
  // Applies the effects over the scene already drawn on `framebuffer`, blending (one full-screen
  // pass, two without two-source blending; no copy); only for settings that do not need the
  // scene texture.
  void Overlay(unsigned framebuffer, const PostSettings& settings);
  bool blendsInOnePass() const { return static_cast<bool>(twoSource_); }

 private:
  ShaderProgram program_, scaled_, overlay_, flat_;
  std::unique_ptr<ShaderProgram> twoSource_;
  unsigned vao_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0;
  PixelSize allocated_;
};

}  // namespace vexa::frontend
