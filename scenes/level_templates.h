// The object templates of the Level scene, built by code: the six enemy bodies (three weights, two
// looks each), the weapons that the hero and the shooters carry, the two pickups of a kill, and the
// enemies' animation model. Every part carries render data (shape, size, colours) the window draws.
#pragma once

#include <memory>
#include <string>

#include "host/animator_controller.h"
#include "host/game_object.h"
#include "host/mesh_renderer.h"
#include "host/object_template.h"
#include "host/particle_effect.h"

namespace vexa::scenes {

enum class EnemyWeight { Weak, Medium, Strong };

// The enemies' animation model: a base layer and eleven weapon layers (1-2 unarmed, 3-5 gun, 6-8
// rifle, 9-11 rocket), the float "WalkSpeed", the flags and the triggers the enemies drive.
std::shared_ptr<const host::AnimatorController> MakeEnemyAnimator();
// The hero's animation model: the opening "Start", the weapon flags, shots, reloads and throws.
std::shared_ptr<const host::AnimatorController> MakeHeroAnimator();

// `variant` 1 or 2: the second look of a weight (shooters pick one of the two at random).
host::ObjectTemplate EnemyTemplate(EnemyWeight weight, int variant,
                                   std::shared_ptr<const host::AnimatorController> animator);
host::ObjectTemplate GunTemplate();
host::ObjectTemplate RifleTemplate();
host::ObjectTemplate RocketTemplate();
host::ObjectTemplate ExperienceSphereTemplate();
host::ObjectTemplate CoinTemplate();

// Building blocks the Level scene's code shares: a named child at a local position, a primitive
// mesh of a size and colour (its "_Color") under a mesh name the window and the tests can find, and
// particle bursts.
host::GameObject& ChildObject(host::GameObject& parent, const std::string& name, host::Vec3 localPosition);
host::MeshRenderer& ShapeMesh(host::GameObject& object, host::PrimitiveShape shape, host::Vec3 size, host::Color color,
                              const char* meshName);
// A burst of `burst` particles of a colour living `lifetime` seconds, repeating when `loop` is set.
host::ParticleEffect& ParticleBurst(host::GameObject& object, host::Color color, int burst, float lifetime,
                                    bool loop = false);
// The same at a start size and speed, emitted over 0.1 s (1 s a round when looping).
host::ParticleEffect& SizedParticleBurst(host::GameObject& object, host::Color color, int burst, float lifetime,
                                         float size, float speed, bool loop = false);

}  // namespace vexa::scenes
