/*
 * Keeps a renderer's material list free of empty slots, so copying and the property setters can
 * dereference each entry without a test. The list starts empty and gets its first instance on
 * demand or through the calls that replace or extend it.
 */
#include "host/renderer.h"

#include <stdexcept>

#include "host/game_object.h"

namespace vexa::host {

Renderer::Renderer(const Renderer& original) : Component(original), enabled_(original.enabled_) {
  // Each copy owns its instances: an enemy tinted in battle must not tint its template.
  materials_.reserve(original.materials_.size());
  for (const auto& m : original.materials_) materials_.push_back(m->Clone());
}

bool Renderer::isVisible() const { return enabled_ && !destroyed() && gameObject().activeInHierarchy(); }

Material& Renderer::material() {
  if (materials_.empty()) materials_.push_back(Material::Create());
  return *materials_.front();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  // Checks the whole list before the move, so a throw leaves the current materials in place.
  for (const auto& m : materials)
    if (!m) throw std::invalid_argument("Renderer on \"" + gameObject().name() + "\": a material slot cannot be empty");
  materials_ = std::move(materials);
}

Material& Renderer::AddMaterial(std::shared_ptr<Material> material) {
  if (!material) material = Material::Create();
  materials_.push_back(std::move(material));
  return *materials_.back();
}

void Renderer::SetFloatOnAll(int id, float value) {
  for (auto& m : materials_) m->SetFloat(id, value);
}

void Renderer::SetColorOnAll(int id, Color value) {
  for (auto& m : materials_) m->SetColor(id, value);
}

}  // namespace vexa::host
