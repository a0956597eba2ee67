// A mesh drawn as one primitive shape (box, sphere, capsule, cylinder, quad) of a given size in
// the object's local frame, with its material instances: enough for the window to draw every
// object kind of the battle without knowing the game. The skinned form marks an animated body
// (dissolves and hit flashes act on every material of every skinned mesh).
#pragma once

#include <string>

#include "host/renderer.h"
#include "host/vec3.h"

namespace vexa::host {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Quad };

const char* ToString(PrimitiveShape shape);

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(PrimitiveShape shape, Vec3 size) : shape_(shape), size_(size) {}
  MeshRenderer(const MeshRenderer&) = default;

  PrimitiveShape shape() const { return shape_; }
  void SetShape(PrimitiveShape shape) { shape_ = shape; }
  // Full extents in local units (a sphere uses x as its diameter; a quad lies in x-y).
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size) { size_ = size; }
  // Centre of the shape in the object's local frame.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  // A name the window may use to pick a nicer model for the shape ("enemy_walker"); optional.
  const std::string& meshName() const { return meshName_; }
  void SetMeshName(std::string name) { meshName_ = std::move(name); }

 private:
  PrimitiveShape shape_ = PrimitiveShape::Box;
  Vec3 size_ = Vec3::one();
  Vec3 center_;
  std::string meshName_;
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
  SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;
};

}  // namespace vexa::host
