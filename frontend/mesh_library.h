// The GPU meshes of the host's primitive shapes, built once per context: box, sphere, capsule,
// cylinder and quad, each of unit extents centred on the origin with smooth normals, so a mesh
// renderer's size is simply its scale. One vertex array per shape and level, drawn instanced.
// Round shapes come in levels of detail: a body small on screen takes fewer segments while its
// outline stays within about three quarters of a pixel of the finest one's.
#pragma once

#include <array>

#include "host/mesh_renderer.h"

namespace vexa::frontend {

class MeshLibrary {
 public:
  static constexpr int kShapes = 5;
  static constexpr int kLevels = 3;  // 0 is the finest
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  const Mesh& Get(host::PrimitiveShape shape, int level = 0) const {
    return meshes_[static_cast<int>(shape)][static_cast<size_t>(level)];
  }
  // The coarsest level that draws a round shape whose widest circle has `radiusPixels` on screen
  // with its outline within about 0.75 pixels of a true circle's; 0 for boxes and quads.
  static int LevelFor(host::PrimitiveShape shape, float radiusPixels);
  // The per-instance buffer every shape's vertex array reads its instance attributes from.
  unsigned instanceBuffer() const { return instances_; }

 private:
  std::array<std::array<Mesh, kLevels>, kShapes> meshes_{};
  unsigned instances_ = 0;
};

}  // namespace vexa::frontend
