// The barrier's three blocks: each wobbles while enemies strike it, faster the more of them there
// are, and shows the barrier's damage ("_Level" of its material: the crack look) once it is hit.
// Block 1 holds z >= 2.5, block 3 z <= -2.5, block 2 the middle.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "host/behaviour.h"
#include "host/keyed_curve.h"
#include "host/ref.h"
#include "host/vec2.h"
#include "host/vec3.h"

namespace vexa {

namespace host {
class GameObject;
class Material;
}  // namespace host

class FenceShakeController : public host::Behaviour {
 public:
  host::Ref<host::GameObject> fenceBlock1;
  host::Ref<host::GameObject> fenceBlock2;
  host::Ref<host::GameObject> fenceBlock3;
  // The wobble angle in degrees over time; all three blocks follow it with their own pace and phase.
  host::KeyedCurve fence1Movement;
  // What the battle tells the blocks, wired by the scene: where the enemies striking the barrier
  // stand, the barrier's health and maximum (x, y), and whether the battle is paused or over.
  std::function<std::vector<host::Vec3>()> attackerPositions;
  std::function<host::Vec2()> barrierHealth;
  std::function<bool()> isHeld;

  void Start() override;
  void Update() override;

  // The universe tells where the barrier was hit; that block shows the barrier's damage so far.
  void DamageBarrier(host::Vec3 pos);

  // 1, 2 or 3: the block holding a point of the barrier by its z.
  static int BlockOf(float z);
  // The crack look for a barrier with `hp` of `maxHp` left: none up to 10 % damage, full at 100 %.
  static float DamageLevel(float hp, float maxHp);

  bool blockShaking(int block) const { return shaking_[Index(block)]; }
  int blockAttackers(int block) const { return attackers_[Index(block)]; }

 private:
  static size_t Index(int block) { return static_cast<size_t>(block < 1 ? 0 : block > 3 ? 2 : block - 1); }
  host::GameObject* Block(int block) const;
  void ResetBlock(int block);
  host::Material* BlockMaterial(int block);

  host::Vec2 treshold_{-2.5f, 2.5f};
  std::array<bool, 3> shaking_{};
  std::array<int, 3> attackers_{};
  int dmgLevelID_ = 0;
  // Taken when it starts, or at the first hit if that comes first.
  std::array<std::shared_ptr<host::Material>, 3> materials_;
};

}  // namespace vexa
