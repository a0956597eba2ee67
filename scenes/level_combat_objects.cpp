/*
 * Gives a Level scene its combat objects: the hero's weapon effects, the reload button, the
 * abilities with their markers and buttons, the mesh-mode controls and the devices on the deck.
 * BuildLevelCombatObjects is the one way in and has to run after the universe, hero, managers and
 * interface exist, because it finds them by search or through handles and leaves out what it
 * cannot find. The builders create objects and store them in handle fields of the controllers that
 * drive them. Sizes, colours and starting states are set here; behaviour lies in those
 * controllers.
 */
#include "scenes/level_combat_objects.h"

#include <string>
#include <utility>

#include "battle/combat/abilities_manager.h"
#include "battle/combat/ability_cooldown_controller.h"
#include "battle/combat/adrenalin_manager.h"
#include "battle/combat/air_support_controller.h"
#include "battle/combat/disable_button.h"
#include "battle/combat/drone_controller.h"
#include "battle/combat/emp_field_controller.h"
#include "battle/combat/emp_grenade_controller.h"
#include "battle/combat/explosion_grenade_controller.h"
#include "battle/combat/generator_controller.h"
#include "battle/combat/item_drag_handler.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/ram_controller.h"
#include "battle/combat/ram_visualization.h"
#include "battle/combat/reload_button_controller.h"
#include "battle/combat/reload_text_fx_controller.h"
#include "battle/combat/rocket_ammo_controller.h"
#include "battle/combat/shock_guns_manager.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/enemy_weapon_controller.h"
#include "battle/level/universe_manager.h"
#include "fx/object_scaler_controller.h"
#include "host/box_collider.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/line_renderer.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "host/post_process_profile.h"
#include "host/rect_transform.h"
#include "host/sprite_renderer.h"
#include "host/text.h"
#include "scenes/level_interface.h"
#include "scenes/level_templates.h"
#include "scenes/widget_builder.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::RectTransform;
using host::Vec2;
using host::Vec3;

// A weapon object carries the hero's part and the shooters' part; both use the same muzzle flash and
// launch effects.
void WireHeroEffects(GameObject& weapon) {
  // Needs both parts on the same object; with either missing it changes nothing, so it can be
  // called on any weapon. The shooters' part is the source, so its effects have to be set before
  // this runs.
  auto* hero = weapon.GetComponent<WeaponController>();
  auto* enemy = weapon.GetComponent<EnemyWeaponController>();
  if (hero == nullptr || enemy == nullptr) return;
  hero->flashEffect = enemy->flashEffect;
  hero->rocketEffects = enemy->rocketEffects;
}

// Wraps a template so that each weapon it builds is wired as soon as its components exist, which
// is why the original builds first. The original is captured by value, so the caller may overwrite
// its own variable with the result. An empty template comes back as it is; a wrapper around it
// would no longer test as empty.
host::ObjectTemplate WithHeroEffects(const host::ObjectTemplate& original) {
  if (!original) return original;
  return host::ObjectTemplate(original.name(), [original](GameObject& root) {
    original.Build(root);
    WireHeroEffects(root);
  });
}

RectTransform& Widget(const std::string& name, RectTransform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                      Vec2 position, Vec2 size) {
  return widgets::Node(name, &parent, {anchorMin, anchorMax, pivot, position, size});
}

// The labels blink by this curve: a soft pulse between full and a third, once a second.
host::KeyedCurve BlinkCurve() { return host::KeyedCurve({{0.0f, 1.0f}, {0.5f, 0.35f}, {1.0f, 1.0f}}, true); }

// Adds an empty text for other code to fill and a controller to blink it. The colours and the
// curve are defaults, which the reload button changes where it needs to.
ReloadTextFXController& Label(RectTransform& rect, int size) {
  auto& text = widgets::Words(rect, "", size, host::Text::Alignment::MiddleCenter);
  auto& label = rect.gameObject().AddComponent<ReloadTextFXController>();
  label.text = text;
  label.textAlphaCurve = BlinkCurve();
  label.whiteColor = Color::white();
  label.redColor = {1.0f, 0.25f, 0.2f};
  return label;
}

// The reload button in the interface's reload panel: a bar 400 wide, the clip count at its left, the
// stock at its right, the label inside and the "DAMAGE UP" message above.
void BuildReloadButton(RectTransform& panel) {
  RectTransform& root = Widget("ReloadButton", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -6.0f},
                               {280.0f, 70.0f});
  // A dark bar with an amber fill: the fill's edge shows against the bar and against the green
  // hot zone, which lies under the fill and stands out above and below the bar, so the player sees
  // the fill reach it (and, between reloads, how full the clip is).
  auto& background = widgets::Picture(root, {0.07f, 0.09f, 0.12f}, {}, true);
  root.gameObject().AddComponent<host::Button>();

  // Starts with no width, so it stays unseen until it is given one. Anchor and pivot are at the
  // bar's left edge, so its offset and width both count from there. At 92 high it shows 11 above
  // and below the 70 high bar.
  RectTransform& zoneRect = Widget("HotZone", root, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {}, {0.0f, 92.0f});
  auto& zone = widgets::Picture(zoneRect, {0.15f, 0.95f, 0.3f, 1.0f}, {}, true);
  zone.SetRaycastTarget(false);

  // With stretched anchors the size is a difference from the parent's: -8 leaves a margin of 4 on
  // each side, so the fill is 272 by 62 inside the 280 by 70 bar.
  RectTransform& fillRect = Widget("Fill", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {-8.0f, -8.0f});
  auto& fill = widgets::Picture(fillRect, {1.0f, 0.62f, 0.1f}, {}, true);
  fill.SetType(host::Image::Type::Filled);
  fill.SetFillMethod(host::Image::FillMethod::Horizontal);
  fill.SetFillOrigin(host::Image::FillOrigin::Left);

  // Stretched in the same way, but larger than the bar: the two glows reach 8 and 15 units past
  // each edge. Made after the fill, they are drawn over it, so their alpha is only 0.1 and they
  // let presses through.
  RectTransform& glowRect1 = Widget("Glow1", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {16.0f, 16.0f});
  auto& glow1 = widgets::Picture(glowRect1, {0.4f, 1.0f, 0.5f, 0.1f}, {}, true);
  glow1.SetRaycastTarget(false);
  RectTransform& glowRect2 = Widget("Glow2", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {30.0f, 30.0f});
  auto& glow2 = widgets::Picture(glowRect2, {0.4f, 1.0f, 0.5f, 0.1f}, {}, true);
  glow2.SetRaycastTarget(false);

  // Anchored to the bar's left edge with its pivot on the right, so the number ends 8 units before
  // the bar and grows away from it. The stock count below mirrors this on the right.
  RectTransform& clipRect = Widget("CurrentBullets", root, {0.0f, 0.5f}, {0.0f, 0.5f}, {1.0f, 0.5f},
                                   {-8.0f, 0.0f}, {70.0f, 56.0f});
  auto& clip = widgets::Words(clipRect, "", 36, host::Text::Alignment::MiddleRight);
  RectTransform& stockRect = Widget("RemainingBullets", root, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f},
                                    {8.0f, 0.0f}, {70.0f, 56.0f});
  auto& stock = widgets::Words(stockRect, "", 28, host::Text::Alignment::MiddleLeft);
  RectTransform& labelRect = Widget("ReloadText", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {0.0f, 0.0f});
  auto& label = Label(labelRect, 26);
  // The caption lies across the dark bar and the amber fill: white, and a light red for the failed
  // caption, read on both.
  label.whiteColor = Color::white();
  label.redColor = {1.0f, 0.42f, 0.36f};
  // A blink down to a third would lose the caption over the fill: it pulses, but stays legible.
  label.textAlphaCurve = host::KeyedCurve({{0.0f, 1.0f}, {0.5f, 0.65f}, {1.0f, 1.0f}}, true);
  RectTransform& topRect = Widget("TopReloadText", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 8.0f},
                                  {400.0f, 44.0f});
  auto& top = Label(topRect, 32);
  top.whiteColor = {1.0f, 0.85f, 0.2f};

  auto& controller = root.gameObject().AddComponent<ReloadButtonController>();
  root.gameObject().AddComponent<ObjectScalerController>();
  controller.topReloadText = top;
  controller.reloadText = label;
  controller.remainingBullets = stock;
  controller.currentBullets = clip;
  controller.glow1 = glow1;
  controller.glow2 = glow2;
  controller.fillImage = fill;
  controller.bgImage = background;
  controller.hotZone = zone;
}

// The parent is set before the position and without keeping the world place, so `position` is
// local to the parent; with no parent it is a world position.
GameObject& Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
  GameObject& object = GameObject::Create(name);
  if (parent) object.transform().SetParent(&parent->transform(), false);
  object.transform().SetLocalPosition(position);
  return object;
}

// A placement marker: a flat quad lying on the ground (turned a quarter about x, so its local y extent
// is its extent along the world's z), one unit across before the ability's size multiplies it.
GameObject& Marker(const std::string& name, Vec3 size, Color color) {
  GameObject& marker = Object(name, {-4.0f, 0.02f, 0.0f});
  marker.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  ShapeMesh(marker, host::PrimitiveShape::Quad, size, color, "ability_marker");
  // Shown only while its button is dragged.
  marker.SetActive(false);
  return marker;
}

GameObject& RamMarker() {
  // A lane across the field: long along x, one unit across before the ram's width multiplies it.
  GameObject& marker = Marker("RamMarker", {8.0f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.15f, 0.35f});
  // The lane runs the whole field: the marker sits at the field's middle and only slides across it.
  marker.transform().SetPosition({-6.0f, 0.02f, 0.0f});
  auto& preview = marker.AddComponent<RamVisualization>();
  // Under a marker laid flat, local y runs across the field, not upwards: the head sits 2.5 to one
  // side and the waves start 2.5 to the other.
  GameObject& head = Object("WaveHead", {0.0f, 2.5f, 0.0f}, &marker);
  preview.waveHead = head;
  for (int i = 0; i < 3; ++i) {
    // The waves lie 1.6 apart, at -2.5, -0.9 and 0.7. The 0.01 keeps them off the marker's own
    // plane, so they do not flicker against it.
    GameObject& wave = Object("Wave" + std::to_string(i + 1), {0.0f, -2.5f + 1.6f * static_cast<float>(i), 0.01f}, &marker);
    auto& sprite = wave.AddComponent<host::SpriteRenderer>();
    sprite.SetColor({1.0f, 0.7f, 0.3f, 0.25f});
    sprite.SetSize({1.0f, 0.3f});
    preview.waves.emplace_back(wave);
  }
  return marker;
}

// Works for a controller type with `grenade` and `EffectExplosion` fields. The blast is an object
// of its own, not a child of the body, so moving or hiding the grenade does not take it along.
template <class T>
T& Grenade(const std::string& name, Color color) {
  GameObject& body = Object(name, {8.0f, 2.0f, 0.0f});
  ShapeMesh(body, host::PrimitiveShape::Sphere, {0.22f, 0.22f, 0.22f}, color, "grenade");
  auto& collider = body.AddComponent<host::BoxCollider>();
  collider.size = {0.22f, 0.22f, 0.22f};
  auto& grenade = body.AddComponent<T>();
  grenade.grenade = body;
  GameObject& blast = Object(name + "Explosion", {});
  ParticleBurst(blast, color, 60, 0.8f);
  grenade.EffectExplosion = blast;
  return grenade;
}

// Without an abilities manager in the scene nothing here is built, so the ability buttons stay
// without their drag and cooldown parts as well.
void BuildAbilities(const LevelInterface& places, UniverseManager& universe) {
  auto* abilities = GameObject::FindObjectOfType<AbilitiesManager>();
  if (abilities == nullptr) return;
  GameObject& manager = abilities->gameObject();

  // A height of 0.6 is half of the ram's 1.2, so it stands on the ground. It is placed 1.2 to the
  // low-x side of the universe object, wherever that stands when this runs.
  GameObject& ram = Object("BatteringRam", {universe.transform().position().x - 1.2f, 0.6f, 0.0f});
  ShapeMesh(ram, host::PrimitiveShape::Box, {0.8f, 1.2f, 1.6f}, {0.55f, 0.35f, 0.2f}, "battering_ram");
  auto& ramController = ram.AddComponent<RamController>();
  GameObject& heat = Object("HeatWave", {});
  ParticleBurst(heat, {1.0f, 0.6f, 0.2f, 0.6f}, 80, 1.0f);
  ramController.heatWave = heat;
  abilities->ram = ram;

  auto& explosion = Grenade<ExplosionGrenadeController>("ExplosionGrenade", {0.9f, 0.35f, 0.1f});
  auto& emp = Grenade<EMPGrenadeController>("EMPGrenade", {0.3f, 0.6f, 1.0f});
  // The EMP grenade has a second effect besides its blast: a looping field, where the explosion is
  // a single burst.
  GameObject& empGrenadeField = Object("EMPGrenadeField", {});
  ParticleBurst(empGrenadeField, {0.3f, 0.6f, 1.0f, 0.5f}, 40, 1.0f, true);
  emp.empEffect = empGrenadeField;
  abilities->explosionGrenade = explosion.gameObject();
  abilities->empGrenade = emp.gameObject();

  auto& field = manager.AddComponent<EMPFieldController>();
  GameObject& fieldEffect = Object("EMPField", {});
  ParticleBurst(fieldEffect, {0.35f, 0.65f, 1.0f, 0.5f}, 60, 1.0f, true);
  field.empEffect = fieldEffect;

  auto& air = manager.AddComponent<AirSupportController>();
  GameObject& unit = Object("AirUnit", AirSupportController::airUnitStartPosition);
  ShapeMesh(unit, host::PrimitiveShape::Capsule, {0.5f, 1.4f, 0.5f}, {0.35f, 0.38f, 0.3f}, "air_unit");
  // Starts at the same constant as the unit, so the smoke begins where the unit is. It is not the
  // unit's child, so it has to be moved on its own.
  GameObject& smoke = Object("AirSmoke", AirSupportController::airUnitStartPosition);
  ParticleBurst(smoke, {0.6f, 0.6f, 0.6f, 0.5f}, 30, 1.2f, true);
  GameObject& splash = Object("AirSplash", {});
  ParticleBurst(splash, {1.0f, 0.55f, 0.15f}, 90, 1.0f);
  air.airUnit = unit;
  air.airSmoke = smoke;
  air.splashEffect = splash;

  struct Slot {
    const host::Ref<RectTransform>& place;
    Ability ability;
    GameObject* marker;
  };
  GameObject& ramMarker = RamMarker();
  GameObject& fieldMarker = Marker("EMPFieldMarker", {1.0f, 1.0f, 1.0f}, {0.35f, 0.65f, 1.0f, 0.3f});
  GameObject& airMarker = Marker("AirSupportMarker", {1.0f, 1.0f, 1.0f}, {1.0f, 0.4f, 0.2f, 0.3f});
  GameObject& grenadeMarker = Marker("ExplosionGrenadeMarker", {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.3f});
  // A fifth marker for four buttons: the grenade button serves both grenades and gets this one as
  // its extra preview.
  GameObject& empMarker = Marker("EMPGrenadeMarker", {1.0f, 1.0f, 1.0f}, {0.3f, 0.6f, 1.0f, 0.3f});
  const Slot slots[] = {{places.ramButton, Ability::ram, &ramMarker},
                        {places.empFieldButton, Ability::empfield, &fieldMarker},
                        {places.airSupportButton, Ability::airsupport, &airMarker},
                        {places.grenadeButton, Ability::grenade, &grenadeMarker}};
  for (const Slot& slot : slots) {
    RectTransform* rt = slot.place.get();
    if (rt == nullptr) continue;
    GameObject& button = rt->gameObject();
    auto& sprite = button.AddComponent<DisableButton>();
    auto& drag = button.AddComponent<ItemDragHandler>();
    drag.ability = slot.ability;
    drag.objectVisualization = *slot.marker;
    auto& cooldown = button.AddComponent<AbilityCooldownController>();
    cooldown.ability = slot.ability;
    cooldown.buttonSprite = sprite;
    cooldown.noEnergyAlphaCurve = host::KeyedCurve({{0.0f, 0.55f}, {0.5f, 0.2f}, {1.0f, 0.55f}}, true);
    // The grenade button gets no energy overlay, so its `noEnergyImage` stays unset; it gets a
    // second marker and two icons instead.
    if (slot.ability != Ability::grenade) {
      RectTransform& overlay = Widget("NoEnergy", *rt, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {0.0f, 0.0f});
      auto& image = widgets::Picture(overlay, {0.85f, 0.15f, 0.1f, 0.5f}, {}, true);
      // The overlay covers the entire button; as a raycast target it would catch the drag meant
      // for what lies below.
      image.SetRaycastTarget(false);
      overlay.gameObject().SetActive(false);
      cooldown.noEnergyImage = image;
    } else {
      drag.empGrenadeVisualization = empMarker;
      RectTransform& empIcon = Widget("EMPGrenadeIcon", *rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 18.0f},
                                      {36.0f, 36.0f});
      widgets::Picture(empIcon, {0.3f, 0.6f, 1.0f});
      // Both icons have the same size and place. This one is made later and so covers the EMP icon
      // while both are shown; the drag handler holds both and can switch between them.
      RectTransform& blastIcon = Widget("ExplosionGrenadeIcon", *rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.0f, 18.0f}, {36.0f, 36.0f});
      widgets::Picture(blastIcon, {0.95f, 0.45f, 0.1f});
      drag.empGrenadeImage = empIcon.gameObject();
      drag.explosionGrenadeImage = blastIcon.gameObject();
    }
  }
}

void BuildMeshMode(const LevelInterface& places) {
  auto* mesh = GameObject::FindObjectOfType<MeshModeManager>();
  if (mesh == nullptr) return;
  // The profile is made before the button's slot is looked up, and the lines are made after that
  // block, so mesh mode has both even where the interface offers no slot.
  mesh->ppProfile = host::PostProcessProfile::Create("MeshMode");
  if (RectTransform* slot = places.meshButtonSlot.get()) {
    RectTransform& ring = Widget("MeshModeBorder", *slot, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {0.0f, 0.0f});
    auto& ringImage = widgets::Picture(ring, {0.3f, 0.95f, 1.0f}, {}, true);
    ringImage.SetType(host::Image::Type::Filled);
    ringImage.SetFillMethod(host::Image::FillMethod::Radial360);
    // The ring starts empty. It is made before the button, which is 8 units smaller on each side,
    // so only a rim 8 wide can show around the button.
    ringImage.SetFillAmount(0.0f);
    ringImage.SetRaycastTarget(false);
    RectTransform& buttonRect = Widget("MeshButton", *slot, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {},
                                      {-16.0f, -16.0f});
    widgets::Picture(buttonRect, {0.12f, 0.2f, 0.3f}, {}, true);
    widgets::Words(Widget("MeshButtonCaption", buttonRect, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {0.0f, 0.0f}), "MESH",
           24, host::Text::Alignment::MiddleCenter);
    mesh->meshButton = buttonRect.gameObject().AddComponent<host::Button>();
    buttonRect.gameObject().AddComponent<ObjectScalerController>();
    mesh->meshModeBorder = ringImage;
  }
  // One line per mesh-network colour, in the colours' order.
  const Color lineColors[] = {{0.95f, 0.2f, 0.2f}, {0.2f, 0.85f, 0.3f}, {0.25f, 0.45f, 1.0f}, {1.0f, 0.85f, 0.1f},
                              {0.85f, 0.3f, 0.95f}, {0.1f, 0.9f, 0.95f}, {1.0f, 0.55f, 0.1f}};
  // The count has to match the seven colours above: a larger one would read past the array, a
  // smaller one would leave colours without a line.
  for (int i = 0; i < 7; ++i) {
    GameObject& lineObject = Object("MeshLine" + std::to_string(i + 1), {});
    auto& line = lineObject.AddComponent<host::LineRenderer>();
    line.SetUseWorldSpace(true);
    line.SetWidth(0.05f, 0.05f);
    line.SetColors(lineColors[i], lineColors[i]);
    mesh->lines.emplace_back(line);
  }
}

void BuildDevices(UniverseManager& universe) {
  if (auto* adrenalin = GameObject::FindObjectOfType<AdrenalinManager>()) {
    adrenalin->ppProfile = host::PostProcessProfile::Create("Adrenaline");
    adrenalin->ppProfile->vignette.color = {0.8f, 0.05f, 0.05f, 1.0f};
  }
  if (universe.fence) {
    if (auto* guns = universe.fence->GetComponent<ShockGunsManager>()) guns->shockGuns = universe.shockGuns;
  }
  if (GameObject* generator = universe.generator.get()) {
    auto& colors = generator->AddComponent<GeneratorController>();
    // Keys run from 0 to 1: red for empty, amber at half, green for full. At 0.25 the colour lies
    // between red and amber.
    colors.colorOverEnergy = ColorGradient({{0.0f, {0.95f, 0.2f, 0.1f}}, {0.5f, {1.0f, 0.8f, 0.1f}}, {1.0f, {0.2f, 0.9f, 0.4f}}});
    colors.criticalColor = ColorGradient({{0.0f, {0.35f, 0.0f, 0.0f}}, {1.0f, {1.0f, 0.1f, 0.05f}}});
  }
  if (GameObject* drone = universe.drone.get()) {
    auto* controller = drone->GetComponent<DroneController>();
    // A drone that already has a controller keeps it, with whatever was set on it, instead of
    // getting a second one.
    if (controller == nullptr) controller = &drone->AddComponent<DroneController>();
    // The pad and the flying body hang under the drone object, which the universe shows only from
    // the drone's stage on: before it, no empty pad stands on the deck. The pad faces the field, so
    // the firing position (local) lies just above the barrier.
    GameObject& pad = Object("DronePad", {0.0f, -0.2f, 0.0f}, drone);
    // The body below is turned a half turn again, so the two cancel and it faces as the drone
    // object does. The heights cancel too: the pad is 0.2 down and the body 0.2 above the pad, at
    // the drone's own origin.
    pad.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    ShapeMesh(pad, host::PrimitiveShape::Cylinder, {1.0f, 0.08f, 1.0f}, {0.3f, 0.32f, 0.36f}, "drone_pad");
    GameObject& body = Object("DroneBody", {0.0f, 0.2f, 0.0f}, &pad);
    body.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // The body that flies wears the drone's look; the object left standing shows nothing itself.
    if (auto* still = drone->GetComponent<host::MeshRenderer>()) still->SetEnabled(false);
    ShapeMesh(body, host::PrimitiveShape::Box, {0.42f, 0.2f, 0.5f}, {0.62f, 0.64f, 0.7f}, "drone");
    // Four arms out to four rotors, each a hub under a translucent disc (a rotor's blur at speed),
    // a camera eye at the front and skids below: a quadcopter from the high camera.
    for (int i = 0; i < 4; ++i) {
      const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 0.36f, z = (i < 2 ? -1.0f : 1.0f) * 0.36f;
      GameObject& arm = Object("DroneArm" + std::to_string(i + 1), {x * 0.5f, 0.02f, z * 0.5f}, &body);
      // The arms are long along z; 45 degrees points them along the diagonal where x and z share a
      // sign, -45 along the other. A centre halfway out and a length of 0.52 cover the 0.51 from
      // the body's middle to the hub.
      arm.transform().SetLocalEulerAngles({0.0f, (x * z > 0 ? 45.0f : -45.0f), 0.0f});
      ShapeMesh(arm, host::PrimitiveShape::Box, {0.07f, 0.05f, 0.52f}, {0.3f, 0.32f, 0.36f}, "drone_arm");
      GameObject& hub = Object("DroneMotor" + std::to_string(i + 1), {x, 0.06f, z}, &body);
      ShapeMesh(hub, host::PrimitiveShape::Cylinder, {0.1f, 0.08f, 0.1f}, {0.2f, 0.2f, 0.22f}, "drone_motor");
      GameObject& rotor = Object("DroneRotor" + std::to_string(i + 1), {x, 0.11f, z}, &body);
      ShapeMesh(rotor, host::PrimitiveShape::Cylinder, {0.4f, 0.015f, 0.4f}, {0.85f, 0.9f, 0.95f, 0.35f}, "drone_rotor");
    }
    GameObject& eye = Object("DroneEye", {0.0f, -0.02f, 0.26f}, &body);
    ShapeMesh(eye, host::PrimitiveShape::Sphere, {0.12f, 0.12f, 0.12f}, {0.3f, 0.85f, 1.0f}, "drone_eye");
    for (float x : {-0.16f, 0.16f}) {
      GameObject& skid = Object("DroneSkid", {x, -0.14f, 0.0f}, &body);
      ShapeMesh(skid, host::PrimitiveShape::Box, {0.03f, 0.03f, 0.44f}, {0.2f, 0.2f, 0.22f}, "drone_skid");
    }
    // Only the body is the flyer, so the pad stays on the deck; arms, rotors, shot and engines are
    // the body's children and fly with it.
    controller->flyer = body;
    GameObject& shot = Object("DroneShot", {0.0f, -0.1f, 0.45f}, &body);
    controller->droneShot = ParticleBurst(shot, {1.0f, 0.9f, 0.4f}, 4, 0.12f);
    for (float x : {-0.35f, 0.35f}) {
      GameObject& engine = Object("DroneEngine", {x, -0.15f, 0.0f}, &body);
      controller->droneEngines.emplace_back(ParticleBurst(engine, {0.6f, 0.8f, 1.0f, 0.6f}, 10, 0.3f, true));
    }
  }
}

}  // namespace

// Most steps add new objects without looking for earlier ones, so a second call would double the
// ram, the grenades and the parts on the buttons.
void BuildLevelCombatObjects(UniverseManager& universe, const LevelInterface& places) {
  // Covers weapons built from these templates from now on. The hero's weapons that already exist
  // are wired one by one below.
  universe.gunTemplate = WithHeroEffects(universe.gunTemplate);
  universe.rifleTemplate = WithHeroEffects(universe.rifleTemplate);
  universe.rocketTemplate = WithHeroEffects(universe.rocketTemplate);

  if (auto* hero = GameObject::FindObjectOfType<PlayerController>()) {
    // `true` takes in inactive weapons too, so those not in use at this moment get their effects
    // as well.
    for (WeaponController* weapon : hero->gameObject().GetComponentsInChildren<WeaponController>(true)) {
      WireHeroEffects(weapon->gameObject());
    }
    if (GameObject* rocket = hero->rocketBullet.get()) {
      if (rocket->GetComponent<RocketAmmoController>() == nullptr) rocket->AddComponent<RocketAmmoController>();
    }
  }

  if (RectTransform* panel = places.reloadPanel.get()) BuildReloadButton(*panel);
  BuildAbilities(places, universe);
  BuildMeshMode(places);
  BuildDevices(universe);
}

}  // namespace vexa::scenes
