// The GPU meshes of the host's primitive shapes, built once per context: box, sphere, capsule,
// cylinder and quad, each of unit extents centred on the origin with smooth normals, so a mesh
// renderer's size is simply its scale. One vertex array per shape, drawn instanced.
#pragma once

#include <array>

#include "host/mesh_renderer.h"

namespace vexa::frontend {

class MeshLibrary {
 public:
  static constexpr int kShapes = 5;
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  const Mesh& Get(host::PrimitiveShape shape) const { return meshes_[static_cast<int>(shape)]; }
  // The per-instance buffer every shape's vertex array reads its instance attributes from.
  unsigned instanceBuffer() const { return instances_; }

 private:
  std::array<Mesh, kShapes> meshes_{};
  unsigned instances_ = 0;
};

}  // namespace vexa::frontend
