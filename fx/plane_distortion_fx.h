// Drives a screen-distortion material on a picture (the bonus plate's glitch): while active the
// picture draws with the material, whose offsets, colour split and noise jump at random every few
// frames; inactive, the picture draws plainly. Starts inactive.
#pragma once

#include <memory>

#include "host/behaviour.h"
#include "host/random.h"
#include "host/ref.h"

namespace vexa {

namespace host {
class GameObject;
class Material;
}  // namespace host

class PlaneDistortionFX : public host::Behaviour {
 public:
  // The shader the window draws the distortion with. Its properties are the shared ones of
  // host/material_properties.h (_OffsetPosY, _OffsetColor, _OffsetDistortion, _Intensity,
  // _OffsetNoiseX, _OffsetNoiseY).
  static constexpr const char* kShader = "UI/Distortion";

  std::shared_ptr<host::Material> material;
  // The object whose image gets the material.
  host::Ref<host::GameObject> plane;
  // The values change on every updateFrequency-th frame (0 counts as 1).
  int updateFrequency = 1;

  void Awake() override;
  void Update() override;

  bool Active() const { return active_; }
  void SetActive(bool value);

  // A distortion material with every named property at its resting value.
  static std::shared_ptr<host::Material> CreateMaterial();

 private:
  void Step(host::Material& m);

  int currentNum_ = 0;
  bool active_ = false;
  host::Random rnd_;
};

}  // namespace vexa
