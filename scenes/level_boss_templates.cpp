/*
 * Builds the Level scene's three bosses in code, as templates that fill an empty root object. Each
 * template function makes its animation model once and captures it in the build lambda, so the
 * objects built from that template share one model. The lambda then adds meshes and a figure rig,
 * the boss controller, the effects and sounds, and last the animator. CommonParts writes the
 * shared handles and base numbers into the controller, so the controller has to be added first.
 */
#include "scenes/level_boss_templates.h"

#include <cmath>
#include <string>

#include "battle/enemies/defender_controller.h"
#include "battle/enemies/defender_sound_controller.h"
#include "battle/enemies/hoverbot_controller.h"
#include "battle/enemies/hoverbot_sound_controller.h"
#include "battle/enemies/resurrector_controller.h"
#include "battle/enemies/resurrector_sound_controller.h"
#include "fx/figure_rig.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/game_object.h"
#include "host/layer_mask.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "scenes/level_templates.h"
#include "scenes/sound_setup.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::PrimitiveShape;
using host::Vec3;

// Base values of the bosses at stage 0, before the stage growth of the boss framework (see the boss
// section of docs/balance.md for how they were chosen).
struct BossNumbers {
  int experience;
  int coins;
  float maxHp;
  float speedEnemy;  // units per second; strides per second for the resurrector
  float attackRange;
  float attackSpeed;
  float damage;
};
// Values stand in the struct's field order: the defender gives 200 experience and 20 coins, starts
// with 1650 hp and deals 6.5 damage. A field inserted in the struct shifts all three rows.
constexpr BossNumbers kDefender{200, 20, 1650.0f, 1.2f, 9.0f, 1.0f, 6.5f};
constexpr BossNumbers kHoverbot{180, 18, 1700.0f, 1.0f, 9.5f, 1.0f, 12.0f};
constexpr BossNumbers kResurrector{150, 15, 1700.0f, 0.25f, 8.0f, 1.2f, 3.5f};

// An animated part of a boss: hits flash "_LuminanceColor" and the dissolve runs "_Level". Its
// "_MaskColor" starts as its own armour colour; the spawner paints the body parts over it.
host::SkinnedMeshRenderer& Skinned(GameObject& object, PrimitiveShape shape, Vec3 size, Color armour,
                                   const char* meshName) {
  auto& skin = object.AddComponent<host::SkinnedMeshRenderer>(shape, size);
  skin.SetMeshName(meshName);
  host::Material& m = skin.material();
  m.SetName("BossBody");
  m.DeclareColor(host::MaterialProperty::kBaseColor, armour);
  m.DeclareColor(host::MaterialProperty::kMaskColor, armour);
  m.DeclareColor(host::MaterialProperty::kLuminanceColor, Color::black());
  m.DeclareColor(host::MaterialProperty::kColor, Color::white());
  m.DeclareFloat(host::MaterialProperty::kLevel, 0.0f);
  return skin;
}

// Returns the object rather than its particle effect, so a caller can hand over either; those that
// need the effect itself fetch it with GetComponent.
GameObject& EffectObject(GameObject& parent, const std::string& name, Vec3 at, Color color, int burst, float lifetime,
                         float size, float speed, bool loop = false) {
  GameObject& object = ChildObject(parent, name, at);
  SizedParticleBurst(object, color, burst, lifetime, size, speed, loop);
  return object;
}

// What every boss carries: its layer and collider, shadow, health bar, the explosion of its death,
// the critical-hit sparks and the impact effect at the barrier. `size` is width x height x depth.
void CommonParts(GameObject& root, BossController& boss, Vec3 size, const BossNumbers& numbers, float barTurn) {
  root.SetLayer(host::LayerMask::kEnemies);
  auto& collider = root.AddComponent<host::BoxCollider>();
  // The root stands on the ground, so the box is raised by half its height: the defender's 3.6
  // gives a centre at 1.8 and a box from 0 to 3.6.
  collider.center = {0.0f, size.y * 0.5f, 0.0f};
  collider.size = size;

  GameObject& shadowObject = ChildObject(root, "Shadow", {0.0f, 0.02f, 0.0f});
  shadowObject.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  // Turned flat, the quad's local y runs along the root's z, so the depth goes into the second
  // size. For a boss 3 by 3 the shadow is 4.5 across; it floats 0.02 up so that it does not
  // flicker against the ground.
  ShapeMesh(shadowObject, PrimitiveShape::Quad, {size.x * 1.5f, size.z * 1.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.5f}, "shadow");

  // A wide bar over the boss: dark frame, red fill (ordinary enemies carry a small green one).
  // Laid flat and across the field, so that it reads from the high camera whichever way the boss faces.
  GameObject& bar = ChildObject(root, "StatusBar", {0.0f, size.y + 0.6f, 0.0f});
  // `barTurn` makes up for the root's own turn. The hoverbot and resurrector roots are already
  // turned 90 degrees about y and pass 0; the defender's is not and passes 90. The bar ends up
  // across the field for all three.
  bar.transform().SetLocalEulerAngles({90.0f, barTurn, 0.0f});
  ShapeMesh(bar, PrimitiveShape::Quad, {2.6f, 0.26f, 1.0f}, {0.08f, 0.08f, 0.08f, 0.85f}, "boss_status_bar");
  // A hundredth off the frame's plane, so the two quads do not flicker. The fill leaves a rim of
  // 0.05 at each end and 0.04 along each side. As a child it is hidden and shown with the frame.
  GameObject& fill = ChildObject(bar, "ArmorFill", {0.0f, 0.0f, -0.01f});
  ShapeMesh(fill, PrimitiveShape::Quad, {2.5f, 0.18f, 1.0f}, {0.95f, 0.2f, 0.15f}, "boss_status_fill");
  bar.SetActive(false);

  GameObject& critical = EffectObject(root, "CriticalDamageEffect", {0.0f, size.y * 0.6f, 0.0f}, {1.0f, 0.55f, 0.1f},
                                      36, 0.6f, 0.35f, 3.5f);
  GameObject& explosion = EffectObject(root, "BossExplosionEffect", {0.0f, size.y * 0.5f, 0.0f}, {1.0f, 0.45f, 0.1f},
                                       120, 1.4f, 0.8f, 6.0f);
  GameObject& fenceShot = EffectObject(root, "FenceShotObject", {size.x, 1.9f, 0.0f}, {1.0f, 0.75f, 0.3f}, 20, 0.4f,
                                       0.3f, 3.0f);

  boss.statusBar = bar;
  boss.armorFill = fill.transform();
  boss.criticalDamageEffect = critical.GetComponent<host::ParticleEffect>();
  boss.shadow = shadowObject;
  boss.bossExplosionEffect = explosion;
  boss.fenceShotObject = fenceShot;
  boss.experience = numbers.experience;
  boss.coins = numbers.coins;
  boss.maxHp = boss.hp = numbers.maxHp;
  boss.speedEnemy = numbers.speedEnemy;
  boss.attackRange = numbers.attackRange;
  boss.attackSpeed = numbers.attackSpeed;
  boss.damage = numbers.damage;
}

// The clips' lengths come from their files; the animations are timed to the same lengths.
host::ClipHandle Clip(const std::string& name, float /*animationLength*/) { return SceneClip("Audio/Bosses/" + name); }

}  // namespace

// States and triggers are tied together by name alone, so a renamed one has to change in every
// call that uses it. All four states can be entered by a trigger; the attack plays its 0.6 seconds
// and then falls back to idle by itself.
std::shared_ptr<const host::AnimatorController> MakeDefenderAnimator() {
  auto c = std::make_shared<host::AnimatorController>("Defender");
  c->AddTrigger("Walk").AddTrigger("Idle").AddTrigger("Attack").AddTrigger("Destruction");
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.6f, true);
  base.AddState("walk", 1.2f, true);
  base.AddState("attack", 0.6f);
  base.AddState("destruction", 2.4f);
  base.AddAnyStateTransition("walk").When("Walk");
  base.AddAnyStateTransition("idle").When("Idle");
  // ToSelf lets a new trigger restart an attack that is still playing, so a shot fired within the
  // 0.6 seconds gets its own animation and events.
  base.AddAnyStateTransition("attack").When("Attack").ToSelf();
  base.AddTransition("attack", "idle").ExitTime(1.0f);
  // No timed transition leaves this state, but the any-state triggers above can still be taken
  // from it, so a destroyed boss should be sent none of them.
  base.AddAnyStateTransition("destruction").When("Destruction");
  // Two heavy footfalls a cycle; the muzzle burns while the shot leaves the barrel.
  base.AddEvent("walk", 0.3f, "LegOnTheGround", 0);
  // The steps fall at a quarter and three quarters of the 1.2 second cycle, half a cycle apart, so
  // the rhythm stays even across the loop. A new clip length needs new event times.
  base.AddEvent("walk", 0.9f, "LegOnTheGround", 1);
  base.AddEvent("attack", 0.05f, "ShootPFX", 0);
  base.AddEvent("attack", 0.05f, "ShootSFX", 1);
  base.AddEvent("attack", 0.4f, "ShootPFX", 1);
  return c;
}

// Two chains run beside the plain states. OpenGun plays openGun, which ends in the looping aim; an
// attack returns to aim, not idle, so the gun stays out between shots. JumpStart ends in the
// looping air state, which holds however long the leap lasts, until JumpEnd plays the landing and
// goes on to idle.
std::shared_ptr<const host::AnimatorController> MakeHoverbotAnimator() {
  auto c = std::make_shared<host::AnimatorController>("Hoverbot");
  for (const char* trigger : {"Walk", "OpenGun", "JumpStart", "JumpEnd", "Attack", "Idle", "Destruction", "Freeze"}) {
    c->AddTrigger(trigger);
  }
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.4f, true);
  base.AddState("walk", 1.0f, true);
  base.AddState("openGun", 0.8f);
  // Has no trigger of its own: it is entered only when openGun or attack has played out.
  base.AddState("aim", 1.0f, true);
  base.AddState("attack", 0.4f);
  base.AddState("jumpStart", 0.6f);
  base.AddState("air", 1.0f, true);
  base.AddState("jumpEnd", 0.7f);
  base.AddState("frozen", 1.0f, true);
  base.AddState("destruction", 2.0f);
  base.AddAnyStateTransition("walk").When("Walk");
  base.AddAnyStateTransition("idle").When("Idle");
  base.AddAnyStateTransition("openGun").When("OpenGun");
  base.AddTransition("openGun", "aim").ExitTime(1.0f);
  base.AddAnyStateTransition("attack").When("Attack").ToSelf();
  base.AddTransition("attack", "aim").ExitTime(1.0f);
  base.AddAnyStateTransition("jumpStart").When("JumpStart");
  base.AddTransition("jumpStart", "air").ExitTime(1.0f);
  base.AddAnyStateTransition("jumpEnd").When("JumpEnd");
  base.AddTransition("jumpEnd", "idle").ExitTime(1.0f);
  base.AddAnyStateTransition("frozen").When("Freeze");
  base.AddAnyStateTransition("destruction").When("Destruction");
  base.AddEvent("walk", 0.25f, "LegOnTheGround", 0);
  base.AddEvent("walk", 0.75f, "LegOnTheGround", 1);
  return c;
}

std::shared_ptr<const host::AnimatorController> MakeResurrectorAnimator() {
  auto c = std::make_shared<host::AnimatorController>("Resurrector");
  c->AddTrigger("Walk").AddTrigger("Attack").AddTrigger("Idle").AddTrigger("Destruction");
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.5f, true);
  base.AddState("walk", 1.1f, true);
  base.AddState("attack", 0.5f);
  // Spelled with a capital, unlike the same state in the other two models; the any-state
  // transition below must match it.
  base.AddState("Destruction", 2.2f);
  base.AddAnyStateTransition("walk").When("Walk");
  base.AddAnyStateTransition("idle").When("Idle");
  base.AddAnyStateTransition("attack").When("Attack").ToSelf();
  base.AddTransition("attack", "idle").ExitTime(1.0f);
  base.AddAnyStateTransition("Destruction").When("Destruction");
  // The steps are 0.55 seconds apart, half of the 1.1 second cycle, so the gap over the loop's end
  // is 0.55 as well.
  base.AddEvent("walk", 0.2f, "LegOnTheGround", 0);
  base.AddEvent("walk", 0.75f, "LegOnTheGround", 1);
  return c;
}

// The model is made here, outside the lambda, and captured as a shared pointer: it stays alive
// with the template, and each build hands the same model to its animator.
host::ObjectTemplate DefenderTemplate() {
  auto animator = MakeDefenderAnimator();
  return host::ObjectTemplate("Defender", [animator](GameObject& root) {
    // A broad armoured walker on two thick legs, a gun pod on its right shoulder and thrusters at its
    // back; it walks along its own right axis (+x, towards the barrier).
    const Vec3 size{3.0f, 3.6f, 3.0f};
    const Color armour{0.28f, 0.3f, 0.34f};
    GameObject& visual = ChildObject(root, "Visual", {});
    GameObject& hull = ChildObject(visual, "Hull", {0.0f, 2.3f, 0.0f});
    Skinned(hull, PrimitiveShape::Box, {2.6f, 1.7f, 2.6f}, armour, "defender_hull");
    // The legs hang from their hips under the hull and stride as it walks; each ends in a broad foot.
    auto& rig = root.AddComponent<FigureRig>();
    rig.gait = FigureRig::Gait::Strider;
    // This root is not turned, so the figure's front is +x instead of +z; the other two bosses
    // turn their roots and leave this unset.
    rig.sideways = true;
    rig.Add(FigureRig::Part::Torso, hull);
    for (float z : {0.85f, -0.85f}) {
      GameObject& leg = ChildObject(visual, z > 0 ? "LeftLeg" : "RightLeg", {0.0f, 1.5f, z});
      // The leg's origin is its hip at 1.5, so turning it swings the leg from there. Moving the
      // 1.5 long mesh down by 0.75 makes it hang from the hip to the ground; foot and knee are
      // children and swing along.
      Skinned(leg, PrimitiveShape::Box, {0.8f, 1.5f, 0.8f}, armour, "defender_leg").SetCenter({0.0f, -0.75f, 0.0f});
      GameObject& foot = ChildObject(leg, "Foot", {0.25f, -1.42f, 0.0f});
      Skinned(foot, PrimitiveShape::Box, {1.4f, 0.22f, 1.0f}, {0.2f, 0.21f, 0.24f}, "defender_foot");
      GameObject& knee = ChildObject(leg, "Knee", {0.42f, -0.7f, 0.0f});
      Skinned(knee, PrimitiveShape::Sphere, {0.45f, 0.45f, 0.45f}, {0.2f, 0.21f, 0.24f}, "defender_knee");
      rig.Add(z > 0 ? FigureRig::Part::LeftLeg : FigureRig::Part::RightLeg, leg);
    }
    GameObject& gun = ChildObject(visual, "GunPod", {1.3f, 2.9f, -1.1f});
    // A cylinder stands along y; the quarter turn about z lays it along x, towards the barrier.
    // With a length of 1.6 around x 1.3 the barrel ends at 2.1.
    Skinned(gun, PrimitiveShape::Cylinder, {0.45f, 1.6f, 0.45f}, {0.2f, 0.2f, 0.22f}, "defender_gun")
        .gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    GameObject& visor = ChildObject(visual, "Visor", {1.32f, 2.6f, 0.3f});
    ShapeMesh(visor, PrimitiveShape::Box, {0.1f, 0.35f, 1.4f}, {1.0f, 0.3f, 0.15f}, "defender_visor");
    // Seen from above: a dark deck with a glowing reactor at the back, broad shoulder plates and a
    // second gun pod on the left shoulder.
    GameObject& deck = ChildObject(visual, "Deck", {-0.2f, 3.2f, 0.0f});
    Skinned(deck, PrimitiveShape::Box, {1.8f, 0.2f, 1.6f}, {0.16f, 0.17f, 0.2f}, "defender_deck");
    GameObject& reactor = ChildObject(visual, "Reactor", {-0.8f, 3.35f, 0.0f});
    ShapeMesh(reactor, PrimitiveShape::Sphere, {0.7f, 0.3f, 0.7f}, {0.4f, 0.8f, 1.0f}, "defender_reactor");
    for (float z : {-1.55f, 1.55f}) {
      GameObject& plate = ChildObject(visual, z < 0 ? "ShoulderRight" : "ShoulderLeft", {0.0f, 2.9f, z});
      Skinned(plate, PrimitiveShape::Box, {2.2f, 0.5f, 0.5f}, {0.2f, 0.21f, 0.24f}, "defender_shoulder");
    }
    GameObject& gun2 = ChildObject(visual, "GunPodLeft", {1.3f, 2.9f, 1.1f});
    Skinned(gun2, PrimitiveShape::Cylinder, {0.45f, 1.6f, 0.45f}, {0.2f, 0.2f, 0.22f}, "defender_gun")
        .gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});

    auto& defender = root.AddComponent<DefenderController>();
    CommonParts(root, defender, size, kDefender, 90.0f);
    // Just past the right pod's barrel end at x 2.1, at the pod's own height and side, so the
    // flash sits on the muzzle. Pod and effect have to be moved together.
    defender.bossShot = EffectObject(root, "BossShot", {2.2f, 2.9f, -1.1f}, {1.0f, 0.85f, 0.4f}, 12, 0.2f, 0.4f, 8.0f);
    defender.rearEnginesPFX = EffectObject(root, "RearEngines", {-1.5f, 2.4f, 0.0f}, {0.5f, 0.75f, 1.0f}, 30, 0.5f,
                                           0.4f, 4.0f, true);
    // Right comes first in this list, while the legs above were added left first.
    for (float z : {-0.85f, 0.85f}) {
      defender.bottomEnginesPFX.emplace_back(EffectObject(root, z < 0 ? "BottomEngineRight" : "BottomEngineLeft",
                                                          {-0.3f, 0.2f, z}, {0.55f, 0.8f, 1.0f}, 20, 0.4f, 0.3f,
                                                          3.0f, true));
    }
    defender.smokePFX = EffectObject(root, "Smoke", {-1.4f, 1.2f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.6f}, 25, 1.2f, 0.8f,
                                     1.0f, true);
    defender.leftLegPFX = EffectObject(root, "LeftLegDust", {0.0f, 0.05f, 0.85f}, {0.6f, 0.55f, 0.45f, 0.7f}, 14,
                                       0.6f, 0.5f, 1.2f);
    defender.rightLegPFX = EffectObject(root, "RightLegDust", {0.0f, 0.05f, -0.85f}, {0.6f, 0.55f, 0.45f, 0.7f}, 14,
                                        0.6f, 0.5f, 1.2f);

    auto& sound = root.AddComponent<DefenderSoundController>();
    sound.soundCategory = SoundCategory::Boss;
    // Only the name counts: this asks for Audio/Bosses/DefenderIdle, and the seconds beside it are
    // ignored, so changing them alters neither sound nor animation.
    sound.idleAudioClip = Clip("DefenderIdle", 1.2f);
    sound.walkAudioClip = Clip("DefenderWalkStart", 0.8f);
    sound.shootingAudioClip = Clip("DefenderShot", 0.5f);
    sound.destructionAudioClip = Clip("DefenderDestruction", 2.5f);
    sound.defenderWalkAudioClips = {Clip("DefenderStep1", 0.4f), Clip("DefenderStep2", 0.4f)};
    sound.flashForwardAudioClip = Clip("DefenderFlashForward", 2.0f);
    sound.flashBarrierHitAudioClip = Clip("DefenderFlashHit", 1.0f);

    root.AddComponent<host::Animator>().SetController(animator);
  });
}

host::ObjectTemplate HoverbotTemplate() {
  auto animator = MakeHoverbotAnimator();
  return host::ObjectTemplate("Hoverbot", [animator](GameObject& root) {
    // A round gunship on a short skirt of thrusters, its gun under the chin; turned a quarter about y
    // so that its forward axis points at the barrier. Everything visible hangs under `Visual`, which
    // the leap moves while the object stays where it took off.
    root.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    const Vec3 size{3.0f, 3.0f, 3.0f};
    const Color armour{0.36f, 0.34f, 0.4f};
    GameObject& visual = ChildObject(root, "Visual", {});
    GameObject& dome = ChildObject(visual, "Dome", {0.0f, 1.9f, 0.0f});
    Skinned(dome, PrimitiveShape::Sphere, {2.8f, 2.0f, 2.8f}, armour, "hoverbot_dome");
    // A ring of thruster vanes under the dome and twin antennae: a gunship, not a ball.
    for (int i = 0; i < 6; ++i) {
      // 1.0472 is 60 degrees in radians, so six vanes close the ring. Vane 2 has i = 1 and stands
      // at x 0.625 and z about 1.08.
      const float a = static_cast<float>(i) * 1.0472f;
      GameObject& vane =
          ChildObject(visual, "Vane" + std::to_string(i + 1), {1.25f * std::cos(a), 1.05f, 1.25f * std::sin(a)});
      // The ring's angle runs from +x to +z, while a positive turn about y goes the other way,
      // hence the minus. Each vane's long side then points outwards.
      vane.transform().SetLocalEulerAngles({0.0f, -static_cast<float>(i) * 60.0f, 0.0f});
      Skinned(vane, PrimitiveShape::Box, {0.7f, 0.25f, 0.35f}, {0.24f, 0.24f, 0.28f}, "hoverbot_vane");
    }
    for (float x : {-0.6f, 0.6f}) {
      GameObject& antenna = ChildObject(visual, "Antenna", {x, 3.1f, -0.4f});
      Skinned(antenna, PrimitiveShape::Cylinder, {0.08f, 0.8f, 0.08f}, {0.2f, 0.2f, 0.22f}, "hoverbot_antenna");
    }
    auto& rig = root.AddComponent<FigureRig>();
    rig.gait = FigureRig::Gait::Strider;
    // Only the dome is given to the rig, as a torso; there are no legs to swing. Skirt, gun and
    // eye are its siblings, not its children, so they do not move with it.
    rig.Add(FigureRig::Part::Torso, dome);
    GameObject& skirt = ChildObject(visual, "Skirt", {0.0f, 0.6f, 0.0f});
    Skinned(skirt, PrimitiveShape::Cylinder, {2.4f, 0.6f, 2.4f}, {0.22f, 0.22f, 0.26f}, "hoverbot_skirt");
    GameObject& gun = ChildObject(visual, "Gun", {0.0f, 1.3f, 1.4f});
    Skinned(gun, PrimitiveShape::Box, {0.5f, 0.4f, 1.2f}, {0.18f, 0.18f, 0.2f}, "hoverbot_gun");
    GameObject& eye = ChildObject(visual, "Eye", {0.0f, 2.3f, 1.3f});
    ShapeMesh(eye, PrimitiveShape::Sphere, {0.5f, 0.5f, 0.3f}, {0.3f, 0.9f, 1.0f}, "hoverbot_eye");
    // The jets run from the moment of building, because no controller is given a handle to start
    // them. Under `Visual` they go along with the leap.
    EffectObject(visual, "HoverJets", {0.0f, 0.2f, 0.0f}, {0.4f, 0.7f, 1.0f, 0.7f}, 24, 0.3f, 0.3f, 2.0f, true)
        .GetComponent<host::ParticleEffect>()
        ->Play();

    auto& hoverbot = root.AddComponent<HoverbotController>();
    CommonParts(root, hoverbot, size, kHoverbot, 0.0f);
    // Collider, shadow and health bar hang on the root, so moving this transform in the leap
    // leaves them where they are.
    hoverbot.visualTransform = visual.transform();
    // Parented to `Visual`, so the flash stays 0.1 ahead of the gun's end (1.4 plus half of 1.2 is
    // 2.0) even in the air. The landing splash below belongs to the root and stays on the ground.
    hoverbot.bossShot = EffectObject(visual, "BossShot", {0.0f, 1.3f, 2.1f}, {0.6f, 0.9f, 1.0f}, 10, 0.2f, 0.35f, 9.0f);
    hoverbot.robofallSplash = EffectObject(root, "RobofallSplash", {0.0f, 0.1f, 0.0f}, {0.65f, 0.6f, 0.5f, 0.8f}, 80,
                                           1.2f, 0.9f, 3.0f);

    auto& sound = root.AddComponent<HoverbotSoundController>();
    sound.soundCategory = SoundCategory::Boss;
    sound.idleAudioClip = Clip("HoverbotIdle", 1.0f);
    sound.walkAudioClip = Clip("HoverbotWalkStart", 0.6f);
    sound.shootingAudioClip = Clip("HoverbotShot", 0.4f);
    sound.destructionAudioClip = Clip("HoverbotDestruction", 2.2f);
    sound.hoverbotWalkAudioClips = {Clip("HoverbotStep1", 0.3f), Clip("HoverbotStep2", 0.3f)};
    sound.startJumpAutioClip = Clip("HoverbotStartJump", 1.5f);
    sound.jumpingAudioClip = Clip("HoverbotJump", 1.2f);
    sound.landingAudioClip = Clip("HoverbotLand", 1.0f);

    root.AddComponent<host::Animator>().SetController(animator);
  });
}

host::ObjectTemplate ResurrectorTemplate() {
  auto animator = MakeResurrectorAnimator();
  return host::ObjectTemplate("Resurrector", [animator](GameObject& root) {
    // A tall repair mech on four legs with a long body and twin cannons side by side; faces the
    // barrier (+x).
    root.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    const Vec3 size{3.4f, 4.2f, 3.4f};
    const Color armour{0.4f, 0.38f, 0.3f};
    GameObject& body = ChildObject(root, "MainBody", {0.0f, 2.9f, 0.0f});
    Skinned(body, PrimitiveShape::Capsule, {2.6f, 2.2f, 3.2f}, armour, "resurrector_body");
    // Four legs from hips under the body, splayed out; the diagonal pairs stride together.
    auto& rig = root.AddComponent<FigureRig>();
    rig.gait = FigureRig::Gait::Strider;
    rig.Add(FigureRig::Part::Torso, body);
    for (int i = 0; i < 4; ++i) {
      // The index picks a corner: 0 is (-1.2, -1.1), 1 is (1.2, -1.1), 2 is (-1.2, 1.1) and 3 is
      // (1.2, 1.1).
      const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 1.2f;
      const float z = (i < 2 ? -1.0f : 1.0f) * 1.1f;
      GameObject& leg = ChildObject(root, "Leg" + std::to_string(i + 1), {x, 2.0f, z});
      // The sign follows the side, so each leg leans outwards: 2.0 down the leg, 12 degrees put
      // the foot about 0.42 further out and 1.96 below the hip, near the ground.
      leg.transform().SetLocalEulerAngles({0.0f, 0.0f, x < 0 ? -12.0f : 12.0f});
      Skinned(leg, PrimitiveShape::Cylinder, {0.45f, 2.1f, 0.45f}, {0.3f, 0.28f, 0.24f}, "resurrector_leg")
          .SetCenter({0.0f, -1.0f, 0.0f});
      GameObject& foot = ChildObject(leg, "Foot", {0.0f, -2.0f, 0.0f});
      Skinned(foot, PrimitiveShape::Sphere, {0.6f, 0.3f, 0.6f}, {0.22f, 0.2f, 0.18f}, "resurrector_foot");
      // LeftLeg and RightLeg name the two halves of the stride here, not sides: corners 0 and 3
      // are one diagonal, 1 and 2 the other.
      rig.Add(i == 0 || i == 3 ? FigureRig::Part::LeftLeg : FigureRig::Part::RightLeg, leg);
    }
    GameObject& head = ChildObject(root, "Head", {0.0f, 4.0f, 1.2f});
    ShapeMesh(head, PrimitiveShape::Sphere, {0.9f, 0.7f, 0.9f}, {0.2f, 1.0f, 0.5f}, "resurrector_head");

    auto& resurrector = root.AddComponent<ResurrectorController>();
    CommonParts(root, resurrector, size, kResurrector, 0.0f);
    resurrector.mainBodyMesh = body;
    for (float x : {-0.7f, 0.7f}) {
      GameObject& cannon = ChildObject(root, x < 0 ? "CannonLeft" : "CannonRight", {x, 3.0f, 1.9f});
      // Laid along z, the root's forward axis, the barrel ends at 1.9 plus 0.6, or 2.5; the shot
      // effects sit at 2.6. The list of shots holds the left one first.
      Skinned(cannon, PrimitiveShape::Cylinder, {0.35f, 1.2f, 0.35f}, {0.2f, 0.2f, 0.2f}, "resurrector_cannon")
          .gameObject().transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
      resurrector.resurrectorShots.emplace_back(
          EffectObject(root, x < 0 ? "ShotLeft" : "ShotRight", {x, 3.0f, 2.6f}, {0.5f, 1.0f, 0.6f}, 10, 0.2f, 0.35f,
                       8.0f));
    }

    auto& sound = root.AddComponent<ResurrectorSoundController>();
    sound.soundCategory = SoundCategory::Boss;
    sound.idleAudioClip = Clip("ResurrectorIdle", 1.0f);
    sound.walkAudioClip = Clip("ResurrectorWalk", 1.0f);
    sound.shootingAudioClip = Clip("ResurrectorShot", 0.4f);
    sound.destructionAudioClip = Clip("ResurrectorDestruction", 2.4f);
    sound.attackMoveAudioClip = Clip("ResurrectorAttackMove", 0.8f);

    root.AddComponent<host::Animator>().SetController(animator);
  });
}

}  // namespace vexa::scenes
