// Base of the render data the window draws for a scene object: an enabled switch and the object's
// material instances. Nothing here draws; the game sets values and the window reads them. A copy
// made by Instantiate gets its own material instances, so tinting a copy leaves the original alone.
#pragma once

#include <memory>
#include <vector>

#include "host/component.h"
#include "host/material.h"

namespace vexa::host {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& original);
  ~Renderer() override = default;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  // Drawn when enabled and the object is active in the hierarchy.
  bool isVisible() const;

  // The first material instance, made (shader "Standard") if the renderer has none.
  Material& material();
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  // Null entries are refused (std::invalid_argument) so every slot can be read.
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  void SetMaterial(std::shared_ptr<Material> material) { SetMaterials({std::move(material)}); }
  Material& AddMaterial(std::shared_ptr<Material> material = nullptr);

  // Sets a property on every material instance (the dissolve "_Level" on every material).
  void SetFloatOnAll(int id, float value);
  void SetColorOnAll(int id, Color value);

 private:
  bool enabled_ = true;
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace vexa::host
