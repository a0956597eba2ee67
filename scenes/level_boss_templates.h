// The three boss templates of the Level scene, built by code: the defender (a broad armoured walker
// with rear and bottom thrusters), the hoverbot (a round gunship whose visible body leaps while its
// object stays put) and the resurrector (a tall four-legged mech with two muzzles). Each carries its
// base values, colliders, animation model, skinned meshes, bars, shadow, shots and effects, and stands
// well above the strongest ordinary enemy.
#pragma once

#include <memory>

#include "host/animator_controller.h"
#include "host/object_template.h"

namespace vexa::scenes {

// The animation models: the states, triggers and clip events each boss drives.
std::shared_ptr<const host::AnimatorController> MakeDefenderAnimator();
std::shared_ptr<const host::AnimatorController> MakeHoverbotAnimator();
std::shared_ptr<const host::AnimatorController> MakeResurrectorAnimator();

host::ObjectTemplate DefenderTemplate();
host::ObjectTemplate HoverbotTemplate();
// The spawner's `repairmech` slot.
host::ObjectTemplate ResurrectorTemplate();

}  // namespace vexa::scenes
