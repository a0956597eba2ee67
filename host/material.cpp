/*
 * Keeps a material's properties in a flat list keyed by id and type together, so one id can hold
 * both a colour and a float. Setters go through Slot, which finds or appends an entry; getters and
 * HasProperty use Find and never add one.
 */
#include "host/material.h"

namespace vexa::host {

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

std::shared_ptr<Material> Material::Create(std::string shader, std::string name) {
  return std::make_shared<Material>(std::move(shader), std::move(name));
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

Material::Property* Material::Find(int id, PropertyType type) {
  for (auto& p : properties_)
    if (p.id == id && p.type == type) return &p;
  return nullptr;
}

const Material::Property* Material::Find(int id, PropertyType type) const {
  for (const auto& p : properties_)
    if (p.id == id && p.type == type) return &p;
  return nullptr;
}

// The returned reference points into the vector, so use it at once: a later append may move the
// entries.
Material::Property& Material::Slot(int id, std::string_view name, PropertyType type) {
  Property* p = Find(id, type);
  if (!p) p = &properties_.emplace_back(Property{id, std::string(name), type, Color::white(), 0.0f});
  // An entry first made by id has no name; the first set by name fills it in, and a name once
  // recorded is never replaced.
  if (p->name.empty() && !name.empty()) p->name = std::string(name);
  return *p;
}

void Material::SetColor(std::string_view name, Color value) { Slot(NameHash(name), name, PropertyType::Color).color = value; }
void Material::SetColor(int id, Color value) { Slot(id, {}, PropertyType::Color).color = value; }
void Material::SetFloat(std::string_view name, float value) { Slot(NameHash(name), name, PropertyType::Float).value = value; }
void Material::SetFloat(int id, float value) { Slot(id, {}, PropertyType::Float).value = value; }

Color Material::GetColor(int id, Color fallback) const {
  const Property* p = Find(id, PropertyType::Color);
  return p ? p->color : fallback;
}

float Material::GetFloat(int id, float fallback) const {
  const Property* p = Find(id, PropertyType::Float);
  return p ? p->value : fallback;
}

bool Material::HasProperty(int id) const {
  return Find(id, PropertyType::Color) != nullptr || Find(id, PropertyType::Float) != nullptr;
}

}  // namespace vexa::host
