/*
 * Turns a pointer drag on an ability button into a placed ability. OnBeginDrag takes the energy,
 * sets the shared dragging flags and shows the marker; OnDrag only stores the pointer, and Update
 * places the marker from it each frame. OnEndDrag either cancels with a refund or starts the
 * ability at the marker and puts the button on cooldown. Start must come first, since it resolves
 * the managers and reads the cost and the marker size.
 */
#include "battle/combat/item_drag_handler.h"

#include <algorithm>

#include "battle/battle_events.h"
#include "battle/combat/abilities_manager.h"
#include "battle/combat/ability_cooldown_controller.h"
#include "battle/combat/emp_grenade_controller.h"
#include "battle/combat/explosion_grenade_controller.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/ram_visualization.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/spawn_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/event_system.h"
#include "host/game_object.h"
#include "host/layer_mask.h"
#include "profile/profile_manager.h"

namespace vexa {

namespace {

void SetShown(const host::Ref<host::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

bool ItemDragHandler::EmpEquipped() const { return universe_->grenadeType == GrenadeType::EMPGrenade; }

GrenadeController* ItemDragHandler::EquippedGrenade() const {
  host::GameObject* object = EmpEquipped() ? abilities_->empGrenade.get() : abilities_->explosionGrenade.get();
  // Asking for the base type finds whichever grenade kind sits on the object.
  return object ? object->GetComponent<GrenadeController>() : nullptr;
}

// Falls back to the common marker when no separate EMP one is assigned, and can still be null, so
// callers check it.
host::GameObject* ItemDragHandler::Marker() const {
  if (ability == Ability::grenade && EmpEquipped() && empGrenadeVisualization) return empGrenadeVisualization.get();
  return objectVisualization.get();
}

void ItemDragHandler::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  abilities_.Resolve(*this);
  hero_.Resolve(*this);
  spawner_.Resolve(*this);
  layerMask_ = static_cast<int>(host::LayerMask::GetMask({"Environment"}).value());
  const GameObjectsData& objects = GameData::Instance().gameObjects();
  float scale = 1.0f;
  switch (ability) {
    case Ability::ram:
      energy_ = objects.BatteringRam().EnergyConsumption();
      scale = objects.BatteringRam().AreaWidth();
      break;
    case Ability::empfield:
      energy_ = objects.EMPField().EnergyConsumption();
      // Twice the radius is the diameter, which is then reduced by 0.6: a radius of 5 gives a
      // scale factor of 6.
      scale = 2.0f * objects.EMPField().AreaRadius() * 0.6f;
      break;
    case Ability::airsupport:
      energy_ = objects.AirSupport().EnergyConsumption();
      scale = 2.0f * objects.AirSupport().DamageArea() * 0.6f;
      break;
    case Ability::grenade: {
      energy_ = 0.0f;
      const bool emp = EmpEquipped();
      scale = emp ? 2.0f * objects.EMPGrenades().EMPFieldSpread() * 0.6f
                  : 2.0f * objects.ExplosionGrenades().DamageRadius() * 0.6f;
      SetShown(empGrenadeImage, emp);
      SetShown(explosionGrenadeImage, !emp);
      break;
    }
  }
  if (host::GameObject* marker = Marker()) {
    // The factor multiplies the scale the marker already has, so running this twice on one marker
    // would enlarge it twice.
    marker->transform().SetLocalScale(marker->transform().localScale() * scale);
    marker->SetActive(false);
  }
  started_ = true;
  Cooldown();
}

void ItemDragHandler::Cooldown() {
  if (auto* cooldown = gameObject().GetComponent<AbilityCooldownController>()) cooldown->CoolDown();
  // Disabling stops Update and makes OnBeginDrag refuse; nothing in this class enables it again.
  SetEnabled(false);
}

void ItemDragHandler::OnBeginDrag(const host::PointerEventData& event) {
  if (!enabled() || isDragging_) return;
  UniverseManager* universe = &*universe_;
  const bool god = ProfileManager::GodModeOn();
  // Energy never goes below zero: a drag the energy does not cover does not begin.
  if (ability != Ability::grenade && !god && universe->energy < energy_) return;
  isDragging_ = true;
  pointer_ = event.position;
  flow_->isAbility = true;
  abilities_->abilityIsDragging = true;
  // Records whether energy was really taken, so a cancel gives back only what was paid: nothing
  // for a grenade or in god mode.
  paid_ = false;
  if (ability != Ability::grenade) {
    if (!god) {
      universe->energy -= energy_;
      paid_ = true;
    }
    RaiseBattleEvent(EnergyChanged{});
  } else if (universe->grenadeStock > 0) {
    if (GrenadeController* grenade = EquippedGrenade()) grenade->OnSelect();
  }
  if (host::GameObject* marker = Marker()) marker->SetActive(true);
  // Places the marker at once, so it does not show for a frame where the last drag left it.
  PlaceMarker();
}

void ItemDragHandler::OnDrag(const host::PointerEventData& event) {
  if (isDragging_) pointer_ = event.position;
}

void ItemDragHandler::Update() {
  if (isDragging_) PlaceMarker();
}

// Casts a ray from the pointer onto the Environment layer, turns the hero toward the hit and moves
// the marker there within the placement area. When the ray hits nothing, hero and marker keep
// their last pose.
void ItemDragHandler::PlaceMarker() {
  host::Camera* camera = host::Camera::main();
  host::GameObject* marker = Marker();
  if (camera == nullptr || marker == nullptr) return;
  host::RaycastHit hit;
  if (!host::Engine::Current().physics().Raycast(camera->ScreenPointToRay(pointer_), hit, host::Physics::kInfinity,
                                                 host::LayerMask(static_cast<uint32_t>(layerMask_)))) {
    return;
  }
  {
    host::Transform& t = hero_->transform();
    // The hero's own height replaces that of the hit, so he turns level instead of tilting toward
    // the ground. A point on top of him gives no direction to look in and is skipped.
    const host::Vec3 at{hit.point.x, t.position().y, hit.point.z};
    if (!host::Vec3::Approximately(at, t.position())) t.LookAt(at);
  }
  const host::Vec3 s = marker->transform().localScale();
  const host::Vec3 lo = spawner_->minPlacementPos;
  const host::Vec3 hi = spawner_->maxPlacementPos;
  // The fence, when there is one, replaces the area's upper x limit.
  const float fenceX = universe_->fence ? universe_->fence->transform().position().x : hi.x;
  // A marker bigger than the area sits at the area's middle rather than outside it.
  auto clamp = [](float v, float a, float b) { return a <= b ? std::clamp(v, a, b) : (a + b) * 0.5f; };
  // The limits move in by half the marker's size, so its edges and not just its centre stay
  // inside; its local y scale is its extent along world z. With z from -5 to 5 and a size of 4 the
  // centre stays within -3 to 3; with a size of 12 the limits cross at 1 and -1, and the result is
  // 0.
  const float z = clamp(hit.point.z, lo.z + s.y / 2.0f, hi.z - s.y / 2.0f);
  if (ability == Ability::ram) {
    // The ram's marker is not moved: its preview gets the direction instead, with only z clamped,
    // and OnEndDrag reads that z back as the target's.
    if (auto* preview = marker->GetComponent<RamVisualization>()) preview->targetDirection = {hit.point.x, hit.point.y, z};
    return;
  }
  marker->transform().SetPosition({clamp(hit.point.x, lo.x + s.x / 2.0f, fenceX - s.x / 2.0f), 0.02f, z});
}

void ItemDragHandler::EndDragging() {
  isDragging_ = false;
  flow_->isAbility = false;
  abilities_->abilityIsDragging = false;
  if (host::GameObject* marker = Marker()) marker->SetActive(false);
}

void ItemDragHandler::OnEndDrag(const host::PointerEventData& event) {
  if (!isDragging_) return;
  pointer_ = event.position;
  UniverseManager* universe = &*universe_;
  host::EventSystem* events = host::EventSystem::TryCurrent();
  // Without an event system the release counts as being over the field.
  const bool overInterface = events != nullptr && events->Raycast(event.position) != nullptr;
  if (overInterface) {
    // Released back over the interface: the player changed his mind.
    if (paid_) universe->energy += energy_;
    paid_ = false;
    // The dragging flags are cleared before the events go out, so listeners already see the drag
    // as over.
    EndDragging();
    RaiseBattleEvent(EnergyChanged{});
    RaiseBattleEvent(AbilitiesChanged{});
    return;
  }
  // The release point can differ from the one last drawn, so the marker is placed once more before
  // its position becomes the target.
  PlaceMarker();
  host::GameObject* marker = Marker();
  const host::Vec3 m = marker ? marker->transform().position() : host::Vec3{};
  host::Vec3 target{m.x, 0.15f, m.z};
  if (ability == Ability::ram && marker != nullptr) {
    // The ram takes its lane from the preview's clamped z, while x still comes from the marker
    // itself.
    if (auto* preview = marker->GetComponent<RamVisualization>()) target.z = preview->targetDirection.z;
  }
  EndDragging();
  if (ability == Ability::grenade && universe->grenadeStock > 0) universe->SpendGrenade();
  abilities_->StartAbility(ability, target);
  Cooldown();
  RaiseBattleEvent(AbilitiesChanged{});
}

}  // namespace vexa
