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

bool EmpEquipped() {
  const UniverseManager* universe = UniverseManager::TryInstance();
  return universe != nullptr && universe->grenadeType == GrenadeType::EMPGrenade;
}

void SetShown(const host::Ref<host::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

GrenadeController* EquippedGrenade() {
  AbilitiesManager* abilities = AbilitiesManager::TryInstance();
  if (abilities == nullptr) return nullptr;
  host::GameObject* object = EmpEquipped() ? abilities->empGrenade.get() : abilities->explosionGrenade.get();
  return object ? object->GetComponent<GrenadeController>() : nullptr;
}

}  // namespace

host::GameObject* ItemDragHandler::Marker() const {
  if (ability == Ability::grenade && EmpEquipped() && empGrenadeVisualization) return empGrenadeVisualization.get();
  return objectVisualization.get();
}

void ItemDragHandler::Start() {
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
    marker->transform().SetLocalScale(marker->transform().localScale() * scale);
    marker->SetActive(false);
  }
  started_ = true;
  Cooldown();
}

void ItemDragHandler::Cooldown() {
  if (auto* cooldown = gameObject().GetComponent<AbilityCooldownController>()) cooldown->CoolDown();
  SetEnabled(false);
}

void ItemDragHandler::OnBeginDrag(const host::PointerEventData& event) {
  if (!enabled() || isDragging_) return;
  UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return;
  const bool god = ProfileManager::GodModeOn();
  // Energy never goes below zero: a drag the energy does not cover does not begin.
  if (ability != Ability::grenade && !god && universe->energy < energy_) return;
  isDragging_ = true;
  pointer_ = event.position;
  if (LevelPlayManager* flow = LevelPlayManager::TryInstance()) flow->isAbility = true;
  if (AbilitiesManager* abilities = AbilitiesManager::TryInstance()) abilities->abilityIsDragging = true;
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
  PlaceMarker();
}

void ItemDragHandler::OnDrag(const host::PointerEventData& event) {
  if (isDragging_) pointer_ = event.position;
}

void ItemDragHandler::Update() {
  if (isDragging_) PlaceMarker();
}

void ItemDragHandler::PlaceMarker() {
  host::Camera* camera = host::Camera::main();
  host::GameObject* marker = Marker();
  if (camera == nullptr || marker == nullptr) return;
  host::RaycastHit hit;
  if (!host::Engine::Current().physics().Raycast(camera->ScreenPointToRay(pointer_), hit, host::Physics::kInfinity,
                                                 host::LayerMask(static_cast<uint32_t>(layerMask_)))) {
    return;
  }
  if (PlayerController* hero = PlayerController::TryInstance()) {
    host::Transform& t = hero->transform();
    const host::Vec3 at{hit.point.x, t.position().y, hit.point.z};
    if (!host::Vec3::Approximately(at, t.position())) t.LookAt(at);
  }
  const SpawnManager* spawner = SpawnManager::TryInstance();
  const UniverseManager* universe = UniverseManager::TryInstance();
  const host::Vec3 s = marker->transform().localScale();
  const host::Vec3 lo = spawner ? spawner->minPlacementPos : host::Vec3{-30.0f, 0.0f, -6.0f};
  const host::Vec3 hi = spawner ? spawner->maxPlacementPos : host::Vec3{3.0f, 0.0f, 6.0f};
  const float fenceX = universe && universe->fence ? universe->fence->transform().position().x : hi.x;
  // A marker bigger than the area sits at the area's middle rather than outside it.
  auto clamp = [](float v, float a, float b) { return a <= b ? std::clamp(v, a, b) : (a + b) * 0.5f; };
  const float z = clamp(hit.point.z, lo.z + s.y / 2.0f, hi.z - s.y / 2.0f);
  if (ability == Ability::ram) {
    if (auto* preview = marker->GetComponent<RamVisualization>()) preview->targetDirection = {hit.point.x, hit.point.y, z};
    return;
  }
  marker->transform().SetPosition({clamp(hit.point.x, lo.x + s.x / 2.0f, fenceX - s.x / 2.0f), 0.02f, z});
}

void ItemDragHandler::EndDragging() {
  isDragging_ = false;
  if (LevelPlayManager* flow = LevelPlayManager::TryInstance()) flow->isAbility = false;
  if (AbilitiesManager* abilities = AbilitiesManager::TryInstance()) abilities->abilityIsDragging = false;
  if (host::GameObject* marker = Marker()) marker->SetActive(false);
}

void ItemDragHandler::OnEndDrag(const host::PointerEventData& event) {
  if (!isDragging_) return;
  pointer_ = event.position;
  UniverseManager* universe = UniverseManager::TryInstance();
  host::EventSystem* events = host::EventSystem::TryCurrent();
  const bool overInterface = events != nullptr && events->Raycast(event.position) != nullptr;
  if (overInterface) {
    // Released back over the interface: the player changed his mind.
    if (paid_ && universe != nullptr) universe->energy += energy_;
    paid_ = false;
    EndDragging();
    RaiseBattleEvent(EnergyChanged{});
    RaiseBattleEvent(AbilitiesChanged{});
    return;
  }
  PlaceMarker();
  host::GameObject* marker = Marker();
  const host::Vec3 m = marker ? marker->transform().position() : host::Vec3{};
  host::Vec3 target{m.x, 0.15f, m.z};
  if (ability == Ability::ram && marker != nullptr) {
    if (auto* preview = marker->GetComponent<RamVisualization>()) target.z = preview->targetDirection.z;
  }
  EndDragging();
  if (ability == Ability::grenade && universe != nullptr && universe->grenadeStock > 0) universe->SpendGrenade();
  if (AbilitiesManager* abilities = AbilitiesManager::TryInstance()) abilities->StartAbility(ability, target);
  Cooldown();
  RaiseBattleEvent(AbilitiesChanged{});
}

}  // namespace vexa
