#include "scenes/level_effects.h"

#include <string>

#include "battle/level/level_play_manager.h"
#include "fx/billboard_camera.h"
#include "fx/fan_animation.h"
#include "fx/level_lamp_blink_fx.h"
#include "fx/level_lamps_controller.h"
#include "host/game_object.h"
#include "host/material.h"
#include "host/mesh_renderer.h"
#include "scenes/level_templates.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::PrimitiveShape;
using host::Vec3;

const Color kPost{0.2f, 0.21f, 0.24f};
const Color kBulb{1.0f, 0.94f, 0.72f};
// The light is warm and faint: it brightens what it falls on without hiding an enemy's paint.
const Color kGlow{1.0f, 0.82f, 0.45f, 0.55f};
const Color kLightPool{1.0f, 0.86f, 0.55f, 0.17f};

}  // namespace

LevelLampBlinkFX& BuildLamp(const char* name, Vec3 ground, float height, Vec3 towards) {
  GameObject& post = GameObject::Create(std::string(name) + "Post");
  post.transform().SetLocalPosition(ground);
  GameObject& pole = ChildObject(post, "Pole", {0.0f, height * 0.5f, 0.0f});
  ShapeMesh(pole, PrimitiveShape::Cylinder, {0.16f, height, 0.16f}, kPost, "lamp_post");
  const Vec3 reach = towards.normalized() * 0.7f;
  GameObject& arm = ChildObject(post, "Arm", {reach.x * 0.5f, height, reach.z * 0.5f});
  ShapeMesh(arm, PrimitiveShape::Box, {std::abs(reach.x) + 0.1f, 0.1f, std::abs(reach.z) + 0.1f}, kPost, "lamp_arm");
  const Vec3 head{reach.x, height - 0.15f, reach.z};
  // The glass of the bulb, grey while the light is off; the lit bulb covers it.
  GameObject& glass = ChildObject(post, "Glass", head);
  ShapeMesh(glass, PrimitiveShape::Sphere, {0.38f, 0.38f, 0.38f}, {0.35f, 0.36f, 0.38f}, "lamp_glass");

  // Everything under the lamp is its light: the flicker switches exactly these renderers.
  GameObject& lamp = ChildObject(post, name, head);
  GameObject& bulb = ChildObject(lamp, "Bulb", {});
  host::MeshRenderer& filament = ShapeMesh(bulb, PrimitiveShape::Sphere, {0.42f, 0.42f, 0.42f}, kBulb, "lamp_bulb");
  // A light source is not lit by the sun: it shows its own colour.
  filament.material().SetKind(host::MaterialKind::Unlit);
  GameObject& glow = ChildObject(lamp, "Glow", {});
  ShapeMesh(glow, PrimitiveShape::Quad, {1.8f, 1.8f, 1.0f}, kGlow, "lamp_glow");
  glow.AddComponent<BillboardCamera>();
  GameObject& pool = ChildObject(lamp, "LightPool", {0.0f, 0.03f - head.y, 0.0f});
  pool.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  ShapeMesh(pool, PrimitiveShape::Quad, {5.5f, 5.5f, 1.0f}, kLightPool, "lamp_light_glow");
  return lamp.AddComponent<LevelLampBlinkFX>();
}

FanAnimation& BuildFan(Vec3 position, float diameter) {
  GameObject& frame = GameObject::Create("FanFrame");
  frame.transform().SetLocalPosition(position);
  ShapeMesh(frame, PrimitiveShape::Cylinder, {diameter * 1.12f, 0.12f, diameter * 1.12f}, {0.16f, 0.17f, 0.19f}, "fan_frame");
  GameObject& rotor = ChildObject(frame, "Fan", {0.0f, 0.1f, 0.0f});
  GameObject& hub = ChildObject(rotor, "Hub", {});
  ShapeMesh(hub, PrimitiveShape::Cylinder, {diameter * 0.18f, 0.1f, diameter * 0.18f}, {0.55f, 0.5f, 0.2f}, "fan_hub");
  // Three bars through the hub: six blades.
  for (int i = 0; i < 3; ++i) {
    GameObject& blade = ChildObject(rotor, "Blade" + std::to_string(i + 1), {});
    blade.transform().SetLocalEulerAngles({0.0f, 60.0f * static_cast<float>(i), 0.0f});
    ShapeMesh(blade, PrimitiveShape::Box, {diameter * 0.96f, 0.04f, diameter * 0.16f}, {0.5f, 0.52f, 0.55f}, "fan_blade");
  }
  return rotor.AddComponent<FanAnimation>();
}

bool BattleHoldsEffects() {
  const LevelPlayManager* flow = LevelPlayManager::TryInstance();
  return flow != nullptr && flow->currentState == LevelPlayState::noupdate;
}

void BuildLevelEffects() {
  auto& lamps = GameObject::Create("LevelLamps").AddComponent<LevelLampsController>();
  lamps.isHeld = BattleHoldsEffects;
  // Three posts a side just outside the battle band, their heads leaning over it.
  const float xs[] = {-13.0f, -7.0f, -1.0f};
  int n = 0;
  for (float side : {1.0f, -1.0f}) {
    for (float x : xs) {
      const std::string name = "LevelLamp" + std::to_string(++n);
      LevelLampBlinkFX& lamp = BuildLamp(name.c_str(), {x, 0.0f, side * 7.2f}, 3.4f, {0.0f, 0.0f, -side});
      lamps.levelLamps.emplace_back(lamp.gameObject());
    }
  }
  BuildFan({-11.8f, 0.06f, -8.6f}, 2.4f);
}

}  // namespace vexa::scenes
