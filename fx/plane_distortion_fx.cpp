/*
 * Feeds random values to a distortion material while the effect is on. Switching on restores the
 * starting values and hands the material to the image, switching off takes it away, and in between
 * a frame counter decides when a step runs. A step reads its earlier values back from the
 * material, which thus holds the state of the glitch.
 */
#include "fx/plane_distortion_fx.h"

#include "fx/effect_random.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/material.h"
#include "host/material_properties.h"

namespace vexa {

using namespace host::MaterialProperty;

std::shared_ptr<host::Material> PlaneDistortionFX::CreateMaterial() {
  auto m = host::Material::Create(kShader, "distortion");
  m->DeclareFloat(kOffsetPosY, 0.0f);
  m->DeclareFloat(kOffsetColor, 0.02f);
  m->DeclareFloat(kOffsetDistortion, 480.0f);
  m->DeclareFloat(kIntensity, 0.64f);
  m->DeclareFloat(kOffsetNoiseX, 0.0f);
  m->DeclareFloat(kOffsetNoiseY, 0.0f);
  return m;
}

void PlaneDistortionFX::Awake() { rnd_ = EffectRandom(*this); }

void PlaneDistortionFX::SetActive(bool value) {
  // Set before the image lookup, so the material is stepped even when no image is found.
  active_ = value;
  host::Image* image = plane ? plane->GetComponent<host::Image>() : nullptr;
  if (image == nullptr) return;
  if (value && material) {
    material->SetFloat(kOffsetPosY, 0.0f);
    material->SetFloat(kOffsetColor, 0.02f);
    material->SetFloat(kOffsetDistortion, 480.0f);
    material->SetFloat(kIntensity, 0.64f);
    image->SetMaterial(material);
  } else {
    image->SetMaterial(nullptr);
  }
}

void PlaneDistortionFX::Update() {
  if (!active_ || !material) return;
  const int every = updateFrequency > 0 ? updateFrequency : 1;
  // With a frequency of 3, two frames leave here and the third steps.
  if (++currentNum_ < every) return;
  currentNum_ = 0;
  Step(*material);
}

void PlaneDistortionFX::Step(host::Material& m) {
  m.SetFloat(kOffsetNoiseX, rnd_.Range(0.0f, 0.6f));
  m.SetFloat(kOffsetNoiseY, m.GetFloat(kOffsetNoiseY) + rnd_.Range(-0.03f, 0.03f));
  // The vertical jump settles back towards zero by random amounts and now and then jumps anew.
  const float posY = m.GetFloat(kOffsetPosY);
  if (posY > 0.0f) {
    // Takes off a random part of what is left, so the jump shrinks without changing sign.
    m.SetFloat(kOffsetPosY, posY - rnd_.Range(0.0f, posY));
  } else if (posY < 0.0f) {
    m.SetFloat(kOffsetPosY, posY + rnd_.Range(0.0f, -posY));
  } else if (rnd_.Range(0, 80) == 0) {
    m.SetFloat(kOffsetPosY, rnd_.Range(-0.2f, 0.2f));
  }
  const float split = m.GetFloat(kOffsetColor);
  // From 0.02 the split needs about 17 steps to settle, then has a 1 in 200 chance per step to
  // widen.
  if (split > 0.003f) {
    m.SetFloat(kOffsetColor, split - 0.001f);
  } else if (rnd_.Range(0, 200) == 0) {
    m.SetFloat(kOffsetColor, rnd_.Range(0.003f, 0.1f));
  }
  m.SetFloat(kOffsetDistortion, rnd_.Range(0, 15) == 0 ? rnd_.Range(1.0f, 200.0f) : 480.0f);
}

}  // namespace vexa
