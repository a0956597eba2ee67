/*
 * Stores a material's properties in a small list searched linearly by id and type. The setters go
 * through Slot, which checks the id against the shared vocabulary and finds or creates the entry;
 * the getters use Find alone, so reading an unknown id logs nothing and adds nothing.
 */
#include "host/material.h"

#include <mutex>
#include <set>
#include <string>

#include "host/log.h"

namespace vexa::host {

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

std::shared_ptr<Material> Material::Create(std::string shader, std::string name) {
  return std::make_shared<Material>(std::move(shader), std::move(name));
}

// The copy duplicates the property list, so later sets on either instance leave the other as it
// was.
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

namespace {

// Says once per name (or id) that a material was given a property outside the vocabulary.
void RefuseOnce(int id, std::string_view name, const std::string& material) {
  static std::mutex lock;
  // Shared by all materials, so an id refused on one is not logged again for another.
  static std::set<int> told;
  {
    // The lock covers only the set and is released before logging, so the log sink runs without
    // it.
    std::lock_guard<std::mutex> guard(lock);
    if (!told.insert(id).second) return;
  }
  const std::string what = name.empty() ? "the property id " + std::to_string(id) : "the property \"" + std::string(name) + "\"";
  LogError("Material " + (material.empty() ? std::string("(unnamed)") : material) + ": " + what +
           " is not one of the declared material properties; it is ignored");
}

}  // namespace

Material::Property* Material::Slot(int id, std::string_view name, PropertyType type) {
  const std::string_view declared = MaterialProperty::NameOf(id);
  // The name is compared as well as the id, because an undeclared name could hash to a declared
  // id. The id form passes an empty name and skips that comparison.
  if (declared.empty() || (!name.empty() && declared != name)) {
    RefuseOnce(id, name, name_.empty() ? shader_ : name_);
    return nullptr;
  }
  Property* p = Find(id, type);
  // Adding an entry may move the list, so a pointer from Slot or Find must not be kept past the
  // next set.
  if (!p) p = &properties_.emplace_back(Property{id, std::string(name), type, Color::white(), 0.0f});
  // An entry first created by id has no name until a set by name fills it in.
  if (p->name.empty() && !name.empty()) p->name = std::string(name);
  return p;
}

void Material::SetColor(std::string_view name, Color value) {
  if (Property* p = Slot(NameHash(name), name, PropertyType::Color)) p->color = value;
}
void Material::SetColor(int id, Color value) {
  if (Property* p = Slot(id, {}, PropertyType::Color)) p->color = value;
}
void Material::SetFloat(std::string_view name, float value) {
  if (Property* p = Slot(NameHash(name), name, PropertyType::Float)) p->value = value;
}
void Material::SetFloat(int id, float value) {
  if (Property* p = Slot(id, {}, PropertyType::Float)) p->value = value;
}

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
