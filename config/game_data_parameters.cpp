/*
 * Collects the derived values into label and value pairs, joins them into text and writes that as
 * a file. GameDataParameterLines asks each record of the loaded store in turn and gathers the
 * answers in a Lines object; GameDataParametersText and WriteGameDataParameters each build on the
 * step before. Nothing is cached here, so every call asks the store afresh, and an exception from
 * the store passes through all three.
 */
#include "config/game_data_parameters.h"

#include "host/files.h"

namespace vexa {

namespace {

// Keeps pairs in call order, which becomes the order of the file. The overload is picked by the
// type of the value, so whole numbers keep all their digits: 16777217 passed through float would
// print as 16777216. Another type, such as double, makes the call ambiguous and does not compile.
class Lines {
 public:
  void Add(std::string label, float value) { lines_.emplace_back(std::move(label), FloatText(value)); }
  void Add(std::string label, int value) { lines_.emplace_back(std::move(label), std::to_string(value)); }
  void Add(std::string label, uint64_t value) { lines_.emplace_back(std::move(label), std::to_string(value)); }
  // Moves the pairs out and leaves the collector empty, so it must be the last call.
  std::vector<std::pair<std::string, std::string>> Take() { return std::move(lines_); }

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

// Takes the base class, so the gun, rifle and rocket launcher share these three lines; what
// differs between them is added by the caller.
void AddWeapon(Lines& out, const std::string& name, const PlayerWeapon& w) {
  out.Add(name + " Reload Time", w.ReloadTime());
  out.Add(name + " Min Reload Hot Zone Location", w.MinReloadHotZoneLocation());
  out.Add(name + " Max Reload Hot Zone Location", w.MaxReloadHotZoneLocation());
}

// "WeakRifleShooter" -> "Weak Rifle Shooter".
std::string InWords(std::string_view camel) {
  std::string out;
  for (char c : camel) {
    // The empty check keeps a space from the front of the name. Each later capital gets one, so a
    // run of capitals is split: "EMPField" would become "E M P Field".
    if (c >= 'A' && c <= 'Z' && !out.empty()) out += ' ';
    out += c;
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GameDataParameterLines(const GameDataStore& store) {
  const GameObjectsData& g = store.gameObjects();
  Lines out;

  const GunGameData& gun = g.Gun();
  AddWeapon(out, "Gun", gun);
  out.Add("Gun Damage", gun.Damage());
  out.Add("Gun Clip Size", gun.ClipSize());
  out.Add("Gun Critical Damage Chance", gun.CriticalDamageChance());
  out.Add("Gun Damage Radius", gun.DamageRadius());

  const RifleGameData& rifle = g.Rifle();
  AddWeapon(out, "Rifle", rifle);
  out.Add("Rifle Damage", rifle.Damage());
  out.Add("Rifle Clip Size", rifle.ClipSize());
  out.Add("Rifle Critical Damage Chance", rifle.CriticalDamageChance());
  out.Add("Rifle Max Ammo Capacity", rifle.MaxAmmoCapacity());
  out.Add("Rifle Fire Rate", rifle.FireRate());
  out.Add("Rifle Damage Radius", rifle.DamageRadius());

  const RocketLauncherGameData& rocket = g.RocketLauncher();
  AddWeapon(out, "Rocket Launcher", rocket);
  out.Add("Rocket Launcher Damage", rocket.Damage());
  out.Add("Rocket Launcher Damage Radius", rocket.DamageRadius());
  out.Add("Rocket Launcher Critical Damage Chance", rocket.CriticalDamageChance());
  out.Add("Rocket Launcher Max Ammo Capacity", rocket.MaxAmmoCapacity());
  out.Add("Rocket Launcher Fire Rate", rocket.FireRate());
  out.Add("Rocket Launcher Clip Size", rocket.ClipSize());

  const EMPGrenadesGameData& emp = g.EMPGrenades();
  out.Add("EMP Grenades Usage Cooldown Time", emp.UsageCooldownTime());
  out.Add("EMP Grenades Stop Time", emp.StopTime());
  out.Add("EMP Grenades EMP Field Spread", emp.EMPFieldSpread());
  out.Add("EMP Grenades Max Stock", emp.MaxStock());

  const ExplosionGrenadesGameData& boom = g.ExplosionGrenades();
  out.Add("Explosion Grenades Usage Cooldown Time", boom.UsageCooldownTime());
  out.Add("Explosion Grenades Damage", boom.Damage());
  // A table radius of 4 with a selected range perk worth 0.25 prints 4 * (1 + 0.25) = 5;
  // unselected, the perk reads 0 and the line prints 4.
  out.Add("Explosion Grenades Damage Radius", boom.DamageRadius());
  out.Add("Explosion Grenades Max Stock", boom.MaxStock());

  const MeshGlassesGameData& mesh = g.MeshGlasses();
  out.Add("Mesh Glasses Charge Speed", mesh.ChargeSpeed());
  out.Add("Mesh Glasses Discharge Speed", mesh.DischargeSpeed());
  out.Add("Mesh Glasses Charge Capacity", mesh.ChargeCapacity());

  const GeneratorGameData& gen = g.Generator();
  out.Add("Generator Energy Recovery Speed", gen.EnergyRecoverySpeed());
  out.Add("Generator Energy Depletion Speed", gen.EnergyDepletionSpeed());
  out.Add("Generator Energy Capacity", gen.EnergyCapacity());

  const BatteriesGameData& batteries = g.Batteries();
  out.Add("Batteries Energy Capacity", batteries.EnergyCapacity());
  out.Add("Batteries Price", batteries.Price());

  const BarrierGameData& barrier = g.Barrier();
  out.Add("Barrier Defense", barrier.BarrierDefense());
  out.Add("Barrier Shock Guns Damage", barrier.ShockGunsDamage());
  out.Add("Barrier Shock Guns Energy Requirements", barrier.ShockGunsEnergyRequirements());
  out.Add("Barrier Shock Guns Attack Speed", barrier.ShockGunsAttackSpeed());

  const SupportingGunsGameData& drone = g.SupportingGuns();
  // The label prefix differs from the record's name here and for the player below, whose lines
  // start with Jack, so search the output by label.
  out.Add("Drone Max Ammo Capacity", drone.MaxAmmoCapacity());
  out.Add("Drone Damage", drone.Damage());
  out.Add("Drone Fire Rate", drone.FireRate());
  out.Add("Drone Coverage Area", drone.CoverageArea());

  const PlayerGameData& jack = g.Player();
  out.Add("Jack Critical Damage", jack.CriticalDamage());
  out.Add("Jack Experience Boost", jack.ExperienceBoost());
  out.Add("Jack Token Boost", jack.TokenBoost());
  out.Add("Jack Max Adrenalin Duration", jack.MaxAdrenalinDuration());
  out.Add("Jack Push Back Force Boost", jack.PushBackForceBoost());
  out.Add("Jack Max Courage", jack.MaxCourage());

  const AirSupportGameData& air = g.AirSupport();
  out.Add("Air Support Damage Area", air.DamageArea());
  out.Add("Air Support Damage", air.Damage());
  out.Add("Air Support Energy Consumption", air.EnergyConsumption());
  out.Add("Air Support Cooldown Rate", air.CooldownRate());

  const BatteringRamGameData& ram = g.BatteringRam();
  out.Add("Battering Ram Area Width", ram.AreaWidth());
  out.Add("Battering Ram Ram Distance", ram.RamDistance());
  out.Add("Battering Ram Energy Consumption", ram.EnergyConsumption());
  out.Add("Battering Ram Cooldown Rate", ram.CooldownRate());

  const EMPFieldGameData& field = g.EMPField();
  out.Add("EMP Field Area Radius", field.AreaRadius());
  out.Add("EMP Field Effect Duration", field.EffectDuration());
  out.Add("EMP Field Energy Consumption", field.EnergyConsumption());
  out.Add("EMP Field Cooldown Rate", field.CooldownRate());

  const EnemiesData& enemies = store.enemies();
  for (int i = 0; i < EnemiesData::kClassCount; ++i) {
    const BaseEnemyGameData& e = enemies.Get(static_cast<EnemyClass>(i));
    // kRecordKeys is indexed by class number, so its order must match EnemyClass or values appear
    // under another class's name.
    const std::string name = InWords(EnemiesData::kRecordKeys[static_cast<std::size_t>(i)]);
    out.Add(name + " Damage", e.Damage());
    out.Add(name + " Movement Speed", e.MovementSpeed());
    // Attack speed and range are plain fields, printed as stored, while the other five values go
    // through getters.
    out.Add(name + " Attack Speed", e.attackSpeed);
    out.Add(name + " Attack Range", e.attackRange);
    out.Add(name + " HP", e.HitPoints());
    out.Add(name + " Experience", e.Experience());
    out.Add(name + " Tokens", e.Tokens());
  }
  return out.Take();
}

std::string GameDataParametersText(const GameDataStore& store) {
  std::string text;
  // Nothing is quoted or escaped, so a label or value must not contain a comma or line break. A
  // clip size of 12 gives "Gun Clip Size,12", and the last line ends with a newline too.
  for (const auto& [label, value] : GameDataParameterLines(store)) text += label + "," + value + "\n";
  return text;
}

bool WriteGameDataParameters(const GameDataStore& store, const std::filesystem::path& folder, std::string* error) {
  // The text is built before the write starts, so a store that throws leaves the file untouched;
  // only a failed write is reported as false.
  return host::WriteFileAtomic(folder / kGameDataParametersFileName, GameDataParametersText(store), error);
}

}  // namespace vexa
