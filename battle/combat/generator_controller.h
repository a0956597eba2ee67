// The generator on the barrier shows the energy left by its colour, and blinks between the critical
// colours while the energy is at a fifth or less.
#pragma once

#include "battle/combat/color_gradient.h"
#include "host/behaviour.h"
#include "host/material_properties.h"
#include "host/name_hash.h"

namespace vexa {

class GeneratorController : public host::Behaviour {
 public:
  static constexpr int kMaskColor = host::MaterialProperty::kMaskColorId;

  ColorGradient colorOverEnergy;
  ColorGradient criticalColor;

  void Update() override;

  void UpdateGeneratorColor(float value);
  bool isBlinking() const { return isBlinking_; }

 private:
  void SetColor(host::Color color);

  bool isBlinking_ = false;
};

}  // namespace vexa
