// The twelve enemy class records, by name and in EnemyClass order.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "config/base_rocket_enemy_game_data.h"
#include "config/enemy_class.h"
#include "config/enemy_type.h"

namespace vexa {

// Owns one record per enemy class and hands them out by class, by name or as a list. The records
// are made in the constructor and refilled in place by Deserialize, so references to them stay
// valid across loads.
class EnemiesData {
 public:
  // Follows the enum, while the key table below has a fixed size: a new class needs its key added
  // at the matching position, since the loops index both by class number.
  static constexpr int kClassCount = EnumMemberCount<EnemyClass>();
  // The document key of each class, in EnemyClass order.
  static constexpr std::array<std::string_view, 12> kRecordKeys = {
      "WeakWalker",       "MediumWalker",       "StrongWalker",       "WeakShooter",
      "MediumShooter",    "StrongShooter",      "WeakRifleShooter",   "MediumRifleShooter",
      "StrongRifleShooter", "WeakRocketShooter", "MediumRocketShooter", "StrongRocketShooter"};

  explicit EnemiesData(const GameDataStore& store);

  // Must run before AllEnemy() is used, as that list is empty until then. The named getters work
  // earlier but show default values.
  void Deserialize(const RecordReader& obj);
  OrderedJson Serialize() const;

  // The checked at() throws std::out_of_range for a number outside the enum; a negative one
  // becomes a huge index and is caught too.
  const BaseEnemyGameData& Get(EnemyClass c) const { return *records_.at(static_cast<std::size_t>(c)); }
  // Walkers fight at the barrier; every shooter from range.
  static EnemyType TypeOf(EnemyClass c) {
    // Depends on the walkers coming first in the enum: strongWalker is 2, so 0 to 2 are ground and
    // weakShooter, at 3, is ranged.
    return static_cast<int>(c) <= static_cast<int>(EnemyClass::strongWalker) ? EnemyType::ground : EnemyType::ranged;
  }

  // The return types of the walkers, shooters and rifle shooters are aliases of one class, so the
  // compiler won't notice a getter that asks for the wrong member.
  const WeakWalkerGameData& WeakWalker() const { return Get(EnemyClass::weakWalker); }
  const MediumWalkerGameData& MediumWalker() const { return Get(EnemyClass::mediumWalker); }
  const StrongWalkerGameData& StrongWalker() const { return Get(EnemyClass::strongWalker); }
  const WeakShooterGameData& WeakShooter() const { return Get(EnemyClass::weakShooter); }
  const MediumShooterGameData& MediumShooter() const { return Get(EnemyClass::mediumShooter); }
  const StrongShooterGameData& StrongShooter() const { return Get(EnemyClass::strongShooter); }
  const WeakRifleShooterGameData& WeakRifleShooter() const { return Get(EnemyClass::weakRifleShooter); }
  const MediumRifleShooterGameData& MediumRifleShooter() const { return Get(EnemyClass::mediumRifleShooter); }
  const StrongRifleShooterGameData& StrongRifleShooter() const { return Get(EnemyClass::strongRifleShooter); }
  // The rocket getters go through Rocket() because Get() returns the base type, which has no
  // damageRadius.
  const WeakRocketShooterGameData& WeakRocketShooter() const { return Rocket(EnemyClass::weakRocketShooter); }
  const MediumRocketShooterGameData& MediumRocketShooter() const { return Rocket(EnemyClass::mediumRocketShooter); }
  const StrongRocketShooterGameData& StrongRocketShooter() const { return Rocket(EnemyClass::strongRocketShooter); }

  // The twelve records in EnemyClass order.
  const std::vector<const BaseEnemyGameData*>& AllEnemy() const { return allEnemy_; }

 private:
  // The cast is unchecked, so c must be one of the three rocket classes, the ones the constructor
  // fills with rocket records.
  const BaseRocketEnemyGameData& Rocket(EnemyClass c) const {
    return static_cast<const BaseRocketEnemyGameData&>(Get(c));
  }

  // Held by pointer so that plain and rocket records fit in one array and virtual calls reach the
  // right Serialize and Deserialize.
  std::array<std::unique_ptr<BaseEnemyGameData>, kClassCount> records_;
  // Borrowed pointers into records_, rebuilt on each load.
  std::vector<const BaseEnemyGameData*> allEnemy_;
};

}  // namespace vexa
