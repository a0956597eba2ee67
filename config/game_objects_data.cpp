/*
 * Reads and writes the equipment and ability records as one JSON object and finds the record that
 * belongs to an upgrade type. Deserialize hands each record the nested object stored under its
 * key, and Serialize writes the records back under the same keys. The two key lists are kept by
 * hand, so a renamed or added record has to be changed in both. ForUpgradeObjectType only returns
 * pointers to the members that those calls fill and read.
 */
#include "config/game_objects_data.h"

#include <utility>

namespace vexa {

// Every record receives the same store. Members are built in the order the header declares them,
// whatever order this list uses, so both are kept alike.
GameObjectsData::GameObjectsData(const GameDataStore& store)
    : gun_(store),
      rifle_(store),
      rocketLauncher_(store),
      empGrenades_(store),
      explosionGrenades_(store),
      meshGlasses_(store),
      miningEquipment_(store),
      generator_(store),
      batteries_(store),
      defence_(store),
      ammo_(store),
      barrier_(store),
      supportingGuns_(store),
      player_(store),
      airSupport_(store),
      batteringRam_(store),
      empField_(store) {}

void GameObjectsData::Deserialize(const RecordReader& obj) {
  // Base pointers let one loop read records of different concrete types. They point at members of
  // this object, so reading fills the records in place and addresses handed out earlier stay
  // valid.
  const std::pair<const char*, BaseGameObject*> records[] = {
      {"GunGameData", &gun_},
      {"RifleGameData", &rifle_},
      {"RocketLauncherGameData", &rocketLauncher_},
      {"EMPGrenadesGameData", &empGrenades_},
      {"ExplosionGrenadesGameData", &explosionGrenades_},
      {"MeshGlassesGameData", &meshGlasses_},
      {"MiningEquipmentGameData", &miningEquipment_},
      {"GeneratorGameData", &generator_},
      {"BatteriesGameData", &batteries_},
      {"DefenceGameData", &defence_},
      {"AmmoGameData", &ammo_},
      {"BarrierGameData", &barrier_},
      {"SupportingGunsGameData", &supportingGuns_},
      {"PlayerGameData", &player_},
      {"AirSupportGameData", &airSupport_},
      {"BatteringRamGameData", &batteringRam_},
      {"EMPFieldGameData", &empField_},
  };
  // Deserialize is virtual, so GunGameData also reads its damageRadius here. Records are read in
  // table order; if one throws, those before it already hold their new values.
  for (const auto& [key, record] : records) record->Deserialize(obj.Object(key));
}

OrderedJson GameObjectsData::Serialize() const {
  // An ordered object keeps insertion order, so the sequence of assignments below is the order of
  // the keys in the output. It matches the table in Deserialize.
  OrderedJson obj = OrderedJson::object();
  obj["GunGameData"] = gun_.Serialize();
  obj["RifleGameData"] = rifle_.Serialize();
  obj["RocketLauncherGameData"] = rocketLauncher_.Serialize();
  obj["EMPGrenadesGameData"] = empGrenades_.Serialize();
  obj["ExplosionGrenadesGameData"] = explosionGrenades_.Serialize();
  obj["MeshGlassesGameData"] = meshGlasses_.Serialize();
  obj["MiningEquipmentGameData"] = miningEquipment_.Serialize();
  obj["GeneratorGameData"] = generator_.Serialize();
  obj["BatteriesGameData"] = batteries_.Serialize();
  obj["DefenceGameData"] = defence_.Serialize();
  obj["AmmoGameData"] = ammo_.Serialize();
  obj["BarrierGameData"] = barrier_.Serialize();
  obj["SupportingGunsGameData"] = supportingGuns_.Serialize();
  obj["PlayerGameData"] = player_.Serialize();
  obj["AirSupportGameData"] = airSupport_.Serialize();
  obj["BatteringRamGameData"] = batteringRam_.Serialize();
  obj["EMPFieldGameData"] = empField_.Serialize();
  return obj;
}

// The switch has no default, which lets a compiler warn when a new enumerator is not handled. No
// type maps to barrier_, so that record is reachable only through Barrier().
const BaseGameObject* GameObjectsData::ForUpgradeObjectType(ProfileUpgradeObjectType type) const {
  switch (type) {
    case ProfileUpgradeObjectType::GunUpgradeObjectType: return &gun_;
    case ProfileUpgradeObjectType::RifleUpgradeObjectType: return &rifle_;
    case ProfileUpgradeObjectType::RocketUpgradeObjectType: return &rocketLauncher_;
    case ProfileUpgradeObjectType::ExplosionGrenadesUpgradeObjectType: return &explosionGrenades_;
    case ProfileUpgradeObjectType::EmpGrenadesUpgradeObjectType: return &empGrenades_;
    case ProfileUpgradeObjectType::MeshGlassesUpgradeObjectType: return &meshGlasses_;
    case ProfileUpgradeObjectType::MiningEquipmentUpgradeObjectType: return &miningEquipment_;
    case ProfileUpgradeObjectType::GeneratorUpgradeObjectType: return &generator_;
    case ProfileUpgradeObjectType::BatteriesUpgradeObjectType: return &batteries_;
    // The names differ here: the Jack type is answered with the player record.
    case ProfileUpgradeObjectType::JackUpgradeObjectType: return &player_;
    case ProfileUpgradeObjectType::DefenceUpgradeObjectType: return &defence_;
    case ProfileUpgradeObjectType::SupportingGunsUpgradeObjectType: return &supportingGuns_;
    case ProfileUpgradeObjectType::AmmoUpgradeObjectType: return &ammo_;
    case ProfileUpgradeObjectType::BatteringRamUpgradeObjectType: return &batteringRam_;
    case ProfileUpgradeObjectType::EmpFieldUpgradeObjectType: return &empField_;
    case ProfileUpgradeObjectType::AirSupportUpgradeObjectType: return &airSupport_;
    case ProfileUpgradeObjectType::ProfileUpgradeObjectTypeCount: break;
  }
  // Reached for the count enumerator and for an integer cast to a value outside the enum, so
  // callers need a null check before using the result.
  return nullptr;
}

}  // namespace vexa
