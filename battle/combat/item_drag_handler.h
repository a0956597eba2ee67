// The drag of an ability button onto the field: while the finger moves a placement marker follows it
// on the ground, clamped to the placement area in front of the barrier; lifting the finger releases
// the ability at the marker. Energy abilities pay when the drag begins, and a drag never begins when
// the energy does not cover the cost. A drag released over the interface is cancelled: nothing is
// released, the energy is given back and no grenade is spent.
#pragma once

#include "battle/level/ability.h"
#include "host/behaviour.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/vec2.h"
#include "host/required.h"

namespace vexa {

class GrenadeController;
class LevelPlayManager;
class UniverseManager;
class AbilitiesManager;
class PlayerController;
class SpawnManager;

class ItemDragHandler : public host::Behaviour,
                        public host::BeginDragReceiver,
                        public host::DragReceiver,
                        public host::EndDragReceiver {
 public:
  Ability ability = Ability::ram;
  host::Ref<host::GameObject> objectVisualization;
  host::Ref<host::GameObject> empGrenadeVisualization;
  host::Ref<host::GameObject> empGrenadeImage;
  host::Ref<host::GameObject> explosionGrenadeImage;

  void Start() override;
  void Update() override;

  void OnBeginDrag(const host::PointerEventData& event) override;
  void OnDrag(const host::PointerEventData& event) override;
  void OnEndDrag(const host::PointerEventData& event) override;
  // Starts the button's cooldown and switches the drag off until it is over.
  void Cooldown();

  bool isDragging() const { return isDragging_; }
  // Set up (costs, marker size, the first cooldown) once its first frame came.
  bool started() const { return started_; }
  float energy() const { return energy_; }
  // The marker in use: the EMP grenade's own when that grenade is equipped.
  host::GameObject* Marker() const;

 private:
  bool EmpEquipped() const;
  GrenadeController* EquippedGrenade() const;
  host::Required<LevelPlayManager> flow_;
  host::Required<UniverseManager> universe_;
  host::Required<AbilitiesManager> abilities_;
  host::Required<PlayerController> hero_;
  host::Required<SpawnManager> spawner_;
  void PlaceMarker();
  void EndDragging();

  bool isDragging_ = false;
  bool started_ = false;
  float energy_ = 0.0f;
  int layerMask_ = 0;
  bool paid_ = false;
  host::Vec2 pointer_;
};

}  // namespace vexa
