// Draws the 3D part of a frame from the host's render data: every visible mesh renderer as a lit
// primitive (one sun, hemisphere ambient, a little distance haze) with its material's body colour,
// paint band, hit flash and dissolve; blob shadows under animated bodies; then particle bursts,
// world sprites and lines as depth-tested billboards; then the main camera's post-processing.
// Reads only; the same host state always gives the same pixels.
#pragma once

#include <vector>

#include "frontend/camera_view.h"
#include "frontend/mesh_library.h"
#include "frontend/quad_batch.h"
#include "frontend/scene_instance.h"
#include "frontend/shader_program.h"

namespace vexa::host {
class Engine;
class PostProcessVolume;
}  // namespace vexa::host

namespace vexa::frontend {

class SpriteCache;

struct SceneStats {
  int meshes = 0;
  int particles = 0;
  int drawCalls = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws into the bound framebuffer (already cleared) with `view`.
  void Draw(host::Engine& engine, const CameraView& view, QuadBatch& batch, SpriteCache& sprites);
  // Full-screen vignette, grain and colour lift of a volume, over what is drawn so far.
  void DrawPostProcessing(const host::PostProcessVolume& volume, const CameraView& view, QuadBatch& batch,
                          unsigned frameSeed);
  const SceneStats& stats() const { return stats_; }

 private:
  void DrawInstances(const CameraView& view, bool transparent);
  void DrawBillboards(host::Engine& engine, const CameraView& view, QuadBatch& batch, SpriteCache& sprites);

  ShaderProgram program_;
  MeshLibrary meshes_;
  std::vector<SceneInstance> opaque_[MeshLibrary::kShapes];
  std::vector<SceneInstance> transparent_[MeshLibrary::kShapes];
  SceneStats stats_;
};

}  // namespace vexa::frontend
