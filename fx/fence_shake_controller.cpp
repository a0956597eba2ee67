/*
 * Counts the strikers at each block every frame by their z, then turns a struck block to an angle
 * read from the shared curve and sets a block upright once its strikers are gone. Damage takes its
 * own path: a hit position picks the block, and the barrier's health at that moment becomes the
 * level written to that block's material. The two paths meet in the split by z.
 */
#include "fx/fence_shake_controller.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/transform.h"

namespace vexa {

namespace {

// Pace and phase of each block's wobble, and how much each further attacker speeds it up.
struct Wobble {
  float scale;
  float perAttacker;
  float pace;
  float phase;
};
constexpr Wobble kWobble[3] = {{1.0f, 0.5f, 0.9f, 0.1f}, {1.2f, 0.4f, 0.9f, 0.2f}, {0.9f, 0.5f, 1.0f, 0.3f}};

}  // namespace

int FenceShakeController::BlockOf(float z) {
  if (z <= -2.5f) return 3;
  if (z >= 2.5f) return 1;
  return 2;
}

float FenceShakeController::DamageLevel(float hp, float maxHp) {
  if (!(maxHp > 0.0f)) return 0.0f;
  const float d = 1.0f - hp / maxHp;
  if (!(d > 0.1f)) return 0.0f;
  // Stretches the damage above 10 % over 0 to 1: 45 of 100 health left is 0.55 damage and gives
  // 0.5.
  return d >= 1.0f ? 1.0f : (d - 0.1f) / 0.9f;
}

host::GameObject* FenceShakeController::Block(int block) const {
  switch (block) {
    case 1: return fenceBlock1.get();
    case 2: return fenceBlock2.get();
    case 3: return fenceBlock3.get();
    default: return nullptr;
  }
}

void FenceShakeController::Start() {
  dmgLevelID_ = host::MaterialProperty::kLevelId;
  treshold_ = {-2.5f, 2.5f};
  for (int b = 1; b <= 3; ++b) BlockMaterial(b);
}

host::Material* FenceShakeController::BlockMaterial(int block) {
  std::shared_ptr<host::Material>& slot = materials_[Index(block)];
  if (!slot) {
    host::GameObject* object = Block(block);
    host::MeshRenderer* mesh = object ? object->GetComponentInChildren<host::MeshRenderer>(true) : nullptr;
    // The slot stays empty on failure, so the next hit looks for the renderer again.
    if (mesh == nullptr) return nullptr;
    mesh->material();  // makes the instance when the renderer has none
    slot = mesh->materials().front();
  }
  return slot.get();
}

void FenceShakeController::ResetBlock(int block) {
  if (host::GameObject* object = Block(block)) object->transform().SetLocalEulerAngles({});
  shaking_[Index(block)] = false;
}

void FenceShakeController::Update() {
  // Leaves before the counts are cleared, so a held battle keeps its angles and counts.
  if (isHeld && isHeld()) return;
  attackers_ = {};
  if (attackerPositions) {
    for (const host::Vec3& at : attackerPositions()) ++attackers_[Index(BlockOf(at.z))];
  }
  const float t = static_cast<float>(host::Engine::Current().time().time());
  for (int b = 1; b <= 3; ++b) {
    const int n = attackers_[Index(b)];
    if (n == 0) {
      // The flag limits the reset to the first frame without strikers.
      if (shaking_[Index(b)]) ResetBlock(b);
      continue;
    }
    shaking_[Index(b)] = true;
    const Wobble& w = kWobble[Index(b)];
    // More strikers run the curve faster: three at block 1 give a rate of 2 * 0.5 + 0.9 = 1.9.
    const float angle = -w.scale * fence1Movement.Evaluate(t * (static_cast<float>(n - 1) * w.perAttacker + w.pace) + w.phase);
    if (host::GameObject* object = Block(b)) object->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  }
}

void FenceShakeController::DamageBarrier(host::Vec3 pos) {
  if (!barrierHealth) return;
  const host::Vec2 health = barrierHealth();
  if (dmgLevelID_ == 0) dmgLevelID_ = host::MaterialProperty::kLevelId;
  if (host::Material* material = BlockMaterial(BlockOf(pos.z))) {
    material->SetFloat(dmgLevelID_, DamageLevel(health.x, health.y));
  }
}

}  // namespace vexa
