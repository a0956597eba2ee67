#include "scenes/level_scene.h"

#include <string>
#include <vector>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/adrenalin_manager.h"
#include "battle/combat/drone_controller.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/shock_guns_manager.h"
#include "battle/combat/weapon_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/enemy_data_manager.h"
#include "fx/figure_rig.h"
#include "fx/camera_controller.h"
#include "fx/fence_shake_controller.h"
#include "host/animator.h"
#include "host/audio_listener.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/clip_player.h"
#include "host/game_object.h"
#include "host/layer_mask.h"
#include "host/line_renderer.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "host/post_process_volume.h"
#include "hud/dialog_panel.h"
#include "hud/finish_screen_manager.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "hud/level_text_manager.h"
#include "hud/speech_text_controller.h"
#include "scenes/level_boss_templates.h"
#include "scenes/level_combat_objects.h"
#include "scenes/level_effects.h"
#include "scenes/level_interface.h"
#include "scenes/level_templates.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::PrimitiveShape;
using host::Vec3;

// The front line: the barrier's face towards the enemies, and where the universe stands.
constexpr float kFenceX = 3.0f;
// The hero's deck behind the barrier; its top is the height the hero stands at.
constexpr float kDeckHeight = 1.388f;
// Where the hero walks to at the opening (the back of the deck, so that from the camera he stands
// below the front line instead of over it) and how fast: about two seconds, as the camera's opening.
constexpr Vec3 kPlayerStartTargetPos{7.0f, kDeckHeight, 0.0f};
constexpr float kPlayerStartSpeed = 1.2f;
// The camera's opening move, seconds.
constexpr float kStartCameraAnimation = 2.0f;

GameObject& Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
  GameObject& object = GameObject::Create(name);
  if (parent) object.transform().SetParent(&parent->transform(), false);
  object.transform().SetLocalPosition(position);
  return object;
}

host::BoxCollider& Collider(GameObject& object, Vec3 center, Vec3 size) {
  auto& collider = object.AddComponent<host::BoxCollider>();
  collider.center = center;
  collider.size = size;
  return collider;
}

host::LineRenderer& Wire(GameObject& object, std::vector<Vec3> points, Color color) {
  auto& line = object.AddComponent<host::LineRenderer>();
  line.SetPositions(std::move(points));
  line.SetUseWorldSpace(true);
  line.SetWidth(0.06f, 0.06f);
  line.SetColors(color, color);
  return line;
}

void BuildCamera() {
  // High above the deck, looking steeply down the field. Three things fix the framing, the field of
  // view being vertical so that they hold on any screen shape: the spawn line sits below the
  // interface's top bar (the top 17 % of the screen), so the tallest walker, its status bar included,
  // shows whole from the moment it appears; the hero stands above the reload bar; and the ground just
  // in front of the barrier shows over the barrier's top, so a tap there still finds its lane. On a
  // portrait phone the whole band (z from -6.4 to 6.4) fits the width, the barrier included.
  const Vec3 eye{8.0f, 25.0f, 0.0f};
  GameObject& camera = Object("Main Camera", eye);
  camera.SetTag("MainCamera");
  camera.transform().SetRotation(host::Quaternion::LookRotation(Vec3{-4.47f, 0.0f, 0.0f} - eye));
  auto& lens = camera.AddComponent<host::Camera>();
  lens.fieldOfView = 62.0f;
  lens.backgroundColor = {0.09f, 0.1f, 0.14f, 1.0f};
  camera.AddComponent<host::ClipPlayer>().AddClip(CameraController::kStartClip, kStartCameraAnimation);
  // The opening: the camera comes down into place from higher up and further back.
  auto& controller = camera.AddComponent<CameraController>();
  controller.startAnimationOffset = {5.0f, 7.0f, 0.0f};
  controller.isHeld = BattleHoldsEffects;
  camera.AddComponent<host::PostProcessVolume>().SetGlobal(true);
  camera.AddComponent<host::AudioListener>();
}

GameObject& BuildGround() {
  GameObject& ground = Object("Ground", {-6.0f, -0.05f, 0.0f});
  ground.SetLayer(host::LayerMask::kEnvironment);
  ShapeMesh(ground, PrimitiveShape::Box, {44.0f, 0.1f, 18.0f}, {0.36f, 0.33f, 0.28f}, "ground");
  Collider(ground, {}, {44.0f, 0.1f, 18.0f});
  // The battle band (z from -6.4 to 6.4) in a lighter tone, and the ruined wall the enemies come from.
  GameObject& band = Object("Battlefield", {-8.0f, 0.005f, 0.0f});
  ShapeMesh(band, PrimitiveShape::Box, {22.0f, 0.01f, 12.8f}, {0.47f, 0.43f, 0.36f}, "battlefield");
  // The band is paved in worn slabs, each a shade off its neighbours, with a few cracks: a ground
  // that reads as a road under the walkers, not a flat colour. The same seedless pattern every run.
  for (int i = 0; i < 11; ++i) {
    for (int j = 0; j < 6; ++j) {
      // Every other slab is laid over the band's own tone: half the meshes for the same pattern.
      if ((i + j) % 2 == 1) continue;
      const float shade = 0.9f + 0.06f * static_cast<float>((i * 7 + j * 3) % 3);
      GameObject& slab =
          Object("Slab", {-18.0f + 2.0f * static_cast<float>(i), 0.0125f, -5.35f + 2.14f * static_cast<float>(j)});
      ShapeMesh(slab, PrimitiveShape::Box, {1.9f, 0.01f, 2.04f}, {0.47f * shade, 0.43f * shade, 0.36f * shade},
                "ground_slab");
    }
  }
  for (int i = 0; i < 9; ++i) {
    GameObject& crack =
        Object("Crack", {-17.0f + 2.3f * static_cast<float>(i), 0.02f, -5.0f + 1.3f * static_cast<float>((i * 5) % 8)});
    crack.transform().SetLocalEulerAngles({0.0f, 25.0f + 40.0f * static_cast<float>(i % 3), 0.0f});
    ShapeMesh(crack, PrimitiveShape::Box, {0.06f, 0.01f, 0.9f + 0.25f * static_cast<float>(i % 3)}, {0.22f, 0.2f, 0.17f},
              "ground_crack");
  }
  // The wall stands behind the whole spawn line (x from -15 to -11, the strongest walker half a metre
  // deep either side), so nobody appears inside it or hidden behind it. It is a ruin: stretches of
  // brick at different heights with broken tops and gaps, not one block.
  GameObject& wall = Object("RuinedWall", {-17.0f, 0.0f, 0.0f});
  const float heights[] = {1.6f, 2.2f, 1.3f, 2.0f, 2.4f, 1.5f, 1.9f};
  for (int i = 0; i < 7; ++i) {
    const float z = -7.5f + 2.5f * static_cast<float>(i), h = heights[i];
    GameObject& stretch = Object("WallStretch" + std::to_string(i + 1), {0.0f, h * 0.5f, z}, &wall);
    ShapeMesh(stretch, PrimitiveShape::Box, {1.2f, h, 2.3f}, {0.34f, 0.24f, 0.2f}, "ruined_wall");
    GameObject& course = Object("Course", {0.05f, h * 0.5f - 0.35f, 0.0f}, &stretch);
    ShapeMesh(course, PrimitiveShape::Box, {1.24f, 0.08f, 2.32f}, {0.26f, 0.18f, 0.15f}, "wall_course");
    GameObject& broken = Object("Broken", {0.0f, h * 0.5f + 0.15f, (i % 2 == 0 ? 0.5f : -0.4f)}, &stretch);
    broken.transform().SetLocalEulerAngles({(i % 2 == 0 ? 8.0f : -6.0f), 0.0f, 4.0f});
    ShapeMesh(broken, PrimitiveShape::Box, {1.0f, 0.3f, 0.9f}, {0.38f, 0.27f, 0.22f}, "wall_broken");
  }
  for (int i = 0; i < 5; ++i) {
    const float z = -6.0f + 3.0f * static_cast<float>(i);
    GameObject& rubble = Object("Rubble" + std::to_string(i + 1), {-10.5f - 0.6f * static_cast<float>(i % 2), 0.3f, z});
    ShapeMesh(rubble, PrimitiveShape::Box, {0.9f, 0.6f, 0.7f + 0.2f * static_cast<float>(i % 3)}, {0.33f, 0.3f, 0.27f},
         "rubble");
  }
  GameObject& deck = Object("HeroDeck", {6.5f, kDeckHeight * 0.5f, 0.0f});
  deck.SetLayer(host::LayerMask::kEnvironment);
  ShapeMesh(deck, PrimitiveShape::Box, {6.0f, kDeckHeight, 9.0f}, {0.25f, 0.27f, 0.3f}, "hero_deck");
  Collider(deck, {}, {6.0f, kDeckHeight, 9.0f});
  return ground;
}

GameObject& BuildFence() {
  // The barrier's front face is its x; the body lies behind it.
  GameObject& fence = Object("Fence", {kFenceX, 1.0f, 0.0f});
  fence.SetLayer(host::LayerMask::kEnvironment);
  Collider(fence, {0.3f, 0.0f, 0.0f}, {0.6f, 2.0f, 12.8f});
  auto& wobble = fence.AddComponent<FenceShakeController>();
  fence.AddComponent<ShockGunsManager>().SetEnabled(false);
  const float blockZ[] = {4.27f, 0.0f, -4.27f};
  host::Ref<GameObject>* blocks[] = {&wobble.fenceBlock1, &wobble.fenceBlock2, &wobble.fenceBlock3};
  for (int i = 0; i < 3; ++i) {
    GameObject& block = Object("FenceBlock" + std::to_string(i + 1), {0.3f, 0.0f, blockZ[i]}, &fence);
    host::MeshRenderer& mesh = ShapeMesh(block, PrimitiveShape::Box, {0.6f, 2.0f, 4.2f}, {0.55f, 0.6f, 0.66f}, "fence_block");
    mesh.material().DeclareFloat(host::MaterialProperty::kLevel, 0.0f);
    // A block of wall: a hazard band and ribs down its deck side, where the high camera sees them;
    // the top stays bare, since that is where a struck block shows its cracks.
    GameObject& band = Object("HazardBand", {0.31f, 0.55f, 0.0f}, &block);
    ShapeMesh(band, PrimitiveShape::Box, {0.02f, 0.2f, 4.0f}, {0.95f, 0.65f, 0.15f}, "fence_band");
    for (int r = 0; r < 2; ++r) {
      GameObject& rib = Object("Rib", {0.33f, -0.05f, -1.0f + 2.0f * static_cast<float>(r)}, &block);
      ShapeMesh(rib, PrimitiveShape::Box, {0.08f, 1.9f, 0.14f}, {0.42f, 0.46f, 0.52f}, "fence_rib");
    }
    *blocks[i] = block;
  }
  // A block struck leans back and forth a few degrees, twice a second at the slowest.
  wobble.isHeld = BattleHoldsEffects;
  wobble.attackerPositions = [] {
    std::vector<Vec3> at;
    if (const LevelPlayManager* flow = LevelPlayManager::TryInstance()) {
      for (const auto& attacker : flow->listOfEnemiesAttackingFence)
        if (attacker) at.push_back(attacker->transform().position());
    }
    return at;
  };
  wobble.barrierHealth = [] {
    const UniverseManager* universe = UniverseManager::TryInstance();
    return universe ? host::Vec2{universe->fenceHP, universe->maxFenceHP} : host::Vec2{};
  };
  wobble.fence1Movement = host::KeyedCurve({{0.0f, 0.0f}, {0.12f, 3.0f}, {0.25f, 0.0f}, {0.37f, -2.0f}, {0.5f, 0.0f}}, true);
  return fence;
}

void BuildHero(UniverseManager& universe) {
  GameObject& hero = Object("Jack", LevelPlayManager::kHeroStartPosition);
  hero.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  // Jack: boots, fatigues, a vest, a helmet; his arms hold the weapon up at the field and the rig
  // poses them from his animator (a kick at each shot, the weapon lowered to reload, a throw).
  const Color fatigues{0.36f, 0.4f, 0.24f}, vest{0.2f, 0.3f, 0.45f}, skinTone{0.88f, 0.68f, 0.52f};
  auto& rig = hero.AddComponent<FigureRig>();
  rig.gait = FigureRig::Gait::Hero;
  auto limb = [](GameObject& at, PrimitiveShape shape, Vec3 size, Vec3 centre, Color colour, const char* meshName) {
    ShapeMesh(at, shape, size, colour, meshName).SetCenter(centre);
  };
  for (float side : {-1.0f, 1.0f}) {
    GameObject& leg = Object(side < 0 ? "LeftLeg" : "RightLeg", {side * 0.14f, 0.8f, 0.0f}, &hero);
    limb(leg, PrimitiveShape::Capsule, {0.2f, 0.82f, 0.2f}, {0.0f, -0.4f, 0.0f}, fatigues, "hero_leg");
    GameObject& boot = Object("Boot", {0.0f, -0.76f, 0.06f}, &leg);
    limb(boot, PrimitiveShape::Box, {0.18f, 0.12f, 0.3f}, {}, {0.16f, 0.14f, 0.12f}, "hero_boot");
    rig.Add(side < 0 ? FigureRig::Part::LeftLeg : FigureRig::Part::RightLeg, leg);
  }
  GameObject& body = Object("Body", {0.0f, 0.8f, 0.0f}, &hero);
  auto& skin = body.AddComponent<host::SkinnedMeshRenderer>(PrimitiveShape::Capsule, Vec3{0.5f, 0.72f, 0.34f});
  skin.SetCenter({0.0f, 0.34f, 0.0f});
  skin.SetMeshName("hero");
  skin.material().SetColor(host::MaterialProperty::kColor, vest);
  rig.Add(FigureRig::Part::Torso, body);
  rig.body = skin;
  GameObject& belt = Object("Belt", {0.0f, 0.06f, 0.0f}, &body);
  limb(belt, PrimitiveShape::Box, {0.46f, 0.08f, 0.32f}, {}, {0.25f, 0.2f, 0.14f}, "hero_belt");
  GameObject& head = Object("Head", {0.0f, 0.72f, 0.0f}, &body);
  limb(head, PrimitiveShape::Sphere, {0.3f, 0.3f, 0.3f}, {0.0f, 0.15f, 0.0f}, skinTone, "hero_head");
  GameObject& helmet = Object("Helmet", {0.0f, 0.22f, -0.01f}, &head);
  limb(helmet, PrimitiveShape::Sphere, {0.36f, 0.24f, 0.38f}, {}, fatigues, "hero_helmet");
  rig.Add(FigureRig::Part::Head, head);
  GameObject* arms[2] = {};
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm = Object(side < 0 ? "LeftArm" : "RightArm", {side * 0.33f, 0.62f, 0.0f}, &body);
    limb(arm, PrimitiveShape::Capsule, {0.15f, 0.6f, 0.15f}, {0.0f, -0.27f, 0.0f}, fatigues, "hero_arm");
    GameObject& glove = Object("Glove", {0.0f, -0.56f, 0.0f}, &arm);
    limb(glove, PrimitiveShape::Sphere, {0.13f, 0.13f, 0.13f}, {}, {0.2f, 0.17f, 0.14f}, "hero_glove");
    rig.Add(side < 0 ? FigureRig::Part::LeftArm : FigureRig::Part::RightArm, arm);
    arms[side < 0 ? 0 : 1] = &arm;
  }
  // The hands sit at the ends of the arms and point down them: the weapon in the right hand aims
  // where the arm points and changes with the weapon the player picks.
  GameObject& right = Object("RightHand", {0.0f, -0.56f, 0.0f}, arms[1]);
  GameObject& left = Object("LeftHand", {0.0f, -0.56f, 0.0f}, arms[0]);
  right.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  left.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  GameObject& gunShot = Object("GunBullet", {0.0f, 0.0f, 0.5f}, &right);
  ParticleBurst(gunShot, {1.0f, 0.95f, 0.6f}, 1, 0.12f);
  GameObject& rifleShot = Object("RifleBullet", {0.0f, 0.0f, 0.8f}, &left);
  ParticleBurst(rifleShot, {1.0f, 0.9f, 0.5f}, 3, 0.1f);
  GameObject& rocket = Object("Rocket", {0.0f, 0.0f, 0.6f}, &left);
  ShapeMesh(rocket, PrimitiveShape::Cylinder, {0.14f, 0.5f, 0.14f}, {0.3f, 0.4f, 0.3f}, "hero_rocket");
  rocket.SetActive(false);
  GameObject& experience = Object("ExperienceParticles", {0.0f, 1.0f, 0.0f}, &hero);
  ParticleBurst(experience, {0.3f, 0.7f, 1.0f}, 12, 0.6f);

  hero.AddComponent<host::Animator>().SetController(MakeHeroAnimator());
  hero.AddComponent<SpeechTextController>();
  auto& player = hero.AddComponent<PlayerController>();
  player.rightHand = right.transform();
  player.leftHand = left.transform();
  player.gunBullet = gunShot;
  player.rifleBullet = rifleShot;
  player.rocketBullet = rocket;
  player.experienceParticles = experience;
  // The hero starts with the gun in his right hand.
  GameObject& gun = GameObject::Instantiate(universe.gunTemplate, &right.transform());
  player.currentWeapon = gun.GetComponent<WeaponController>();
}

void BuildEquipment(UniverseManager& universe) {
  GameObject& generator = Object("Generator", {6.8f, kDeckHeight + 0.5f, -4.0f});
  ShapeMesh(generator, PrimitiveShape::Box, {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}, "generator").material().DeclareColor(
      host::MaterialProperty::kMaskColor, {0.2f, 0.9f, 0.4f});
  universe.generator = generator;
  GameObject& wires = Object("EnergyWires", {});
  Wire(wires, {{6.8f, kDeckHeight + 0.1f, -4.0f}, {kFenceX + 0.6f, 1.9f, -4.0f}, {kFenceX + 0.6f, 1.9f, 4.0f}},
       {0.2f, 0.9f, 0.4f});
  universe.energyWires = wires;
  for (float z : {-3.0f, 3.0f}) {
    GameObject& gun = Object(z < 0 ? "ShockGunLeft" : "ShockGunRight", {kFenceX + 0.3f, 2.3f, z});
    ShapeMesh(gun, PrimitiveShape::Cylinder, {0.3f, 0.6f, 0.3f}, {0.4f, 0.45f, 0.55f}, "shock_gun");
    GameObject& zap = Object("Zap", {-0.3f, 0.0f, 0.0f}, &gun);
    ParticleBurst(zap, {0.5f, 0.8f, 1.0f}, 16, 0.2f);
    universe.shockGuns.emplace_back(gun);
  }
  GameObject& gunWires = Object("ShockGunsWires", {});
  Wire(gunWires, {{kFenceX + 0.3f, 2.0f, -3.0f}, {kFenceX + 0.3f, 2.0f, 3.0f}}, {0.5f, 0.8f, 1.0f});
  universe.shockGunsWires = gunWires;
  GameObject& fenceEffect = Object("FenceEffect", {kFenceX + 0.3f, 2.05f, 0.0f});
  ParticleBurst(fenceEffect, {0.5f, 0.8f, 1.0f, 0.5f}, 40, 1.0f, true);
  universe.fenceEffect = fenceEffect;
  GameObject& drone = Object("Drone", {6.5f, kDeckHeight + 0.25f, 4.0f});
  ShapeMesh(drone, PrimitiveShape::Box, {0.8f, 0.25f, 0.8f}, {0.7f, 0.7f, 0.75f}, "drone");
  drone.AddComponent<DroneController>();
  universe.drone = drone;
  GameObject& explosion = Object("RocketExplosion", {});
  ParticleBurst(explosion, {1.0f, 0.5f, 0.1f}, 60, 0.8f);
  universe.rocketExplosion = explosion;
  GameObject& flash = Object("DefenderFlashStrikePFX", {});
  ParticleBurst(flash, {0.7f, 0.9f, 1.0f}, 40, 0.5f);
  universe.defenderFlashStrikePFX = flash;
}

LevelInterface BuildInterfaceManagers() {
  LevelInterface places = BuildLevelInterface();
  GameObject& combat = Object("Combat", {});
  combat.AddComponent<AbilitiesManager>();
  combat.AddComponent<AdrenalinManager>();
  combat.AddComponent<MeshModeManager>();
  return places;
}

}  // namespace

void BuildLevelScene() {
  BuildCamera();
  BuildGround();
  BuildLevelEffects();
  GameObject& fence = BuildFence();

  GameObject& universeObject = Object("Universe", {kFenceX, 0.0f, 0.0f});
  auto& universe = universeObject.AddComponent<UniverseManager>();
  // Seven clearly different mesh-network colours, in the order the stages open them.
  universe.colors = {{0.95f, 0.2f, 0.2f}, {0.2f, 0.85f, 0.3f}, {0.25f, 0.45f, 1.0f}, {1.0f, 0.85f, 0.1f},
                     {0.85f, 0.3f, 0.95f}, {0.1f, 0.9f, 0.95f}, {1.0f, 0.55f, 0.1f}};
  universe.gunTemplate = GunTemplate();
  universe.rifleTemplate = RifleTemplate();
  universe.rocketTemplate = RocketTemplate();
  universe.expSphere = ExperienceSphereTemplate();
  universe.coin = CoinTemplate();
  universe.fence = fence;
  BuildEquipment(universe);

  auto& flow = Object("LevelPlay", {}).AddComponent<LevelPlayManager>();
  flow.playerStartTargetPos = kPlayerStartTargetPos;
  flow.playerStartSpeed = kPlayerStartSpeed;

  GameObject& enemies = Object("Enemies", {});
  auto& spawner = Object("Spawner", {}).AddComponent<SpawnManager>();
  spawner.enemyParent = enemies;
  // Paints of ordinary enemies: rust, teal, ochre and olive read well on the grey ground.
  spawner.enemyColors = {{0.75f, 0.3f, 0.2f}, {0.2f, 0.6f, 0.65f}, {0.8f, 0.65f, 0.2f}, {0.45f, 0.6f, 0.25f}};
  spawner.repairmechColors = {{0.7f, 0.7f, 0.2f}, {0.3f, 0.7f, 0.7f}};
  spawner.hoverbotColors = {{0.8f, 0.35f, 0.6f}, {0.4f, 0.4f, 0.85f}};
  spawner.defenderColors = {{0.85f, 0.25f, 0.2f}, {0.25f, 0.7f, 0.3f}};
  spawner.repairmech = ResurrectorTemplate();
  spawner.hoverbot = HoverbotTemplate();
  spawner.defender = DefenderTemplate();

  auto animator = MakeEnemyAnimator();
  auto& enemyData = Object("EnemyData", {}).AddComponent<EnemyDataManager>();
  enemyData.weakEnemyTemplate = EnemyTemplate(EnemyWeight::Weak, 1, animator);
  enemyData.weakEnemy = EnemyTemplate(EnemyWeight::Weak, 2, animator);
  enemyData.mediumEnemyTemplate = EnemyTemplate(EnemyWeight::Medium, 1, animator);
  enemyData.mediumEnemy = EnemyTemplate(EnemyWeight::Medium, 2, animator);
  enemyData.strongEnemyTemplate = EnemyTemplate(EnemyWeight::Strong, 1, animator);
  enemyData.strongEnemy = EnemyTemplate(EnemyWeight::Strong, 2, animator);

  BuildHero(universe);
  const LevelInterface places = BuildInterfaceManagers();
  BuildLevelCombatObjects(universe, places);
}

}  // namespace vexa::scenes
