/*
 * Assembles the Level scene's enemies, weapons and pickups from primitive shapes, and the animator
 * controllers that move the enemies and the hero. Each template function returns a named builder
 * that fills a root object when it runs, so the builder holds its own copies of what it needs.
 * Child objects, meshes and particle bursts go through the shared helpers at the end. An enemy is
 * built from the inside out: joints and skinned parts first, then marks, hands and effects, and
 * last the controller that is given links to them. Names of states, triggers and layers are plain
 * strings, so code that drives the animators has to spell them exactly as here.
 */
#include "scenes/level_templates.h"

#include <string>

#include "battle/combat/coin_controller.h"
#include "battle/combat/experience_controller.h"
#include "battle/combat/rocket_ammo_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/enemies/enemy_weapon_controller.h"
#include "fx/figure_rig.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/game_object.h"
#include "host/layer_mask.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::PrimitiveShape;
using host::Vec3;

// Body sizes of the three weights (width x height x depth): the strong ones stand a head taller and
// nearly twice as broad as the weak ones, so the weights read apart from the high camera.
struct WeightLook {
  // Becomes the front of the template's name, as in "WeakEnemy".
  const char* name;
  // The whole figure is proportioned from this, and it is also the collider's size, so changing it
  // rescales limbs, head, shadow and the height of the bar together.
  Vec3 size;
  // The body's own colour under the paint: a pale, cool steel, so a walker stands out from the warm
  // brown floor far up the field, and the mesh colours that tint it in mesh mode stay bright.
  Color armour;
};
// Indexed by the numeric value of EnemyWeight, so the rows must stay in the order Weak, Medium,
// Strong; a new weight needs a row here at the same position.
constexpr WeightLook kWeights[] = {
    {"Weak", {0.8f, 1.6f, 0.8f}, {0.9f, 0.92f, 0.96f}},
    {"Medium", {1.1f, 2.1f, 1.1f}, {0.78f, 0.82f, 0.9f}},
    {"Strong", {1.5f, 2.7f, 1.5f}, {0.66f, 0.71f, 0.8f}},
};

}  // namespace

// Declares the parameters first, then the layers whose transitions name them. The result is const
// and shared, so one model can serve many enemies while each Animator component plays it for its
// own walker.
std::shared_ptr<const host::AnimatorController> MakeEnemyAnimator() {
  auto c = std::make_shared<host::AnimatorController>("Enemy");
  c->AddFloat("WalkSpeed", 1.0f).AddBool("Disable").AddBool("Fence1").AddBool("Fence2").AddBool("Fence3");
  for (const char* trigger : {"Walk", "Idle", "Gun", "Rifle", "Rocket", "Shot", "DeathByGun", "DeathByGrenade",
                              "DeathNearFence1", "DeathNearFence2", "DeathNearFence3"}) {
    c->AddTrigger(trigger);
  }
  // The base layer knows nothing but idle; walking, fighting and dying live on the weapon layers.
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.0f, true);
  // Eleven weapon layers with the same states; each enemy plays on one of them at weight 1.
  const char* layerNames[] = {"Unarmed1", "Unarmed2", "Gun1", "Gun2", "Gun3", "Rifle1",
                              "Rifle2",   "Rifle3",   "Rocket1", "Rocket2", "Rocket3"};
  // The bound must match the number of names above. Layers start at weight 0, so none of them
  // shows until one is raised for the enemy.
  for (int i = 0; i < 11; ++i) {
    host::AnimatorLayer& layer = c->AddLayer(layerNames[i], 0.0f);
    // Spreads the walk over three values so that neighbouring layers do not step alike: index 0
    // gives 0.8, index 1 gives 0.85, index 2 gives 0.9, and index 3 starts again at 0.8.
    const float pace = 0.8f + 0.05f * static_cast<float>(i % 3);
    layer.AddState("walk", pace, true);
    layer.AddState("idle", 1.2f, true);
    layer.AddState("frozen", 1.0f, true);
    layer.AddState("attack1", 0.9f, true);
    layer.AddState("attack2", 1.0f, true);
    layer.AddState("attack3", 1.1f, true);
    layer.AddState("shoot", 0.4f);
    layer.AddState("deathByGun", 1.6f);
    layer.AddState("deathByGrenade", 1.9f);
    layer.AddState("deathNearFence1", 1.5f);
    layer.AddState("deathNearFence2", 1.7f);
    layer.AddState("deathNearFence3", 1.8f);
    // Ties the walk state to the WalkSpeed parameter, which starts at 1; the other states are not
    // affected by it.
    layer.SetSpeedParameter("walk", "WalkSpeed");
    // Idle is reached from walk by its trigger and from shoot by exit time. A frozen or attacking
    // enemy has no way straight back to idle: it has to walk again first.
    layer.AddTransition("walk", "idle").When("Idle");
    layer.AddAnyStateTransition("walk").When("Walk");
    // Disable is a flag and not a trigger, so it is not used up by the transition and has to be
    // cleared before the enemy can stay out of frozen.
    layer.AddAnyStateTransition("frozen").When("Disable");
    // The attacks and the shot start from idle alone, so a walker must receive Idle before a Fence
    // flag or Shot has any effect. An attack then goes on until Walk, Disable or a death takes
    // over, since no transition here waits for the flag to drop.
    layer.AddTransition("idle", "attack1").When("Fence1");
    layer.AddTransition("idle", "attack2").When("Fence2");
    layer.AddTransition("idle", "attack3").When("Fence3");
    layer.AddTransition("idle", "shoot").When("Shot");
    layer.AddTransition("shoot", "idle").ExitTime(1.0f);
    // Deaths can cut into whatever is playing, and they have no transition of their own back out,
    // so a dead enemy keeps its final state unless another any-state transition is fired.
    layer.AddAnyStateTransition("deathByGun").When("DeathByGun");
    layer.AddAnyStateTransition("deathByGrenade").When("DeathByGrenade");
    layer.AddAnyStateTransition("deathNearFence1").When("DeathNearFence1");
    layer.AddAnyStateTransition("deathNearFence2").When("DeathNearFence2");
    layer.AddAnyStateTransition("deathNearFence3").When("DeathNearFence3");
  }
  return c;
}

// One layer serves all of the hero's weapons. Each action starts from any state and comes back to
// idle, which is also the first state added.
std::shared_ptr<const host::AnimatorController> MakeHeroAnimator() {
  auto c = std::make_shared<host::AnimatorController>("Hero");
  c->AddTrigger("Start").AddBool("Gun").AddBool("Rifle").AddBool("Rocket");
  c->AddTrigger("Shot").AddTrigger("ReloadStart").AddTrigger("ReloadEnd").AddTrigger("Grenade");
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.0f, true);
  base.AddState("walkIn", 0.9f, true);
  base.AddState("shoot", 0.25f);
  base.AddState("reload", 1.0f, true);
  base.AddState("throw", 0.66f);
  base.AddAnyStateTransition("walkIn").When("Start");
  // The entrance ends by itself, with no trigger; the exit time is 2 here, where the shot and the
  // throw leave at 1.
  base.AddTransition("walkIn", "idle").ExitTime(2.0f);
  // Without ToSelf a shot fired while the previous one still plays would not restart the
  // animation, and quick fire would look like a single shot.
  base.AddAnyStateTransition("shoot").When("Shot").ToSelf();
  base.AddTransition("shoot", "idle").ExitTime(1.0f);
  // Reloading lasts until ReloadEnd is fired, so the length is decided by the code that drives the
  // animator. A shot or a throw can break in, and both lead on to idle, not back to the reload.
  base.AddAnyStateTransition("reload").When("ReloadStart");
  base.AddTransition("reload", "idle").When("ReloadEnd");
  base.AddAnyStateTransition("throw").When("Grenade");
  base.AddTransition("throw", "idle").ExitTime(1.0f);
  return c;
}

// Builds one walker of a weight. Variant 1 selects the first look and any other value the second;
// nothing checks the range. The animator is captured by value, which keeps the shared model alive
// as long as the template exists.
host::ObjectTemplate EnemyTemplate(EnemyWeight weight, int variant,
                                   std::shared_ptr<const host::AnimatorController> animator) {
  // Taken as a copy, which the builder below then captures.
  const WeightLook look = kWeights[static_cast<int>(weight)];
  // Variant 1 of the weak walker is named "WeakEnemyTemplate", variant 2 "WeakEnemy", so the two
  // looks of a weight never share a name.
  const std::string name = std::string(look.name) + (variant == 1 ? "EnemyTemplate" : "Enemy");
  return host::ObjectTemplate(name, [look, variant, animator, weight](GameObject& root) {
    const Vec3 s = look.size;
    root.SetLayer(host::LayerMask::kEnemies);
    // Enemies walk along their own forward axis; turned a quarter about y it points at the barrier (+x).
    root.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto& collider = root.AddComponent<host::BoxCollider>();
    // The origin lies at the feet, so the box is raised by half its height to stand on the ground:
    // a weak walker's box reaches from y 0 to 1.6.
    collider.center = {0.0f, s.y * 0.5f, 0.0f};
    collider.size = s;

    // The figure: hips at the feet (a death folds it there), a torso on two legs, two arms from the
    // shoulders and a head, all skinned parts the game paints, flashes and dissolves together; the
    // rig poses them from the animator.
    const float legLength = s.y * 0.42f, torsoHeight = s.y * 0.36f, headSize = s.x * 0.5f;
    // For the weak walker (0.8 x 1.6 x 0.8) these give legs of 0.672, a torso of 0.576, a head of
    // 0.4, arms of 0.64 and limbs 0.24 thick. Legs, torso and round head stack up to about 1.64,
    // close to the 1.6 of the collider.
    const float armLength = s.y * 0.4f, limb = s.x * 0.3f;
    auto& rig = root.AddComponent<FigureRig>();
    GameObject& hips = ChildObject(root, "Hips", {});
    rig.Add(FigureRig::Part::Hips, hips);
    GameObject& body = ChildObject(hips, "Body", {0.0f, legLength, 0.0f});
    auto& skin = body.AddComponent<host::SkinnedMeshRenderer>(PrimitiveShape::Capsule,
                                                              Vec3{s.x * 0.8f, torsoHeight * 1.15f, s.z * 0.62f});
    // The object sits at the hip joint and the mesh is shifted up by half a torso, so turning the
    // object bends the figure at the waist and not at its middle. Limbs below use the same trick
    // with a downward shift.
    skin.SetCenter({0.0f, torsoHeight * 0.5f, 0.0f});
    skin.SetMeshName(variant == 1 ? "enemy_body_a" : "enemy_body_b");
    host::Material& m = skin.material();
    m.SetName("EnemyBody");
    // These properties have to be declared before the first call of part below, which reads four
    // of the colours back from this material.
    m.DeclareColor(host::MaterialProperty::kBaseColor, look.armour);
    m.DeclareColor(host::MaterialProperty::kMaskColor, Color::white());
    m.DeclareColor(host::MaterialProperty::kEdgeColour2, Color::white());
    m.DeclareColor(host::MaterialProperty::kLuminanceColor, Color::black());
    m.DeclareColor(host::MaterialProperty::kColor, Color::white());
    m.DeclareFloat(host::MaterialProperty::kLevel, 0.0f);
    rig.Add(FigureRig::Part::Torso, body);
    rig.body = skin;
    // Limbs are a shade darker than the body, with blue reduced less: the weak armour of 0.9,
    // 0.92, 0.96 becomes 0.72, 0.736, 0.816.
    const Color limbs{look.armour.r * 0.8f, look.armour.g * 0.8f, look.armour.b * 0.85f};
    // Adds a skinned mesh whose material has the same name and properties as the body's, so that
    // painting code can treat the parts alike. It refers to the body's material by reference, so
    // it must not outlive this builder.
    auto part = [&m](GameObject& at, PrimitiveShape shape, Vec3 size, Vec3 centre, Color armour,
                     const char* meshName) {
      auto& r = at.AddComponent<host::SkinnedMeshRenderer>(shape, size);
      r.SetCenter(centre);
      r.SetMeshName(meshName);
      host::Material& pm = r.material();
      pm.SetName("EnemyBody");
      // Copies the starting values from the body, so a change there reaches the other parts too.
      // The base colour is left out because it differs between armour and limbs.
      for (const std::string_view name : {host::MaterialProperty::kMaskColor, host::MaterialProperty::kEdgeColour2,
                                          host::MaterialProperty::kLuminanceColor, host::MaterialProperty::kColor})
        pm.DeclareColor(name, m.GetColor(name));
      pm.DeclareColor(host::MaterialProperty::kBaseColor, armour);
      pm.DeclareFloat(host::MaterialProperty::kLevel, 0.0f);
      return &r;
    };
    GameObject* arms[2] = {};
    // The left side comes first at x -1 and goes into arms[0], the right into arms[1]; the hands
    // further down rely on that order.
    for (float side : {-1.0f, 1.0f}) {
      GameObject& leg = ChildObject(hips, side < 0 ? "LeftLeg" : "RightLeg", {side * s.x * 0.22f, legLength, 0.0f});
      // The mesh is a tenth longer than the leg, so it runs past the hip joint and leaves no gap
      // under the torso when the leg swings.
      part(leg, PrimitiveShape::Capsule, {limb, legLength * 1.1f, limb}, {0.0f, -legLength * 0.5f, 0.0f}, limbs,
           "enemy_leg");
      rig.Add(side < 0 ? FigureRig::Part::LeftLeg : FigureRig::Part::RightLeg, leg);
      GameObject& arm = ChildObject(body, side < 0 ? "LeftArm" : "RightArm",
                                    {side * (s.x * 0.4f + limb * 0.45f), torsoHeight * 0.92f, 0.0f});
      // The shoulder's x offset keeps the arm just clear of the torso: for the weak walker it is
      // 0.32 + 0.108 = 0.428, the arm is 0.204 wide, so its inner side lies at 0.326 against the
      // torso's 0.32.
      part(arm, PrimitiveShape::Capsule, {limb * 0.85f, armLength, limb * 0.85f}, {0.0f, -armLength * 0.45f, 0.0f},
           limbs, "enemy_arm");
      rig.Add(side < 0 ? FigureRig::Part::LeftArm : FigureRig::Part::RightArm, arm);
      arms[side < 0 ? 0 : 1] = &arm;
      if (weight == EnemyWeight::Strong) {
        // The heavy walkers carry shoulder plates: broader from above, where the player sees them.
        GameObject& plate = ChildObject(arm, "ShoulderPlate", {side * limb * 0.1f, limb * 0.15f, 0.0f});
        // Hung from the arm, so it swings along with it. With the strong walker's limb of 0.45 the
        // plate is 0.675 wide over an arm of about 0.38.
        part(plate, PrimitiveShape::Box, {limb * 1.5f, limb * 0.55f, limb * 1.6f}, {}, look.armour, "enemy_plate");
      }
    }
    // The second look wears a visor band across a square head; the first a round helmet with a crest
    // and a narrow visor. Both take the walker's paint: the paint is what the player reads.
    GameObject& head = ChildObject(body, "Head", {0.0f, torsoHeight * 1.02f, 0.0f});
    part(head, variant == 1 ? PrimitiveShape::Sphere : PrimitiveShape::Box,
         {headSize, headSize * (variant == 1 ? 1.0f : 0.85f), headSize}, {0.0f, headSize * 0.45f, 0.0f}, look.armour,
         "enemy_head");
    rig.Add(FigureRig::Part::Head, head);
    // Set towards +z, the figure's forward side, so the visor shows which way the walker faces.
    GameObject& eyes = ChildObject(head, "Eyes", {0.0f, headSize * 0.62f, headSize * 0.44f});
    part(eyes, PrimitiveShape::Box, {headSize * (variant == 1 ? 0.5f : 0.8f), headSize * 0.12f, headSize * 0.12f}, {},
         look.armour, "enemy_visor");
    if (variant == 1) {
      GameObject& crest = ChildObject(head, "Crest", {0.0f, headSize * 0.95f, -headSize * 0.05f});
      part(crest, PrimitiveShape::Box, {headSize * 0.16f, headSize * 0.22f, headSize * 0.8f}, {}, limbs, "enemy_crest");
    }

    // Shadow, status bar and indicator hang from the root and not from the hips, so a pose that
    // folds or tilts the figure leaves them in place. The small lift keeps the shadow from lying
    // in the floor's own plane.
    GameObject& shadowObject = ChildObject(root, "Shadow", {0.0f, 0.02f, 0.0f});
    shadowObject.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // A dark, wide contact shadow rims the walker against the floor.
    ShapeMesh(shadowObject, PrimitiveShape::Quad, {s.x * 1.7f, s.z * 1.7f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.7f}, "shadow");

    // The height follows the body: 1.95 for the weak walker, 3.05 for the strong one.
    GameObject& bar = ChildObject(root, "StatusBar", {0.0f, s.y + 0.35f, 0.0f});
    ShapeMesh(bar, PrimitiveShape::Quad, {0.9f, 0.12f, 1.0f}, {0.1f, 0.1f, 0.1f, 0.8f}, "status_bar");
    // Set off slightly in z so the two quads do not share a plane and flicker. At 0.86 x 0.08
    // inside 0.9 x 0.12 it leaves a dark border of 0.02 all round.
    GameObject& fill = ChildObject(bar, "ArmorFill", {0.0f, 0.0f, -0.01f});
    ShapeMesh(fill, PrimitiveShape::Quad, {0.86f, 0.08f, 1.0f}, {0.2f, 0.9f, 0.3f}, "status_fill");
    bar.SetActive(false);

    GameObject& indicatorObject = ChildObject(root, "Indicator", {0.0f, s.y + 0.7f, 0.0f});
    ShapeMesh(indicatorObject, PrimitiveShape::Sphere, {0.25f, 0.25f, 0.25f}, Color::white(), "mesh_indicator");
    // A second mark beside the first for the groups told apart by a pair.
    GameObject& twin = ChildObject(indicatorObject, "Twin", {});
    ShapeMesh(twin, PrimitiveShape::Sphere, {0.25f, 0.25f, 0.25f}, Color::white(), "mesh_indicator");
    // Has its own switch besides the parent's: turning on the indicator shows one mark, and the
    // second appears after the twin is turned on too.
    twin.SetActive(false);
    indicatorObject.SetActive(false);

    // The hands hang at the ends of the arms, pointing down them, so a weapon held there swings with
    // the arm and aims where the arm points.
    GameObject& right = ChildObject(*arms[1], "RightHand", {0.0f, -armLength * 0.9f, 0.0f});
    GameObject& left = ChildObject(*arms[0], "LeftHand", {0.0f, -armLength * 0.9f, 0.0f});
    // A quarter turn about x points the hand's z axis down the arm, so the z offsets of the
    // bullets below count outwards from the hand.
    right.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    left.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});

    GameObject& critical = ChildObject(root, "CriticalDamageEffect", {0.0f, s.y * 0.6f, 0.0f});
    SizedParticleBurst(critical, {1.0f, 0.55f, 0.1f}, 24, 0.5f, 0.25f, 3.0f);
    GameObject& hit = ChildObject(root, "DamageEffect", {0.0f, s.y * 0.6f, s.z * 0.5f});
    SizedParticleBurst(hit, {1.0f, 0.9f, 0.5f}, 8, 0.25f, 0.12f, 2.0f);

    // Pistol fire leaves from the right hand, rifle and rocket fire from the left. One particle at
    // speed 40 living 0.15 s covers about 6 units, which reads as a flying bullet.
    GameObject& gunShot = ChildObject(right, "GunBullet", {0.0f, 0.0f, 0.4f});
    SizedParticleBurst(gunShot, {1.0f, 0.95f, 0.6f}, 1, 0.15f, 0.06f, 40.0f);
    GameObject& rifleShot = ChildObject(left, "RifleBullet", {0.0f, 0.0f, 0.6f});
    SizedParticleBurst(rifleShot, {1.0f, 0.85f, 0.4f}, 3, 0.12f, 0.05f, 45.0f);
    GameObject& rocket = ChildObject(left, "Rocket", {0.0f, 0.0f, 0.5f});
    ShapeMesh(rocket, PrimitiveShape::Cylinder, {0.12f, 0.45f, 0.12f}, {0.75f, 0.2f, 0.15f}, "rocket");
    rocket.AddComponent<host::ParticleEffect>().SetStartColor({1.0f, 0.6f, 0.2f});
    // Marks the rocket as an enemy's before it is ever launched; the object then stays switched
    // off.
    rocket.AddComponent<RocketAmmoController>().isEnemy = true;
    rocket.SetActive(false);

    GameObject& fenceHit = ChildObject(root, "FenceDamageEffect", {0.0f, s.y * 0.5f, s.z});
    SizedParticleBurst(fenceHit, {0.6f, 0.8f, 1.0f}, 12, 0.35f, 0.1f, 2.5f);
    GameObject& fenceShot = ChildObject(root, "FenceShotEffect", {0.0f, s.y * 0.6f, s.z});
    SizedParticleBurst(fenceShot, {1.0f, 0.8f, 0.3f}, 6, 0.25f, 0.08f, 2.0f);

    auto& anim = root.AddComponent<host::Animator>();
    anim.SetController(animator);

    // Comes after the parts because its fields are links to them. A part added to the figure that
    // the controller should drive needs a line here as well.
    auto& enemy = root.AddComponent<EnemyController>();
    enemy.statusBar = bar;
    enemy.armorFill = fill.transform();
    enemy.criticalDamageEffect = critical.GetComponent<host::ParticleEffect>();
    enemy.damageEffect = hit.GetComponent<host::ParticleEffect>();
    enemy.rightHand = right.transform();
    enemy.leftHand = left.transform();
    enemy.shadow = shadowObject;
    enemy.gunBullet = gunShot;
    enemy.rifleBullet = rifleShot;
    enemy.rocketBullet = rocket;
    enemy.fenceDamageEffect = fenceHit;
    enemy.fenceShotEffect = fenceShot;
    enemy.indicator = indicatorObject;
  });
}

namespace {

// A weapon object carries the hero's weapon part and the enemies' (switched off until a shooter takes
// it), a muzzle flash, launch effects for the launcher and a bullet visual.
void BuildWeapon(GameObject& root, WeaponClass weaponClass, PrimitiveShape shape, Vec3 size, Color color,
                 const char* meshName) {
  ShapeMesh(root, shape, size, color, meshName);
  // Both parts carry the same weapon class and sit on one object, so a single template serves the
  // hero and the shooters; this one is left enabled.
  auto& hero = root.AddComponent<WeaponController>();
  hero.weaponClass = weaponClass;
  auto& enemy = root.AddComponent<EnemyWeaponController>();
  enemy.weaponClass = weaponClass;
  enemy.SetEnabled(false);
  // Muzzle and rear are worked out from the main shape's length, with the object's origin at its
  // middle: a pistol 0.35 long flashes at z 0.225, the launcher of 0.9 at 0.5.
  GameObject& flash = ChildObject(root, "MuzzleFlash", {0.0f, 0.0f, size.z * 0.5f + 0.05f});
  enemy.flashEffect = SizedParticleBurst(flash, {1.0f, 0.9f, 0.5f}, 6, 0.08f, 0.18f, 0.5f);
  GameObject& bullet = ChildObject(root, "BulletVisual", {0.0f, 0.0f, size.z * 0.5f});
  SizedParticleBurst(bullet, {1.0f, 0.95f, 0.7f}, 1, 0.12f, 0.05f, 40.0f);
  // The other classes leave the list of launch effects as it was. For the launcher the four puffs
  // trail out behind the tube at z -0.45, -0.5, -0.55 and -0.6.
  if (weaponClass == WeaponClass::rocket) {
    for (int i = 0; i < 4; ++i) {
      GameObject& launch = ChildObject(root, "RocketLaunchEffect" + std::to_string(i + 1),
                                 {0.0f, 0.0f, -size.z * 0.5f - 0.05f * static_cast<float>(i)});
      enemy.rocketEffects.emplace_back(SizedParticleBurst(launch, {0.9f, 0.9f, 0.9f, 0.6f}, 10, 0.6f, 0.3f, 1.0f));
    }
  }
}

}  // namespace

// The weapons' own shapes (z forward along the barrel): each reads apart from the high camera by its
// length and bulk, the pistol short and dark, the rifle long with a stock and magazine, the launcher a
// thick tube with a sight.
void WeaponPart(GameObject& root, const char* name, PrimitiveShape shape, Vec3 at, Vec3 size, Color color,
                const char* meshName, Vec3 turn = {}) {
  // The turn applies to the part's own object, so its size is given before turning: a cylinder's
  // length goes into y even when it ends up along the barrel.
  GameObject& part = ChildObject(root, name, at);
  part.transform().SetLocalEulerAngles(turn);
  ShapeMesh(part, shape, size, color, meshName);
}

// The box given to BuildWeapon is the frame that the muzzle is measured from; grip and slide are
// for looks alone.
host::ObjectTemplate GunTemplate() {
  return host::ObjectTemplate("Gun", [](GameObject& root) {
    BuildWeapon(root, WeaponClass::gun, PrimitiveShape::Box, {0.1f, 0.13f, 0.35f}, {0.2f, 0.2f, 0.22f}, "gun");
    WeaponPart(root, "Grip", PrimitiveShape::Box, {0.0f, -0.1f, -0.1f}, {0.08f, 0.16f, 0.09f}, {0.12f, 0.1f, 0.09f},
               "gun_grip", {-15.0f, 0.0f, 0.0f});
    WeaponPart(root, "Slide", PrimitiveShape::Box, {0.0f, 0.05f, 0.02f}, {0.085f, 0.04f, 0.33f}, {0.45f, 0.46f, 0.5f},
               "gun_slide");
  });
}

host::ObjectTemplate RifleTemplate() {
  return host::ObjectTemplate("Rifle", [](GameObject& root) {
    BuildWeapon(root, WeaponClass::rifle, PrimitiveShape::Box, {0.1f, 0.14f, 0.8f}, {0.15f, 0.18f, 0.15f}, "rifle");
    // Reaches from z -0.64 to -0.36 and so runs 0.04 into the body, whose rear is at -0.4; the
    // magazine's top is sunk into the body in the same way.
    WeaponPart(root, "Stock", PrimitiveShape::Box, {0.0f, -0.04f, -0.5f}, {0.08f, 0.16f, 0.28f}, {0.32f, 0.22f, 0.12f},
               "rifle_stock");
    WeaponPart(root, "Magazine", PrimitiveShape::Box, {0.0f, -0.14f, 0.05f}, {0.06f, 0.2f, 0.1f},
               {0.25f, 0.25f, 0.27f}, "rifle_magazine", {12.0f, 0.0f, 0.0f});
    WeaponPart(root, "Barrel", PrimitiveShape::Cylinder, {0.0f, 0.02f, 0.52f}, {0.04f, 0.3f, 0.04f},
               {0.1f, 0.1f, 0.1f}, "rifle_barrel", {90.0f, 0.0f, 0.0f});
    WeaponPart(root, "Scope", PrimitiveShape::Cylinder, {0.0f, 0.11f, 0.0f}, {0.06f, 0.24f, 0.06f},
               {0.1f, 0.1f, 0.12f}, "rifle_scope", {90.0f, 0.0f, 0.0f});
  });
}

host::ObjectTemplate RocketTemplate() {
  return host::ObjectTemplate("RocketLauncher", [](GameObject& root) {
    // This box ends up inside the wider tube, but its length still places the flash and the launch
    // puffs, so it should stay equal to the tube's 0.9.
    BuildWeapon(root, WeaponClass::rocket, PrimitiveShape::Box, {0.12f, 0.12f, 0.9f}, {0.3f, 0.35f, 0.25f},
                "rocket_launcher");
    // A cylinder stands along its y: the tube is one turned to lie along the barrel.
    WeaponPart(root, "Tube", PrimitiveShape::Cylinder, {}, {0.22f, 0.9f, 0.22f}, {0.3f, 0.35f, 0.25f}, "launcher_tube",
               {90.0f, 0.0f, 0.0f});
    // A wider ring around the front end: it covers z 0.37 to 0.47, just past the tube's end at
    // 0.45.
    WeaponPart(root, "Muzzle", PrimitiveShape::Cylinder, {0.0f, 0.0f, 0.42f}, {0.27f, 0.1f, 0.27f},
               {0.55f, 0.3f, 0.15f}, "launcher_muzzle", {90.0f, 0.0f, 0.0f});
    WeaponPart(root, "Grip", PrimitiveShape::Box, {0.0f, -0.16f, 0.05f}, {0.07f, 0.16f, 0.09f}, {0.12f, 0.1f, 0.09f},
               "launcher_grip");
    WeaponPart(root, "Sight", PrimitiveShape::Box, {0.12f, 0.1f, 0.1f}, {0.05f, 0.09f, 0.16f}, {0.1f, 0.1f, 0.12f},
               "launcher_sight");
  });
}

// Mesh and behaviour sit together on the root, with no children, and so do the coin's.
host::ObjectTemplate ExperienceSphereTemplate() {
  return host::ObjectTemplate("expSphere", [](GameObject& root) {
    ShapeMesh(root, PrimitiveShape::Sphere, {0.3f, 0.3f, 0.3f}, {0.3f, 0.7f, 1.0f}, "exp_sphere");
    root.AddComponent<ExperienceController>();
  });
}

host::ObjectTemplate CoinTemplate() {
  return host::ObjectTemplate("coin", [](GameObject& root) {
    ShapeMesh(root, PrimitiveShape::Cylinder, {0.3f, 0.05f, 0.3f}, {1.0f, 0.8f, 0.2f}, "coin");
    root.AddComponent<CoinController>();
  });
}

// The position is set after parenting, so it is measured in the parent's space. The returned
// reference is to an object that the scene graph holds; callers do not own it.
GameObject& ChildObject(GameObject& parent, const std::string& name, Vec3 localPosition) {
  GameObject& child = GameObject::Create(name);
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// Puts the colour on this renderer's material under kColor, unlike the enemy's skinned parts,
// whose look starts from kBaseColor.
host::MeshRenderer& ShapeMesh(GameObject& object, PrimitiveShape shape, Vec3 size, Color color, const char* meshName) {
  auto& mesh = object.AddComponent<host::MeshRenderer>(shape, size);
  mesh.SetMeshName(meshName);
  mesh.material().SetColor(host::MaterialProperty::kColor, color);
  return mesh;
}

// Leaves start size and speed at the component's defaults; use the sized form when they matter.
host::ParticleEffect& ParticleBurst(GameObject& object, Color color, int burst, float lifetime, bool loop) {
  auto& effect = object.AddComponent<host::ParticleEffect>();
  effect.SetStartColor(color);
  effect.SetBurstCount(burst);
  effect.SetLifetime(lifetime);
  effect.SetLoop(loop);
  return effect;
}

host::ParticleEffect& SizedParticleBurst(GameObject& object, Color color, int burst, float lifetime, float size,
                                         float speed, bool loop) {
  auto& effect = ParticleBurst(object, color, burst, lifetime, loop);
  // A single burst gets a short emission window of 0.1 s, while a looping one repeats each second.
  // It is set after the plain burst because that one does not touch the duration.
  effect.SetDuration(loop ? 1.0f : 0.1f);
  effect.SetStartSize(size);
  effect.SetStartSpeed(speed);
  return effect;
}

}  // namespace vexa::scenes
