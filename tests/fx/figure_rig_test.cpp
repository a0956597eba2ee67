// The figure rig poses parts from the animator's state: a walk swings the legs against each other
// and the arms against the legs, a weapon holds the arms up, a death folds the figure down, and a
// hit throws the torso back.
#include <gtest/gtest.h>

#include <cmath>

#include "fx/figure_rig.h"
#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/game_object.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/test_host.h"

namespace vexa {
namespace {

using Gait = FigureRig::Gait;
using Part = FigureRig::Part;

TEST(FigureRigPose, AWalkSwingsLegsAndArmsInOppositionAndAWeaponHoldsTheArmsUp) {
  for (float t : {0.15f, 0.3f, 0.7f}) {
    const float left = FigureRig::PoseOf(Gait::Walker, Part::LeftLeg, "walk", t, 0, false).x;
    const float right = FigureRig::PoseOf(Gait::Walker, Part::RightLeg, "walk", t, 0, false).x;
    const float leftArm = FigureRig::PoseOf(Gait::Walker, Part::LeftArm, "walk", t, 0, false).x;
    EXPECT_GT(std::fabs(left), 10.0f) << t;
    EXPECT_FLOAT_EQ(left, -right) << t;
    EXPECT_LT(left * leftArm, 0.0f) << "the left arm swings against the left leg at " << t;
  }
  // Half a cycle on, the stride has changed sides.
  EXPECT_LT(FigureRig::PoseOf(Gait::Walker, Part::LeftLeg, "walk", 0.25f, 0, false).x *
                FigureRig::PoseOf(Gait::Walker, Part::LeftLeg, "walk", 0.75f, 0, false).x,
            0.0f);
  for (const char* state : {"walk", "idle"}) {
    EXPECT_LT(FigureRig::PoseOf(Gait::Walker, Part::RightArm, state, 0.4f, 0, true).x, -55.0f) << state;
    EXPECT_GT(FigureRig::PoseOf(Gait::Walker, Part::RightArm, state, 0.4f, 0, false).x, -30.0f) << state;
  }
  // Jack aims at the field whatever he does but reload and throw.
  EXPECT_LT(FigureRig::PoseOf(Gait::Hero, Part::RightArm, "idle", 0.3f, 0, true).x, -75.0f);
  EXPECT_GT(FigureRig::PoseOf(Gait::Hero, Part::RightArm, "reload", 0.3f, 0, true).x, -45.0f);
}

TEST(FigureRigPose, ADeathFoldsTheFigureDownAndStaysDown) {
  struct Case {
    const char* state;
    float fallen;  // the hips' end angle: back is negative, forward (into the barrier) positive
  };
  for (const Case& c : {Case{"deathByGun", -84.0f}, Case{"deathByGrenade", -84.0f}, Case{"deathNearFence2", 82.0f}}) {
    EXPECT_FLOAT_EQ(FigureRig::PoseOf(Gait::Walker, Part::Hips, c.state, 0.0f, 0, false).x, 0.0f) << c.state;
    const float mid = FigureRig::PoseOf(Gait::Walker, Part::Hips, c.state, 0.3f, 0, false).x;
    EXPECT_GT(std::fabs(mid), 5.0f) << c.state;
    EXPECT_LT(std::fabs(mid), std::fabs(c.fallen)) << c.state;
    EXPECT_FLOAT_EQ(FigureRig::PoseOf(Gait::Walker, Part::Hips, c.state, 0.9f, 0, false).x, c.fallen) << c.state;
  }
  // Standing figures keep their hips upright; a hit leans the torso back.
  EXPECT_FLOAT_EQ(FigureRig::PoseOf(Gait::Walker, Part::Hips, "walk", 0.3f, 0, false).x, 0.0f);
  EXPECT_LT(FigureRig::PoseOf(Gait::Walker, Part::Torso, "idle", 0.0f, 1.0f, false).x,
            FigureRig::PoseOf(Gait::Walker, Part::Torso, "idle", 0.0f, 0.0f, false).x - 10.0f);
}

// A two-legged figure on an animator that walks: the rig turns the real parts, and a flash on the
// body throws the torso back.
TEST(FigureRig, PosesItsPartsFromTheAnimatorAndRecoilsFromAHit) {
  host::TestHost host;
  auto controller = std::make_shared<host::AnimatorController>("Walker");
  controller->AddLayer("Base").AddState("walk", 1.0f, true);
  host::GameObject& root = host::GameObject::Create("Walker");
  auto& rig = root.AddComponent<FigureRig>();
  host::GameObject& torso = host::GameObject::Create("Body");
  torso.transform().SetParent(&root.transform(), false);
  auto& body = torso.AddComponent<host::SkinnedMeshRenderer>(host::PrimitiveShape::Capsule, host::Vec3{1, 1, 1});
  body.material().DeclareColor(host::MaterialProperty::kLuminanceColor, host::Color::black());
  host::GameObject* legs[2] = {};
  for (int i = 0; i < 2; ++i) {
    host::GameObject& leg = host::GameObject::Create(i == 0 ? "LeftLeg" : "RightLeg");
    leg.transform().SetParent(&root.transform(), false);
    leg.AddComponent<host::SkinnedMeshRenderer>(host::PrimitiveShape::Capsule, host::Vec3{1, 1, 1});
    rig.Add(i == 0 ? Part::LeftLeg : Part::RightLeg, leg);
    legs[i] = &leg;
  }
  rig.Add(Part::Torso, torso);
  rig.body = body;
  root.AddComponent<host::Animator>().SetController(controller);

  host.Frames(16);  // a quarter of the walk's cycle: the stride at its widest
  const host::Quaternion left = legs[0]->transform().localRotation();
  const host::Quaternion right = legs[1]->transform().localRotation();
  EXPECT_GT(host::Quaternion::Angle(left, host::Quaternion::identity()), 15.0f);
  EXPECT_GT(host::Quaternion::Angle(left, right), 30.0f);

  const float upright = torso.transform().localEulerAngles().x;
  body.material().SetColor(host::MaterialProperty::kLuminanceColor, host::Color::grey());
  host.Frames(1);
  const float struck = torso.transform().localEulerAngles().x;
  // Read back in [0, 360): leaning back is a turn below zero.
  EXPECT_GT(std::fmod(upright - struck + 360.0f, 360.0f), 10.0f);
}

}  // namespace
}  // namespace vexa
