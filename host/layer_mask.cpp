/*
 * Translates between layer names and numbers by scanning one constant table, and combines named
 * layers into a mask. A failed lookup answers -1 or an empty view, which callers must test before
 * using it.
 */
#include "host/layer_mask.h"

#include <array>
#include <stdexcept>
#include <string>

namespace vexa::host {

namespace {

struct NamedLayer {
  int layer;
  std::string_view name;
};

constexpr std::array<NamedLayer, 4> kNamed{{
    {LayerMask::kDefault, "Default"},
    {LayerMask::kUI, "UI"},
    {LayerMask::kEnemies, "Enemies"},
    {LayerMask::kEnvironment, "Environment"},
}};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (const auto& n : kNamed) {
    if (n.name == name) return n.layer;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  for (const auto& n : kNamed) {
    if (n.layer == layer) return n.name;
  }
  return {};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t bits = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // Checked before the shift, since shifting by -1 is undefined.
    if (layer < 0) throw std::invalid_argument("LayerMask::GetMask: no layer named \"" + std::string(name) + "\"");
    // "UI" and "Enemies" set bits 5 and 9, giving 0x220.
    bits |= 1u << layer;
  }
  return LayerMask(bits);
}

}  // namespace vexa::host
