// The Level scene's effect objects, built by code: the lamp posts along the field whose lights
// flicker (each lamp a bulb, a glow facing the camera and the pool of light it casts on the ground),
// the lamps' controller, and the fan that turns and spins up after an ability. The builders are
// public so that a benchmark can place the same objects.
#pragma once

#include "host/vec3.h"

namespace vexa {
class LevelLampBlinkFX;
class FanAnimation;
}  // namespace vexa

namespace vexa::host {
class GameObject;
}

namespace vexa::scenes {

// A lamp post standing at `ground` with its light `height` above it, leaning its head towards
// `towards` (a direction on the ground). Answers the lamp, whose renderers are only its light.
LevelLampBlinkFX& BuildLamp(const char* name, host::Vec3 ground, float height, host::Vec3 towards);
// A fan lying flat at `position`, `diameter` wide, its rotor turning about the up axis.
FanAnimation& BuildFan(host::Vec3 position, float diameter);
// The lamps along both sides of the battle band, their controller, and the fan.
void BuildLevelEffects();
// The effects hold still while the battle is paused or over (the level flow's "noupdate").
bool BattleHoldsEffects();

}  // namespace vexa::scenes
