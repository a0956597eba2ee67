// Draws the 3D part of a frame from the host's render data: every visible mesh renderer as a lit
// primitive (one sun, hemisphere ambient, a little distance haze) with its material's body colour,
// paint band, hit flash and dissolve; blob shadows under animated bodies; then particle bursts,
// world sprites and lines as depth-tested billboards.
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
}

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
  const SceneStats& stats() const { return stats_; }

 private:
  // no discard / dissolving or damaged / blended / light added to what is behind it
  enum Bin { kSolid, kCut, kSeeThrough, kGlow, kBins };
  void DrawInstances(const CameraView& view, Bin bin);
  void DrawBillboards(host::Engine& engine, const CameraView& view, QuadBatch& batch, SpriteCache& sprites);

  ShaderProgram program_, cutProgram_;
  MeshLibrary meshes_;
  // Per bin, shape and level of detail, with the distance to the eye: solid bodies draw nearest
  // first so hidden pixels are skipped, see-through ones farthest first.
  using Instances = std::vector<std::pair<float, SceneInstance>>;
  Instances bins_[kBins][MeshLibrary::kShapes][MeshLibrary::kLevels];
  // Some instance has a negative scale (its faces turn).
  bool mirrored_[kBins][MeshLibrary::kShapes][MeshLibrary::kLevels] = {};
  std::vector<SceneInstance> upload_;
  SceneStats stats_;
};

}  // namespace vexa::frontend
