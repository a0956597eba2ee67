/*
 * Checks the scene effects one at a time, on objects built by hand instead of a loaded scene. A
 * test that needs time creates a TestHost first, adds the objects and components to it, then moves
 * the clock with Frames or Seconds and reads transforms, materials and flags in between. Pure
 * functions such as the shake envelope and the barrier's damage level are checked against tables
 * without a host. Effects that draw random values are held to ranges and counts, with margins for
 * repeated draws, while places of rest are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "fx/billboard_camera.h"
#include "fx/camera_controller.h"
#include "fx/fan_animation.h"
#include "fx/fence_shake_controller.h"
#include "fx/image_blinker_controller.h"
#include "fx/level_lamp_blink_fx.h"
#include "fx/level_lamps_controller.h"
#include "fx/object_scaler_controller.h"
#include "fx/plane_distortion_fx.h"
#include "fx/toggle_controller.h"
#include "host/clip_player.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "host/toggle.h"
#include "host/tween.h"

namespace vexa {
namespace {

using host::GameObject;
using host::TestHost;
using host::Vec3;

constexpr int kInOut = CameraController::ShakeTransitionIn | CameraController::ShakeTransitionOut;
// Away from the origin, so a shake that put the camera back at zero would be noticed.
const Vec3 kRest{8.0f, 25.0f, 0.0f};

CameraController& MakeCamera() {
  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetLocalPosition(kRest);
  return camera.AddComponent<CameraController>();
}

// Measured from the fixed kRest and not from the controller's own rest position, so a rest that
// drifted shows up as an offset.
float Offset(const CameraController& camera) { return (camera.transform().localPosition() - kRest).magnitude(); }

TEST(CameraShakeTest, EnvelopeRisesAndFallsWithBothTransitionsAndIsFlatWithNone) {
  struct Case {
    float remaining;
    int options;
    float expected;
  };
  // A shake of 1 s: 1 left is its first instant, 0.5 its middle, 0 its end.
  const Case cases[] = {
      {1.0f, kInOut, 0.0f},  {0.75f, kInOut, 0.5f}, {0.5f, kInOut, 1.0f},   {0.25f, kInOut, 0.5f},
      {0.0f, kInOut, 0.0f},  {1.0f, 0, 1.0f},       {0.5f, 0, 1.0f},        {0.0f, 0, 1.0f},
      {0.9f, CameraController::ShakeTransitionIn, 0.2f}, {0.1f, CameraController::ShakeTransitionIn, 1.0f},
      {0.9f, CameraController::ShakeTransitionOut, 1.0f}, {0.1f, CameraController::ShakeTransitionOut, 0.2f},
  };
  // Each transition takes half the shake, so its factor is twice the elapsed or remaining share,
  // capped at 1. With 0.9 s of 1 s left, 0.1 has passed and the rise gives 0.2; the fall alone
  // still gives 1.
  for (const Case& c : cases) {
    EXPECT_NEAR(CameraController::Envelope(c.remaining, 1.0f, c.options), c.expected, 1e-5f)
        << "remaining " << c.remaining << " options " << c.options;
  }
}

TEST(CameraShakeTest, LastsItsLengthInPhysicsStepsWhateverTheFrameTimeAndEndsAtRest) {
  for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.05f}) {
    TestHost host;
    CameraController& camera = MakeCamera();
    host.Frames(1);
    camera.Shake(0.5f, 0.6f, kInOut);
    std::vector<float> offsets;
    // The limit of 100 frames keeps a shake that never ends from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 100 && camera.isShaking(); ++i) {
      host.Frames(1, dt);
      if (camera.isShaking()) offsets.push_back(Offset(camera));
    }
    ASSERT_FALSE(camera.isShaking()) << "dt " << dt;
    // One offset is taken per frame, so 30 at all three frame times means that a frame uses up
    // 0.02 s of the shake however long the frame itself is.
    EXPECT_EQ(offsets.size(), 30u) << "0.6 s in steps of 0.02 s, dt " << dt;
    EXPECT_EQ(camera.transform().localPosition(), kRest);
    // Eased in and out: still at the first and last step, strongest in the middle.
    EXPECT_LT(offsets.front(), 1e-6f);
    // Of the 30 steps, 10 to 19 are the middle third; the first three and the last three are the
    // ends.
    float middle = 0, ends = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
      if (i >= 10 && i < 20) middle = std::max(middle, offsets[i]);
      if (i < 3 || i >= 27) ends = std::max(ends, offsets[i]);
    }
    EXPECT_GT(middle, 0.2f);
    // The strongest end step is number 27: 0.06 s of 0.6 s is left, so the envelope is 2 * 0.1 =
    // 0.2 of the strength 0.5. The small addition is for rounding.
    EXPECT_LT(ends, 0.5f * 0.2f + 1e-4f);
    EXPECT_LE(middle, 0.5f + 1e-4f);
  }
}

TEST(CameraShakeTest, WithoutTransitionsFullStrengthFromTheFirstStep) {
  TestHost host;
  CameraController& camera = MakeCamera();
  host.Frames(1);
  camera.Shake(0.5f, 0.2f, CameraController::ShakeTransitionNone);
  float firstSteps = 0;
  for (int i = 0; i < 3; ++i) {
    host.Frames(1);
    firstSteps = std::max(firstSteps, Offset(camera));
  }
  // An eased shake could not pass: its third step has 0.04 s of 0.2 s behind it, an envelope of
  // 0.4, which limits the offset to 0.5 * 0.4 = 0.2.
  EXPECT_GT(firstSteps, 0.2f);
}

TEST(CameraShakeTest, OverlappingShakesLeaveTheCameraExactlyWhereItRested) {
  TestHost host;
  CameraController& camera = MakeCamera();
  host.Frames(1);
  camera.Shake(0.3f, 0.6f, kInOut);
  // Twelve steps are 0.24 s of 0.6 s, near the middle, so the next shake starts while the camera
  // is well away from rest.
  host.Frames(12);
  ASSERT_GT(Offset(camera), 0.0f);
  camera.Shake(0.2f, 0.4f, kInOut);  // while displaced
  host.Frames(5);
  camera.Shake(0.1f, 0.3f, 0);
  host.Frames(40);
  EXPECT_FALSE(camera.isShaking());
  // A shake that took the displaced position it started from as its rest would leave the camera
  // beside kRest.
  EXPECT_EQ(camera.transform().localPosition(), kRest);
  // A later shake rests where the camera now is.
  camera.transform().SetLocalPosition(kRest + Vec3{0, 1, 0});
  camera.Shake(0.2f, 0.1f, kInOut);
  host.Frames(10);
  EXPECT_EQ(camera.transform().localPosition(), kRest + Vec3(0, 1, 0));
}

TEST(CameraShakeTest, ATweenShakeOverlappingAnotherShakeOrKilledMidwayLeavesTheCameraAtRest) {
  struct Case {
    const char* name;
    bool shakeFirst;  // the controller's shake runs when the tween shake starts (else it starts during it)
    bool killTween;   // the tween dies with its owner half-way
  };
  // The three cases cover the orders in which two movers of one camera can overlap: the tween
  // starts second, the tween starts first, and the tween is stopped before it can put the camera
  // back itself.
  for (const Case& c : {Case{"tween outlasts a running shake", true, false},
                        Case{"shake starts during a tween", false, false}, Case{"tween killed half-way", false, true}}) {
    SCOPED_TRACE(c.name);
    TestHost host;
    CameraController& camera = MakeCamera();
    host.Frames(1);
    if (c.shakeFirst) {
      // 0.4 s is 20 steps. Five are used up before the tween starts, so the shake ends during the
      // tween, which runs on for 60 frames in all.
      camera.Shake(0.3f, 0.4f, 0);
      host.Frames(5);
      ASSERT_GT(Offset(camera), 0.0f);
    }
    host::Tween shake = camera.ShakeTween(1.0f, {0.15f, 0.15f, 0.0f}, 40, 90.0f, false);
    host.Frames(20);
    EXPECT_GT(Offset(camera), 0.0f);
    if (!c.shakeFirst) camera.Shake(0.3f, 0.2f, 0);
    if (c.killTween) shake.Kill();
    // A tween that is left alone has had 20 of its 60 frames, so 60 more see it out. After a kill
    // two frames are enough to go on.
    host.Frames(c.killTween ? 2 : 60);
    if (!c.killTween) {
      EXPECT_FALSE(shake.IsActive());
    }
    host.Frames(20);
    EXPECT_FALSE(camera.isShaking());
    EXPECT_EQ(camera.transform().localPosition(), kRest);
    // The remembered rest is checked as well as the position, because a wrong one would only show
    // in the next shake.
    EXPECT_EQ(camera.restPosition(), kRest);
  }
}

TEST(CameraShakeTest, IdleBobbingMovesOnlyTheAxesWithARange) {
  TestHost host;
  CameraController& camera = MakeCamera();
  camera.bounceMovement = true;
  camera.bounceTime = 2.0f;
  // The sign gives the direction: y moves between rest and 0.3 above it, z between rest and 0.1
  // below it, and x with 0 stays where it is.
  camera.movementDelta = {0.0f, 0.3f, -0.1f};
  float highest = 0, furthest = 0;
  for (int i = 0; i < 240; ++i) {
    host.Frames(1);
    const Vec3 p = camera.transform().localPosition();
    ASSERT_FLOAT_EQ(p.x, kRest.x);
    ASSERT_GE(p.y, kRest.y - 1e-5f);
    ASSERT_LE(p.z, kRest.z + 1e-5f);
    highest = std::max(highest, p.y - kRest.y);
    furthest = std::max(furthest, kRest.z - p.z);
  }
  EXPECT_NEAR(highest, 0.3f, 0.01f);
  EXPECT_NEAR(furthest, 0.1f, 0.01f);
}

TEST(CameraStartTest, TheOpeningMoveComesDownIntoPlaceOverTheClipAndEndsExactlyAtRest) {
  TestHost host;
  CameraController& camera = MakeCamera();
  // The clip has no movement of its own here; its length of 2 s sets how long the move lasts, and
  // the offset sets where it begins.
  camera.gameObject().AddComponent<host::ClipPlayer>().AddClip(CameraController::kStartClip, 2.0f);
  camera.startAnimationOffset = {5.0f, 7.0f, 0.0f};
  EXPECT_FLOAT_EQ(camera.GetStartAnimationDuration(), 2.0f);
  camera.LevelStartAnimation();  // before the camera's own Start, as the level flow does
  EXPECT_EQ(camera.transform().localPosition(), kRest + camera.startAnimationOffset);
  float lastHeight = 1e9f;
  // The move takes 120 frames, so at 110 the camera must still be above its rest, and it may never
  // rise on the way.
  for (int f = 0; f < 110; ++f) {
    host.Frames(1);
    const float y = camera.transform().localPosition().y;
    ASSERT_LE(y, lastHeight);
    ASSERT_GT(y, kRest.y) << "still coming down at frame " << f;
    lastHeight = y;
  }
  // About ten frames of the move are left, and the shake lasts ten steps, so the two overlap up to
  // the end. Resting at the position of this moment would leave the camera too high.
  camera.Shake(0.3f, 0.2f, kInOut);  // during the move: the shake rests where the move ends
  host.Frames(40);
  EXPECT_EQ(camera.transform().localPosition(), kRest);
}

TEST(FenceShakeTest, BlocksByZAndTheDamageLevel) {
  struct Block {
    float z;
    int block;
  };
  // The edges at 2.5 and -2.5 belong to the outer blocks; the middle one has only what lies
  // strictly between them.
  for (const Block& b : {Block{2.5f, 1}, Block{6.0f, 1}, Block{2.49f, 2}, Block{0.0f, 2}, Block{-2.49f, 2},
                         Block{-2.5f, 3}, Block{-6.0f, 3}}) {
    EXPECT_EQ(FenceShakeController::BlockOf(b.z), b.block) << "z " << b.z;
  }
  struct Damage {
    float hp;
    float level;
  };
  // The first tenth of the loss shows nothing and the rest is spread over 0 to 1: at 45 of 100 the
  // loss is 0.55, and (0.55 - 0.1) / 0.9 = 0.5. Health below zero stays at 1.
  for (const Damage& d : {Damage{100, 0}, Damage{95, 0}, Damage{90, 0}, Damage{45, 0.5f}, Damage{10, 0.8888889f},
                          Damage{0, 1}, Damage{-20, 1}}) {
    EXPECT_NEAR(FenceShakeController::DamageLevel(d.hp, 100), d.level, 1e-5f) << "hp " << d.hp;
  }
  // A maximum of 0 must not become a division by zero.
  EXPECT_EQ(FenceShakeController::DamageLevel(0, 0), 0.0f) << "no barrier, no cracks";
}

struct Lamps {
  LevelLampsController* controller;
  std::vector<LevelLampBlinkFX*> lamps;

  // Needs a TestHost to exist already. The plain pointers kept in lamps own nothing and are in the
  // same order as the controller's list.
  static Lamps Make(int count) {
    Lamps out;
    out.controller = &GameObject::Create("Lamps").AddComponent<LevelLampsController>();
    for (int i = 0; i < count; ++i) {
      GameObject& lamp = GameObject::Create("Lamp");
      lamp.AddComponent<host::MeshRenderer>();
      out.lamps.push_back(&lamp.AddComponent<LevelLampBlinkFX>());
      out.controller->levelLamps.emplace_back(lamp);
    }
    return out;
  }
  int Blinking() const {
    int n = 0;
    for (auto* l : lamps) n += l->IsActive() ? 1 : 0;
    return n;
  }
};

TEST(LevelLampsTest, HellModePicksALampEveryFrameAndOnlyThen) {
  TestHost host;
  Lamps lamps = Lamps::Make(100);
  lamps.controller->blinkProbability = -1;  // no flicker of its own
  host.Seconds(3);
  EXPECT_EQ(lamps.Blinking(), 0);
  // The extra millisecond keeps rounding in the summed frame times from ending the mode before its
  // tenth frame.
  lamps.controller->HellMode(10 * TestHost::kFrame + 0.001f);
  host.Frames(10);
  // Picks are random and may repeat a lamp, so two of the ten may be lost that way.
  EXPECT_GE(lamps.Blinking(), 8) << "ten picks of a hundred lamps";
  // The longest flicker is seven flashes of 0.48 s, 3.36 s in all.
  host.Seconds(4);  // every flicker is over by now
  EXPECT_EQ(lamps.Blinking(), 0);
  EXPECT_FALSE(lamps.controller->inHellMode());
}

TEST(LevelLampsTest, OutsideHellModeLampsFlickerNowAndThen) {
  TestHost host;
  Lamps lamps = Lamps::Make(4);
  int starts = 0;
  std::vector<bool> was(lamps.lamps.size(), false);
  for (int f = 0; f < 60 * 60; ++f) {
    host.Frames(1);
    for (size_t i = 0; i < was.size(); ++i) {
      const bool now = lamps.lamps[i]->IsActive();
      // Only the change from resting to flickering counts, so a flicker that lasts many frames is
      // one start.
      starts += now && !was[i];
      was[i] = now;
    }
  }
  // Two percent a frame once a delay of 0.1 to 5 s is over: some tens a minute, not hundreds.
  EXPECT_GT(starts, 5);
  EXPECT_LT(starts, 60);
}

TEST(LevelLampsTest, AFlickerIsThreeToSevenFlashesAndIsNotRestartedWhileItRuns) {
  TestHost host;
  Lamps lamps = Lamps::Make(1);
  LevelLampBlinkFX& lamp = *lamps.lamps[0];
  host.Frames(1);
  lamps.controller->HellMode(5.0f);  // picks the one lamp every frame
  int offs = 0, frames = 0;
  bool lit = true, cameBackOn = false;
  host.Frames(1);
  ASSERT_TRUE(lamp.IsActive());
  // The limit of 600 frames stops the loop if the flicker never ends.
  while (lamp.IsActive() && frames < 600) {
    if (lit && !lamp.isLit()) ++offs;
    // The first dark spell lasts at most 0.19 s, under 12 frames, so the light must be back before
    // frame 14 unless the repeated picks keep restarting it.
    if (!lit && lamp.isLit() && frames < 14) cameBackOn = true;
    lit = lamp.isLit();
    host.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(cameBackOn) << "restarted every frame, the light would stay off";
  EXPECT_GE(offs, 3);
  EXPECT_LE(offs, 7);
  // Each flash is off 0.1 to 0.19 s and on 0.2 to 0.29 s.
  EXPECT_GE(frames * TestHost::kFrame, offs * 0.3f - 0.05f);
  // A flash takes 0.1 + 0.2 = 0.3 s at the shortest and 0.19 + 0.29 = 0.48 s at the longest. Three
  // flashes may thus last from 0.85 to 1.49 s, with 0.05 s allowed for whole frames.
  EXPECT_LE(frames * TestHost::kFrame, offs * 0.48f + 0.05f);
  // Cancelled mid-flicker, the light is on.
  host.Frames(1);
  // The hell mode of 5 s outlasts the first flicker, so the next frame picks the only lamp again.
  ASSERT_TRUE(lamp.IsActive());
  lamp.SetActive(false);
  EXPECT_FALSE(lamp.IsActive());
  EXPECT_TRUE(lamp.isLit());
}

TEST(FanAnimationTest, HellModeSpinsUpToItsForceThenSlowsDownGradually) {
  TestHost host;
  FanAnimation& fan = GameObject::Create("Fan").AddComponent<FanAnimation>();
  // Runs one frame on each call and gives the speed over it in degrees a second. A turn past 360
  // reads as a negative difference, so a full circle is added back.
  auto turned = [&] {
    const float before = fan.transform().localEulerAngles().y;
    host.Frames(1);
    float d = fan.transform().localEulerAngles().y - before;
    if (d < 0) d += 360.0f;
    return d / TestHost::kFrame;
  };
  host.Frames(2);
  EXPECT_NEAR(turned(), 10.0f, 0.05f);
  fan.HellMode(100.0f, 0.5f);
  // A straight rise to 110 degrees a second over half a second.
  float top = 0.0f;
  int topFrame = 0;
  for (int f = 1; f <= 60; ++f) {
    const float speed = turned();
    if (f == 15) {
      // Frame 15 is half-way up the rise of 30 frames: 10 + 100 / 2 = 60. One frame changes the
      // speed by about 3.3, which the margin of 4 covers.
      EXPECT_NEAR(speed, 60.0f, 4.0f);
    }
    if (speed > top) {
      top = speed;
      topFrame = f;
    }
  }
  EXPECT_NEAR(top, 110.0f, 1.0f);
  EXPECT_NEAR(topFrame, 30, 1);
  float last = turned();
  // The waits add up: the readings come about 1, 3 and 7 s after the loop.
  for (float at : {1.0f, 2.0f, 4.0f}) {
    host.Seconds(at);
    const float now = turned();
    EXPECT_LT(now, last);
    EXPECT_GT(now, 10.0f);
    last = now;
  }
  // The part above the idle 10 shrinks by the factor exp(-0.5 t). The loop ran about 0.5 s past
  // the peak and the waits add 7 s, so t = 7.5 and about 12.4 is expected.
  EXPECT_NEAR(last, 10.0f + 100.0f * std::exp(-0.5f * 7.5f), 3.0f);
}

TEST(PlaneDistortionTest, ActiveDrawsTheMaterialAndItsValuesJumpWithinTheirRanges) {
  TestHost host;
  GameObject& plate = GameObject::Create("Plate");
  host::Image& image = plate.AddComponent<host::Image>();
  PlaneDistortionFX& fx = plate.AddComponent<PlaneDistortionFX>();
  fx.material = PlaneDistortionFX::CreateMaterial();
  fx.plane = plate;
  host::Material& m = *fx.material;
  EXPECT_FALSE(fx.Active());
  host.Frames(5);
  EXPECT_EQ(image.material(), nullptr);
  EXPECT_EQ(m.GetFloat(host::MaterialProperty::kOffsetNoiseX), 0.0f) << "inactive, nothing moves";
  fx.SetActive(true);
  EXPECT_EQ(image.material(), fx.material);
  EXPECT_EQ(m.GetFloat(host::MaterialProperty::kIntensity), 0.64f);
  float lastSplit = m.GetFloat(host::MaterialProperty::kOffsetColor);
  std::set<float> distortions;
  bool posYMoved = false;
  for (int f = 0; f < 2000; ++f) {
    host.Frames(1);
    const float noise = m.GetFloat(host::MaterialProperty::kOffsetNoiseX);
    ASSERT_GE(noise, 0.0f);
    ASSERT_LE(noise, 0.6f);
    const float posY = m.GetFloat(host::MaterialProperty::kOffsetPosY);
    ASSERT_LE(std::fabs(posY), 0.2f);
    posYMoved = posYMoved || posY != 0.0f;
    const float split = m.GetFloat(host::MaterialProperty::kOffsetColor);
    ASSERT_LE(split, 0.1f);
    // Well above zero the split must fall by exactly 0.001 a frame, 0.050 to 0.049 for example.
    // Near zero a new value may be drawn, so there only the upper limit is checked.
    if (lastSplit > 0.003f) {
      ASSERT_NEAR(split, lastSplit - 0.001f, 1e-6f) << "the colour split fades step by step";
    }
    lastSplit = split;
    const float d = m.GetFloat(host::MaterialProperty::kOffsetDistortion);
    ASSERT_TRUE(d == 480.0f || (d >= 1.0f && d <= 200.0f)) << d;
    distortions.insert(d);
  }
  EXPECT_TRUE(posYMoved);
  // 2000 frames at one in fifteen give about 133 jumps, so 50 different values leave ample room
  // for chance.
  EXPECT_GT(distortions.size(), 50u) << "one frame in fifteen jumps";
  fx.SetActive(false);
  EXPECT_EQ(image.material(), nullptr);
}

TEST(PlaneDistortionTest, ValuesChangeOnlyEveryUpdateFrequencyFrames) {
  TestHost host;
  GameObject& plate = GameObject::Create("Plate");
  plate.AddComponent<host::Image>();
  PlaneDistortionFX& fx = plate.AddComponent<PlaneDistortionFX>();
  fx.material = PlaneDistortionFX::CreateMaterial();
  fx.plane = plate;
  fx.updateFrequency = 3;
  fx.SetActive(true);
  int changes = 0;
  float last = fx.material->GetFloat(host::MaterialProperty::kOffsetNoiseX);
  for (int f = 0; f < 30; ++f) {
    host.Frames(1);
    const float now = fx.material->GetFloat(host::MaterialProperty::kOffsetNoiseX);
    changes += now != last;
    last = now;
  }
  // One change every third frame makes 10 in 30; a draw on each frame would give up to 30.
  EXPECT_EQ(changes, 10);
}

TEST(BillboardTest, FacesTheWayTheCameraLooks) {
  TestHost host;
  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetRotation(host::Quaternion::Euler(60.0f, -90.0f, 0.0f));
  GameObject& sign = GameObject::Create("Sign");
  // Placed off to the side on purpose: the sign copies the camera's direction and does not turn
  // towards the camera's position.
  sign.transform().SetPosition({-5.0f, 2.0f, 3.0f});
  sign.AddComponent<BillboardCamera>();
  host.Frames(2);
  EXPECT_LT((sign.transform().forward() - camera.transform().forward()).magnitude(), 1e-4f);
  // Forward alone would not notice a sign rolled about its own axis.
  EXPECT_LT((sign.transform().up() - camera.transform().up()).magnitude(), 1e-4f);
  camera.transform().SetRotation(host::Quaternion::Euler(30.0f, 45.0f, 0.0f));
  host.Frames(1);
  EXPECT_LT((sign.transform().forward() - camera.transform().forward()).magnitude(), 1e-4f);
}

TEST(ImageBlinkerTest, OpacitySwingsBetweenOneAndTheMinimum) {
  TestHost host;
  GameObject& object = GameObject::Create("Marker");
  host::Image& image = object.AddComponent<host::Image>();
  auto& blinker = object.AddComponent<ImageBlinkerController>();
  blinker.minAlpha = 0.4f;
  blinker.blinkFrequency = 2.0f;
  // Each starts at the opposite end, so the first frames replace both. The margin of 0.03 below
  // allows for frames that fall beside the extremes.
  float lo = 1, hi = 0;
  for (int f = 0; f < 120; ++f) {
    host.Frames(1);
    lo = std::min(lo, image.alpha());
    hi = std::max(hi, image.alpha());
  }
  EXPECT_NEAR(lo, 0.4f, 0.03f);
  EXPECT_NEAR(hi, 1.0f, 0.03f);
}

TEST(ObjectScalerTest, PulseGrowsAndComesBackInTheUpScaleTimeEachWay) {
  TestHost host;
  GameObject& button = GameObject::Create("Button");
  auto& scaler = button.AddComponent<ObjectScalerController>();
  host.Frames(1);
  // Only the first time counts for the movement: 0.1 s up and 0.1 s back. If the second, 0.2 s,
  // were the way back, the button would still be large at the check after 0.2 s.
  scaler.ForceScaleFX(0.1f, 0.2f, 1.08f, 1.1f);
  host.Seconds(0.1);
  EXPECT_NEAR(button.transform().localScale().x, 1.08f, 0.005f);
  EXPECT_NEAR(button.transform().localScale().y, 1.1f, 0.005f);
  EXPECT_FLOAT_EQ(button.transform().localScale().z, 1.0f);
  host.Seconds(0.1);
  EXPECT_EQ(button.transform().localScale(), Vec3::one()) << "the way back takes the up-scale time too";
  // A pulse asked for mid-pulse replaces it and still ends at the normal size.
  scaler.ForceScaleFX(0.2f, 0.0f, 1.3f, 1.3f);
  host.Seconds(0.1);
  // Comes half-way up the larger pulse, so the scale is not 1 at this moment; taking it as the
  // normal size would leave the button too big.
  scaler.ForceScaleFX(0.1f, 0.0f, 1.08f, 1.1f);
  host.Seconds(0.5);
  EXPECT_EQ(button.transform().localScale(), Vec3::one());
}

TEST(ObjectScalerTest, PulsesEachTimeItIsEnabledWhenAsked) {
  TestHost host;
  GameObject& popup = GameObject::Create("Popup");
  // Switched off before the component is added, so the first pulse comes from the enabling in the
  // loop.
  popup.SetActive(false);
  popup.AddComponent<ObjectScalerController>().activateOnEnable = true;
  host.Frames(1);
  for (int i = 0; i < 2; ++i) {
    popup.SetActive(true);
    host.Seconds(0.1);
    EXPECT_NEAR(popup.transform().localScale().y, 1.1f, 0.005f);
    host.Seconds(0.2);
    EXPECT_EQ(popup.transform().localScale(), Vec3::one());
    popup.SetActive(false);
  }
}

TEST(ToggleLookTest, FollowsTheToggleBothWays) {
  TestHost host;
  GameObject& root = GameObject::Create("Switch");
  host::RectTransform::Of(root);
  auto& toggle = root.AddComponent<host::Toggle>();
  auto& look = root.AddComponent<ToggleController>();
  GameObject& track = GameObject::Create("Track");
  track.AddComponent<host::Image>();
  GameObject& knob = GameObject::Create("Knob");
  host::RectTransform& knobRect = host::RectTransform::Of(knob);
  GameObject& on = GameObject::Create("On");
  GameObject& off = GameObject::Create("Off");
  host::Text& onText = on.AddComponent<host::Text>();
  host::Text& offText = off.AddComponent<host::Text>();
  look.checkMark = knob;
  look.background = track;
  look.textOn = on;
  look.textOff = off;
  look.backgroundOn = "UI/Toggle/On";
  look.backgroundOff = "UI/Toggle/Off";
  host.Frames(1);
  EXPECT_EQ(track.GetComponent<host::Image>()->sprite(), "UI/Toggle/Off") << "starts showing the toggle's value";
  toggle.SetIsOn(true);
  // No frame runs between the switch and the checks, so the look has to change within the SetIsOn
  // call.
  EXPECT_EQ(track.GetComponent<host::Image>()->sprite(), "UI/Toggle/On");
  EXPECT_EQ(onText.color(), host::Color::black());
  EXPECT_EQ(offText.color(), host::Color::white());
  EXPECT_EQ(knobRect.anchoredPosition(), host::Vec2(154.0f, -6.0f));
  // Calls the look directly, which must undo sprite, colours and knob position together; the knob
  // goes back 148 units, from 154 to 6.
  look.ChangeToggle(false);
  EXPECT_EQ(track.GetComponent<host::Image>()->sprite(), "UI/Toggle/Off");
  EXPECT_EQ(onText.color(), host::Color::white());
  EXPECT_EQ(offText.color(), host::Color::black());
  EXPECT_EQ(knobRect.anchoredPosition(), host::Vec2(6.0f, -6.0f));
}

}  // namespace
}  // namespace vexa
