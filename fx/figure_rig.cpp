#include "fx/figure_rig.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/material.h"
#include "host/material_properties.h"

namespace vexa {
namespace {

constexpr float kTau = 6.2831853f;

float Cycle(float t) { return std::sin(kTau * (t - std::floor(t))); }
float Once(float t, float over) { return std::clamp(t / over, 0.0f, 1.0f); }
float EaseIn(float p) { return p * p; }

bool Starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsDeath(std::string_view state) {
  return Starts(state, "death") || Starts(state, "destruction") || Starts(state, "Destruction");
}

}  // namespace

// x swings a part forward (negative: a leg or an arm comes up to the front) and back; a torso's
// positive x leans it forward. Arms hang at 0 and point ahead at -90.
host::Vec3 FigureRig::PoseOf(Gait gait, Part part, std::string_view state, float t, float recoil, bool armed) {
  const bool leg = part == Part::LeftLeg || part == Part::RightLeg;
  const bool arm = part == Part::LeftArm || part == Part::RightArm;
  const float side = (part == Part::LeftLeg || part == Part::RightArm) ? 1.0f : -1.0f;
  const float s = Cycle(t);
  host::Vec3 pose;
  if (gait == Gait::Strider) {
    // Heavy legs: long slow strides on a walk, planted otherwise; the hull rocks with them.
    if (state == "walk" && leg) pose.x = 18.0f * side * s;
    if (state == "walk" && part == Part::Torso) pose.z = 2.5f * s;
    if (part == Part::Torso) pose.x -= 6.0f * recoil;
    return pose;
  }
  if (gait == Gait::Hero) {
    const float hold = part == Part::RightArm ? -82.0f : -68.0f;
    if (arm) pose.x = hold;
    if (arm && part == Part::LeftArm) pose.y = 28.0f;  // the left hand reaches across to the barrel
    if (state == "walkIn") {
      if (leg) pose.x = 26.0f * side * s;
      if (arm) pose.x += 4.0f * s;
    } else if (state == "shoot") {
      const float kick = 1.0f - Once(t, 1.0f);
      if (arm) pose.x += 16.0f * kick;
      if (part == Part::Torso) pose.x = -5.0f * kick;
    } else if (state == "reload") {
      // The weapon comes down and across the chest; the head bows to it.
      if (arm) pose.x = part == Part::RightArm ? -38.0f : -50.0f + 10.0f * s;
      if (part == Part::Torso) pose.x = 7.0f;
      if (part == Part::Head) pose.x = 14.0f;
    } else if (state == "throw") {
      if (part == Part::RightArm) pose.x = 40.0f - 210.0f * Once(t, 0.8f);
      if (part == Part::Torso) pose.x = -8.0f + 16.0f * Once(t, 0.8f);
    } else {
      if (part == Part::Torso) pose.x = 1.5f * s;  // breathing
    }
    return pose;
  }
  // A walker.
  if (IsDeath(state)) {
    const float p = EaseIn(Once(t, 0.55f));
    const bool forward = Starts(state, "deathNearFence");
    if (part == Part::Hips) pose = {(forward ? 82.0f : -84.0f) * p, 0.0f, (state == "deathByGrenade" ? 30.0f : 0.0f) * p};
    if (arm) pose.x = (forward ? -70.0f : 55.0f) * p;
    if (leg) pose.x = 12.0f * side * p;
    return pose;
  }
  if (state == "walk") {
    if (leg) pose.x = 30.0f * side * s;
    if (arm) pose.x = armed ? -66.0f + 5.0f * s : 24.0f * side * s;
    if (part == Part::Torso) pose.x = 6.0f;
  } else if (Starts(state, "attack")) {
    // Both fists come up and beat down on the barrier.
    const float beat = 0.5f + 0.5f * s;
    if (arm) pose.x = -40.0f - 95.0f * beat;
    if (part == Part::Torso) pose.x = 4.0f + 14.0f * (1.0f - beat);
  } else if (state == "shoot") {
    const float kick = 1.0f - Once(t, 0.5f);
    if (arm) pose.x = -84.0f + 20.0f * kick;
    if (part == Part::Torso) pose.x = -6.0f * kick;
  } else {
    // Idle, or frozen where the cycle stands still.
    const float breathe = state == "frozen" ? 0.0f : s;
    if (arm) pose.x = armed ? -70.0f + 3.0f * breathe : 4.0f * side * breathe;
    if (part == Part::Torso) pose.x = 2.0f * breathe;
  }
  // A hit throws the torso and head back.
  if (part == Part::Torso) pose.x -= 16.0f * recoil;
  if (part == Part::Head) pose.x -= 10.0f * recoil;
  return pose;
}

void FigureRig::Add(Part part, host::GameObject& object) {
  joints.push_back({part, object, object.transform().localEulerAngles()});
}

void FigureRig::Awake() {
  animator_ = gameObject().GetComponentInChildren<host::Animator>(true);
  hook_ = host::Engine::Current().Hook(host::FrameStage::Media, [this] { Pose(); },
                                       {.owner = this, .order = 100, .name = "figure rig"});
}

void FigureRig::Pose() {
  if (!isActiveAndEnabled()) return;
  // A template may add its animator after the rig.
  if (!animator_) animator_ = gameObject().GetComponentInChildren<host::Animator>(true);
  host::Animator* animator = animator_.get();
  if (animator == nullptr) return;
  // The walkers play on one weapon layer at a time; the heaviest layer is the one showing.
  int layer = 0;
  for (int i = 1; i < animator->layerCount(); ++i)
    if (animator->GetLayerWeight(i) >= 0.5f) layer = i;
  const host::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
  const bool armed = gait == Gait::Hero || layer >= firstArmedLayer;
  float recoil = 0.0f;
  if (host::MeshRenderer* b = body.get()) {
    const host::Color flash = b->material().GetColor(host::MaterialProperty::kLuminanceColorId, host::Color::black());
    recoil = std::clamp(2.0f * std::max({flash.r, flash.g, flash.b}), 0.0f, 1.0f);
  }
  for (Joint& joint : joints) {
    host::GameObject* object = joint.object.get();
    if (object == nullptr) continue;
    host::Vec3 pose = PoseOf(gait, joint.part, info.name, info.normalizedTime, recoil, armed);
    if (sideways) pose = {pose.z, pose.y, -pose.x};
    object->transform().SetLocalEulerAngles({joint.rest.x + pose.x, joint.rest.y + pose.y, joint.rest.z + pose.z});
  }
}

}  // namespace vexa
