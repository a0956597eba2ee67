// The scene effects in the real Level scene: the barrier's blocks show its damage and wobble under
// their attackers, the lamps rest while the battle is paused or over, and the abilities drive the
// lamps, the fan and the camera.
#include <gtest/gtest.h>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/emp_field_controller.h"
#include "fx/camera_controller.h"
#include "fx/fan_animation.h"
#include "fx/fence_shake_controller.h"
#include "fx/level_lamp_blink_fx.h"
#include "fx/level_lamps_controller.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "tests/battle/level_fixture.h"

namespace vexa {
namespace {

class SceneEffectsTest : public LevelSceneTest {
 protected:
  static FenceShakeController& Barrier() { return *Universe().fence->GetComponent<FenceShakeController>(); }
  // Any number other than 1 or 2 gives the third block.
  static host::GameObject& Block(int b) {
    FenceShakeController& f = Barrier();
    return *(b == 1 ? f.fenceBlock1 : b == 2 ? f.fenceBlock2 : f.fenceBlock3);
  }
  static float Cracks(int b) {
    return Block(b).GetComponent<host::MeshRenderer>()->material().GetFloat(host::MaterialProperty::kLevelId);
  }
  // IsActive adds 0 or 1 for each lamp, so the sum is the number of lamps flickering now.
  static int Blinking() {
    int n = 0;
    for (const auto& lamp : LevelLampsController::Instance().levelLamps) n += lamp->GetComponent<LevelLampBlinkFX>()->IsActive();
    return n;
  }
  // Waits until no lamp flickers, so a count afterwards sees only new flickers.
  bool LampsAtRest() { return RunUntil([] { return Blinking() == 0; }, 600); }
};

TEST_F(SceneEffectsTest, TheBarrierShowsItsDamageOnTheBlockThatWasHit) {
  Boot(3);
  for (int b = 1; b <= 3; ++b) EXPECT_EQ(Cracks(b), 0.0f);
  UniverseManager& u = Universe();
  const float x = u.fence->transform().position().x;
  // z = 4 lies in the first block's range. The first tenth of the damage is not shown, so 5
  // percent leaves the level at 0.
  u.DealDamage(u.maxFenceHP * 0.05f, {x, 1.0f, 4.0f});
  EXPECT_EQ(Cracks(1), 0.0f) << "a scratch does not crack";
  u.DealDamage(u.maxFenceHP * 0.5f, {x, 1.0f, 4.0f});
  // The two hits add up to 55 percent lost: (0.55 - 0.1) / 0.9 = 0.5.
  EXPECT_NEAR(Cracks(1), (0.55f - 0.1f) / 0.9f, 1e-4f);
  EXPECT_EQ(Cracks(2), 0.0f);
  EXPECT_EQ(Cracks(3), 0.0f);
  u.DealDamage(u.maxFenceHP * 0.2f, {x, 1.0f, -2.5f});
  // The level follows the whole barrier's loss, now 75 percent, and not this block's own share:
  // 0.65 / 0.9 is about 0.722. z = -2.5 is the edge that already belongs to block 3.
  EXPECT_NEAR(Cracks(3), (0.75f - 0.1f) / 0.9f, 1e-4f);
  EXPECT_NEAR(Cracks(1), (0.55f - 0.1f) / 0.9f, 1e-4f) << "each block keeps what it showed";
}

TEST_F(SceneEffectsTest, ABlockWobblesWhileItIsAttackedAndStandsStraightAfter) {
  Boot(3);
  LevelPlayManager& flow = Flow();
  std::vector<host::GameObject*> attackers;
  // Both z values are at least 2.5, so both attackers count for block 1 and the other blocks have
  // none.
  for (float z : {3.0f, 5.0f}) {
    host::GameObject& a = host::GameObject::Create("Attacker");
    a.transform().SetPosition({2.5f, 0.0f, z});
    flow.listOfEnemiesAttackingFence.emplace_back(a);
    attackers.push_back(&a);
  }
  float most = 0.0f;
  for (int f = 0; f < 60; ++f) {
    host_.Frames(1);
    ASSERT_EQ(Block(2).transform().localEulerAngles(), host::Vec3()) << "the middle block has no attacker";
    float z = Block(1).transform().localEulerAngles().z;
    // Angles read back in [0, 360), so a tilt of -2 degrees arrives as 358 and has to be brought
    // back before its size is compared.
    if (z > 180.0f) z -= 360.0f;
    most = std::max(most, std::fabs(z));
  }
  EXPECT_TRUE(Barrier().blockShaking(1));
  EXPECT_EQ(Barrier().blockAttackers(1), 2);
  EXPECT_GT(most, 1.0f);
  flow.listOfEnemiesAttackingFence.clear();
  host_.Frames(1);
  EXPECT_FALSE(Barrier().blockShaking(1));
  EXPECT_EQ(Block(1).transform().localEulerAngles(), host::Vec3());
}

TEST_F(SceneEffectsTest, LampsStartNoFlickerWhilePausedOrAfterTheStageEnds) {
  Boot(3);
  LevelLampsController& lamps = LevelLampsController::Instance();
  ASSERT_GE(lamps.levelLamps.size(), 4u);
  // A flicker already running would be counted below as one started during the pause.
  ASSERT_TRUE(LampsAtRest());
  Universe().Pause();
  lamps.HellMode(5.0f);
  host_.Frames(120);
  EXPECT_EQ(Blinking(), 0) << "paused";
  Universe().UnPause();
  host_.Frames(3);
  EXPECT_GE(Blinking(), 1) << "the hell mode goes on after the pause";
  // One point more than the barrier has left brings it down, which ends the stage.
  Universe().DealDamage(Universe().fenceHP + 1.0f, {});
  ASSERT_TRUE(LampsAtRest());
  lamps.HellMode(5.0f);
  host_.Frames(120);
  EXPECT_EQ(Blinking(), 0) << "the stage is over";
}

TEST_F(SceneEffectsTest, AnEmpFieldShakesTheCameraFlickersTheLampsAndSpinsTheFan) {
  Boot(3);
  CameraController& camera = *Universe().mainCameraController;
  FanAnimation& fan = FanAnimation::Instance();
  // The rest position is read below, so a shake still running here would give a displaced one.
  ASSERT_TRUE(RunUntil([&] { return !camera.isShaking(); }, 600));
  ASSERT_TRUE(LampsAtRest());
  const host::Vec3 rest = camera.transform().localPosition();
  auto* field = AbilitiesManager::Instance().gameObject().GetComponent<EMPFieldController>();
  ASSERT_GT(field->effectDuration, 1.0f);
  field->StartEnergyField({-6.0f, 0.0f, 0.0f});
  EXPECT_TRUE(camera.isShaking());
  host_.Frames(10);
  EXPECT_NE(camera.transform().localPosition(), rest);
  // Ten picks may hit the same lamp more than once, so fewer than ten lamps can be flickering.
  EXPECT_GE(Blinking(), 4) << "ten frames of hell mode";
  float top = 0.0f;
  for (int f = 0; f < 40; ++f) {
    host_.Frames(1);
    top = std::max(top, fan.currentSpeed());
  }
  // The fan idles at 10 degrees a second and the field adds 100. The highest of 40 frames is taken
  // because the speed falls again after its peak.
  EXPECT_NEAR(top, 110.0f, 1.0f);
  host_.Seconds(1.0);
  // Exact equality: the shake has to put the camera back, not merely close to where it was.
  EXPECT_EQ(camera.transform().localPosition(), rest);
  EXPECT_LT(fan.currentSpeed(), 100.0f);
}

}  // namespace
}  // namespace vexa
