// The seventeen equipment and ability records, one per piece, created together when the game-data
// document is read and never replaced.
#pragma once

#include <memory>

#include "config/air_support_game_data.h"
#include "config/ammo_game_data.h"
#include "config/barrier_game_data.h"
#include "config/batteries_game_data.h"
#include "config/battering_ram_game_data.h"
#include "config/defence_game_data.h"
#include "config/emp_field_game_data.h"
#include "config/emp_grenades_game_data.h"
#include "config/explosion_grenades_game_data.h"
#include "config/generator_game_data.h"
#include "config/gun_game_data.h"
#include "config/mesh_glasses_game_data.h"
#include "config/mining_equipment_game_data.h"
#include "config/player_game_data.h"
#include "config/profile_upgrade_object_type.h"
#include "config/rifle_game_data.h"
#include "config/rocket_launcher_game_data.h"
#include "config/supporting_guns_game_data.h"

namespace vexa {

// Owns the records by value. Getters give const access to the concrete types, so callers can use
// formulas such as GunGameData::Damage that the base class does not offer, while
// ForUpgradeObjectType gives the base view when the kind is known only at run time.
class GameObjectsData {
 public:
  // Explicit, so a store is never silently converted into a fresh set of records.
  explicit GameObjectsData(const GameDataStore& store);

  // Refills the existing records instead of creating new ones; references from the getters remain
  // valid and show the new values afterwards.
  void Deserialize(const RecordReader& obj);
  // Writes each record under the key that Deserialize looks up.
  OrderedJson Serialize() const;

  // This getter and those below return references into this object, so none may be kept longer
  // than the object itself.
  const GunGameData& Gun() const { return gun_; }
  const RifleGameData& Rifle() const { return rifle_; }
  const RocketLauncherGameData& RocketLauncher() const { return rocketLauncher_; }
  const EMPGrenadesGameData& EMPGrenades() const { return empGrenades_; }
  const ExplosionGrenadesGameData& ExplosionGrenades() const { return explosionGrenades_; }
  const MeshGlassesGameData& MeshGlasses() const { return meshGlasses_; }
  const MiningEquipmentGameData& MiningEquipment() const { return miningEquipment_; }
  const GeneratorGameData& Generator() const { return generator_; }
  const BatteriesGameData& Batteries() const { return batteries_; }
  const DefenceGameData& Defence() const { return defence_; }
  const AmmoGameData& Ammo() const { return ammo_; }
  const BarrierGameData& Barrier() const { return barrier_; }
  const SupportingGunsGameData& SupportingGuns() const { return supportingGuns_; }
  const PlayerGameData& Player() const { return player_; }
  const AirSupportGameData& AirSupport() const { return airSupport_; }
  const BatteringRamGameData& BatteringRam() const { return batteringRam_; }
  const EMPFieldGameData& EMPField() const { return empField_; }

  // The record whose first stage locks an upgrade object of this type; nullptr for the count.
  const BaseGameObject* ForUpgradeObjectType(ProfileUpgradeObjectType type) const;

 private:
  // Declaration order is construction order, and destruction runs in reverse. A new record needs a
  // member here, an entry in the constructor's list, a getter, a key in both Deserialize and
  // Serialize and, if it can be upgraded, a case in ForUpgradeObjectType.
  GunGameData gun_;
  RifleGameData rifle_;
  RocketLauncherGameData rocketLauncher_;
  EMPGrenadesGameData empGrenades_;
  ExplosionGrenadesGameData explosionGrenades_;
  MeshGlassesGameData meshGlasses_;
  MiningEquipmentGameData miningEquipment_;
  GeneratorGameData generator_;
  BatteriesGameData batteries_;
  DefenceGameData defence_;
  AmmoGameData ammo_;
  BarrierGameData barrier_;
  SupportingGunsGameData supportingGuns_;
  PlayerGameData player_;
  AirSupportGameData airSupport_;
  BatteringRamGameData batteringRam_;
  EMPFieldGameData empField_;
};

}  // namespace vexa
