// A material instance: a shader name, a kind the window draws it by, and colour and float properties
// of the shared vocabulary (host/material_properties.h) addressed by precomputed ids. Renderers and
// widgets hold instances through shared_ptr: the game tints, dissolves and flashes them, and the
// window reads them. Reading a property that was never set answers the given fallback; setting one
// outside the vocabulary is refused, with one error in the log for each such name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/color.h"
#include "host/material_properties.h"
#include "host/name_hash.h"

namespace vexa::host {

// How the window draws a material: lit by the sun, flat in its own colours, or in greys.
enum class MaterialKind { Lit, Unlit, Desaturated };

class Material {
 public:
  static constexpr int PropertyToID(std::string_view name) { return NameHash(name); }

  explicit Material(std::string shader = "Standard", std::string name = {});
  static std::shared_ptr<Material> Create(std::string shader = "Standard", std::string name = {});
  // An independent instance with the same shader, name and property values.
  std::shared_ptr<Material> Clone() const;

  const std::string& shader() const { return shader_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  MaterialKind kind() const { return kind_; }
  void SetKind(MaterialKind kind) { kind_ = kind; }

  // The name form records the name so the window and error messages can show it; the id form
  // works for a property whose name was declared before (Declare*, or a name-form set).
  void SetColor(std::string_view name, Color value);
  void SetColor(int id, Color value);
  Color GetColor(int id, Color fallback = Color::white()) const;
  Color GetColor(std::string_view name, Color fallback = Color::white()) const { return GetColor(NameHash(name), fallback); }
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(int id, float fallback = 0.0f) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const { return GetFloat(NameHash(name), fallback); }
  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(NameHash(name)); }
  // Gives a property its starting value (templates declare what their shader offers).
  void DeclareColor(std::string_view name, Color value) { SetColor(name, value); }
  void DeclareFloat(std::string_view name, float value) { SetFloat(name, value); }

  enum class PropertyType { Color, Float };
  struct Property {
    int id;
    std::string name;  // empty when only ever set by an undeclared id
    PropertyType type;
    Color color;
    float value;
  };
  const std::vector<Property>& properties() const { return properties_; }

 private:
  Property* Find(int id, PropertyType type);
  const Property* Find(int id, PropertyType type) const;
  // The property's slot, or nullptr (and the error, once) for a property outside the vocabulary.
  Property* Slot(int id, std::string_view name, PropertyType type);

  std::string shader_;
  std::string name_;
  MaterialKind kind_ = MaterialKind::Lit;
  std::vector<Property> properties_;
};

}  // namespace vexa::host
