/*
 * Runs one stage's bookkeeping from its opening to its payout. Start resolves the managers it
 * leans on, derives the stage's limits from profile and catalogue, then announces the stage.
 * During play, damage goes through here to barrier, enemies and bosses, and reported deaths come
 * back to be counted and added to the stage totals. The enemy, boss and colour-group lists are the
 * shared state: area effects walk them and EnemyDeath shrinks them. GameOver runs once, and its
 * order matters: rewards are drawn, then paid, then reported to analytics and statistics, which
 * read the bonuses that paying computed.
 */
#include "battle/level/universe_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/barrier_sound_controller.h"
#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"
#include "battle/battle_events.h"
#include "battle/combat/adrenalin_manager.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/combat/shock_guns_manager.h"
#include "battle/combat/weapon_controller.h"
#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "config/enum_names.h"
#include "config/game_data.h"
#include "fx/camera_controller.h"
#include "fx/fence_shake_controller.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/media_system.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"
#include "services/analytics.h"

namespace vexa {

namespace {

const GameObjectsData& Objects() { return GameData::Instance().gameObjects(); }

// An unset reference is passed over, so the stage's optional objects need no check at the call.
void SetShown(const host::Ref<host::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// EnemyDeath disables the collider of a dead enemy, so this keeps area effects off bodies still in
// a list. An object with no box collider at all counts as hittable.
bool ColliderDisabled(const host::GameObject& object) {
  const auto* collider = object.GetComponent<host::BoxCollider>();
  return collider != nullptr && !collider->enabled();
}

// Every bool and trigger of the object's animation goes false; the walk speed stays.
void ClearAnimation(host::GameObject& object) {
  if (auto* animator = object.GetComponentInChildren<host::Animator>(true)) animator->ResetParametersExcept({"WalkSpeed"});
}

}  // namespace

// The kill remark, the perk shuffle and the perk draws all take their numbers from this forked
// generator.
void UniverseManager::Awake() { rng_ = host::Engine::Current().random().Fork(); }

// StageStarted goes out last, so its listeners find barrier, colour groups and energy already set.
// The references are resolved first because the battle methods use them without a check.
void UniverseManager::Start() {
  flow_.Resolve(*this);
  hero_.Resolve(*this);
  adrenalin_.Resolve(*this);
  mesh_.Resolve(*this);
  sound_.Resolve(*this);
  InitFromStartConditions();
  if (host::Camera* camera = MainCamera()) mainCameraController = camera->gameObject().GetComponent<CameraController>();
  const GeneratorGameData& generatorRecord = Objects().Generator();
  maxEnergy = energy = generatorRecord.EnergyCapacity();
  energyRecoverySpeed = generatorRecord.EnergyRecoverySpeed();
  RaiseBattleEvent(StageStarted{});
}

host::Camera* UniverseManager::MainCamera() { return host::Camera::main(); }

// Falls back to white when the scene holds too few colours, and logs that only once however many
// are missing.
host::Color UniverseManager::ColorAt(size_t index) {
  if (index < colors.size()) return colors[index];
  if (!colorFaultLogged_) {
    colorFaultLogged_ = true;
    host::LogError("UniverseManager: the scene gives " + std::to_string(colors.size()) +
                   " mesh colours, fewer than the stage needs; the missing ones are white");
  }
  return host::Color::white();
}

void UniverseManager::InitFromStartConditions() {
  ProfileManager& profileManager = ProfileManager::Instance();
  Profile& profile = profileManager.Profile();
  currentStage = profile.playerStage;

  // The mesh network widens with the stage.
  maxColors = 2;
  // The thresholds must stay in rising order, since each later match overwrites the one before:
  // stage 120 passes 25, 50 and 100 and ends with 5 colours.
  if (currentStage >= 25) maxColors = 3;
  if (currentStage >= 50) maxColors = 4;
  if (currentStage >= 100) maxColors = 5;
  if (currentStage >= 200) maxColors = 6;
  if (currentStage >= 350) maxColors = 7;
  colorsUnits.clear();
  // One empty group per colour; ColorGroupOf later finds a group by comparing the enemy's colour
  // with the one stored here.
  for (int i = 0; i < maxColors; ++i) colorsUnits.push_back({ColorAt(static_cast<size_t>(i)), {}});

  const GameDataStore& store = GameData::Instance();
  const PlayerGameData& player = Objects().Player();
  // The player's own boost and the perk boost multiply: 0.25 and 0.5 give 1.25 * 1.5 = 1.875. The
  // value is fixed here for the whole stage, so the perk reset in GameOver doesn't lower the
  // payout.
  experienceMultiplier =
      (1.0f + player.ExperienceBoost()) * (1.0f + store.perks().GetPerkValueByKey(ProfilePerkKeys::EarnedExperienceBoostPerkKey));
  tokensMultiplier =
      (1.0f + player.TokenBoost()) * (1.0f + store.perks().GetPerkValueByKey(ProfilePerkKeys::EarnedTokensBoostPerkKey));

  // Booked as lost now, so that a stage abandoned by closing the game counts as lost; a win cancels it.
  StatisticsManager& statistics = StatisticsManager::Instance();
  statistics.currentStatistics.leaderbordStats.generalLeaderbordStats.stagesLost = 1;
  statistics.currentStatistics.generalStats.generalGeneralStats.courageSpent = 1;
  statistics.SaveCurrentStatistics();

  // The barrier starts full; BarrierHealthChanged later reports fenceHP as a share of this
  // maximum.
  fenceHP = maxFenceHP = Objects().Barrier().BarrierDefense();

  const bool generatorOn = currentStage >= Objects().Generator().availableFromStage;
  SetShown(generator, generatorOn);
  SetShown(energyWires, generatorOn);
  const bool shockGunsOn = currentStage >= Objects().Barrier().availableFromStage;
  for (const auto& gun : shockGuns) SetShown(gun, shockGunsOn);
  if (fence) {
    if (auto* guns = fence->GetComponent<ShockGunsManager>()) guns->SetEnabled(shockGunsOn);
  }
  SetShown(shockGunsWires, shockGunsOn);
  SetShown(fenceEffect, shockGunsOn);
  SetShown(drone, currentStage >= Objects().SupportingGuns().availableFromStage);

  // A fifth of the full barrier: with 500 points the threshold is 100.
  adrenalineActivationThreshold = 0.2f * maxFenceHP;
  adrenalineTime = (player.MaxAdrenalinDuration() + 1.0f) * 10.0f;

  grenadeType = profile.equippedGrenadeType;
  // Each type other than EMPGrenade takes its stock from the explosion grenades.
  grenadeStock = grenadeType == GrenadeType::EMPGrenade ? profile.empGrenadeQuantity : profile.explosionGrenadeQuantity;
  RaiseBattleEvent(GrenadeCountChanged{});
}

// Returns null for none and also for a class whose template is unset in the scene, so callers must
// check the result.
const host::ObjectTemplate* UniverseManager::GetWeaponTemplateByClass(WeaponClass weapon) const {
  switch (weapon) {
    case WeaponClass::gun: return gunTemplate ? &gunTemplate : nullptr;
    case WeaponClass::rifle: return rifleTemplate ? &rifleTemplate : nullptr;
    case WeaponClass::rocket: return rocketTemplate ? &rocketTemplate : nullptr;
    case WeaponClass::none: break;
  }
  return nullptr;
}

// God mode returns before anything changes, so neither the profile's stock nor the stage's copy
// drops and no event is raised. Otherwise both are lowered together, the copy never below zero.
void UniverseManager::SpendGrenade() {
  if (ProfileManager::Instance().godMode) return;
  PlayerManager::Instance().SpendEquippedGrenade();
  grenadeStock = std::max(0, grenadeStock - 1);
  RaiseBattleEvent(GrenadeCountChanged{});
}

// --- Damage ---

void UniverseManager::DealDamage(float dmg, host::Vec3 dmgPos) {
  // A rocket that lands in the frame the stage ends must not end it a second time.
  if (gameOver_) return;
  // Only the damage is dropped in god mode; the shake and the health event below still happen.
  if (ProfileManager::Instance().godMode) dmg = 0.0f;
  fenceHP -= dmg;
  // Counts the whole hit, even the part beyond what the barrier had left: a hit of 25 on 10 points
  // adds 25 here while fenceHP stops at 0.
  statsBarrierDamageSustained += dmg;
  if (fence) {
    if (auto* shake = fence->GetComponent<FenceShakeController>()) shake->DamageBarrier(dmgPos);
  }
  if (fenceHP < 0.0f) fenceHP = 0.0f;
  // Sent before GameOver, so listeners see the empty barrier before the stage ends. The check on
  // maxFenceHP avoids dividing by zero.
  RaiseBattleEvent(BarrierHealthChanged{maxFenceHP > 0.0f ? fenceHP / maxFenceHP : 0.0f});
  if (fenceHP <= 0.0f) GameOver(LevelResult::failed);
}

// An object with neither controller is ignored. The damage type reaches enemies only; a boss is
// given just the amount.
void UniverseManager::DamageEnemy(host::GameObject& obj, float damage, PlayerDamageType damageType) {
  if (auto* enemy = obj.GetComponent<EnemyController>()) {
    enemy->GetDamage(damage, damageType);
  } else if (auto* boss = obj.GetComponent<BossController>()) {
    boss->GetDamage(damage);
  }
}

// Strength falls in a straight line from full at the centre to 60% at the rim. With radius 5 and
// damage 100, a target 2.5 away takes 100 * (1 - 0.4 * 0.5) = 80, one at exactly 5 takes 60, and
// one further out takes nothing. Enemies and bosses are treated alike.
void UniverseManager::SplashDamageForEnemy(float radius, float damage, PlayerDamageType dmgType, host::Vec3 centre,
                                           bool crit) {
  auto apply = [&](std::vector<host::Ref<host::GameObject>>& list) {
    // The list can shrink under a hit (a death books itself the next frame, but stay safe): count it
    // again before each step.
    for (size_t i = 0; i < list.size(); ++i) {
      host::GameObject* obj = list[i].get();
      if (obj == nullptr || ColliderDisabled(*obj)) continue;
      const float distance = host::Vec3::Distance(obj->transform().position(), centre);
      if (distance > radius) continue;
      // A zero radius hits only what stands at the centre, at full strength.
      const float falloff = radius > 0.0f ? 1.0f - 0.4f * distance / radius : 1.0f;
      DamageEnemy(*obj, damage * falloff, dmgType);
      if (crit) {
        if (auto* shared = obj->GetComponent<EnemyObjectController>(); shared && shared->criticalDamageEffect) {
          shared->criticalDamageEffect->Play();
        }
      }
    }
  };
  apply(enemiesObject);
  apply(bossObjects);
}

// Unlike splash damage, the hit doesn't fade with distance: it is a share of the target's own
// maxHp, the same anywhere within the radius.
void UniverseManager::FreezeEnemies(float radius, float damageRatio, PlayerDamageType dmgType, host::Vec3 centre,
                                    float stopTime) {
  float damage = 0.0f;
  auto apply = [&](std::vector<host::Ref<host::GameObject>>& list) {
    // Walks a copy, so a target that leaves the real list while being frozen can't upset the loop.
    const std::vector<host::Ref<host::GameObject>> snapshot = list;
    for (const auto& ref : snapshot) {
      host::GameObject* obj = ref.get();
      if (obj == nullptr || ColliderDisabled(*obj)) continue;
      if (host::Vec3::Distance(obj->transform().position(), centre) > radius) continue;
      // A dying boss keeps its collider through its death sequence; an EMP leaves it alone.
      if (auto* shared = obj->GetComponent<EnemyObjectController>(); shared && shared->IgnoresEffects()) continue;
      // Must come before the disable flag is set below, because the reset would clear that flag
      // again.
      ClearAnimation(*obj);
      EnemyObjectController* target = nullptr;
      if (auto* enemy = obj->GetComponent<EnemyController>()) {
        if (auto* animator = enemy->animator()) animator->SetBool(disableBoolAnimHash, true);
        damage = enemy->maxHp * damageRatio;
        target = enemy;
      } else if (auto* boss = obj->GetComponent<BossController>()) {
        // Bosses take half the share: with a ratio of 0.2, a boss of 1000 maxHp takes 100 where an
        // enemy of the same maxHp would take 200.
        damage = boss->maxHp * damageRatio * 0.5f;
        target = boss;
      }
      if (target != nullptr) target->Frozen(stopTime, damage, dmgType);
    }
  };
  apply(enemiesObject);
  apply(bossObjects);
}

// --- Deaths and rewards ---

UniverseManager::ColorGroup* UniverseManager::ColorGroupOf(host::Color color) {
  for (auto& group : colorsUnits) {
    if (group.color == color) return &group;
  }
  return nullptr;
}

namespace {
void RemoveObject(std::vector<host::Ref<host::GameObject>>& list, const host::GameObject& object) {
  // Compares the raw pointer only for identity, and sweeps out references that are no longer valid
  // in the same pass.
  std::erase_if(list, [&](const host::Ref<host::GameObject>& r) { return r.unsafePointer() == &object || !r; });
}
}  // namespace

// Counts kills towards the hero's multi-kill remark; drones, shock guns and untyped damage don't
// count. At five the tally returns to zero whether or not the remark is spoken.
void UniverseManager::DeathsCount(EnemyController& ec, PlayerDamageType dmgType) {
  if (dmgType == PlayerDamageType::drone || dmgType == PlayerDamageType::shockGun || dmgType == PlayerDamageType::none) {
    return;
  }
  LevelPlayManager* flow = &*flow_;
  if (ec.hp <= 0.0f) flow->deathsCount += 1;
  if (flow->deathsCount >= 5) {
    // Lets the remark through while fewer than two have been played, and then on about half of the
    // occasions. The limit is tested first, so no random number is drawn once it is reached.
    if (flow->weaponMassKillsSoundsPlayed <= 1 && rng_.Range(0, 100) >= 50) {
      flow->weaponMassKillsSoundsPlayed += 1;
      HeroSpeech::Say(Remark::Kill5EnemiesSingleShot);
    }
    flow->deathsCount = 0;
  }
}

void UniverseManager::EnemyDeath(EnemyController& enemy, PlayerDamageType damageType) {
  // One death per life: a second report in the same life (an EMP kill during a freeze) pays nothing.
  if (enemy.deathBooked) return;
  enemy.deathBooked = true;
  host::GameObject& object = enemy.gameObject();
  flow_->RemoveAttacker(object);
  // The dying enemy leaves both lists before the chain below runs, so it isn't killed or counted a
  // second time there.
  RemoveObject(enemiesObject, object);
  ColorGroup* group = ColorGroupOf(enemy.colorMesh);
  if (group != nullptr) RemoveObject(group->units, object);

  statsTotalEnemiesKills += 1;
  RegisterAdditionalDeathStats(damageType, enemy.eClass);

  // While mesh mode is on, a kill by the player's own damage takes the rest of its colour group
  // along.
  if (group != nullptr && PlayerOwnDamage(damageType) && mesh_->currentState == MeshModeState::on) {
    int killed = 0;
    for (const auto& ref : group->units) {
      if (!ref) continue;
      auto* other = ref->GetComponent<EnemyController>();
      if (other == nullptr || other->hp <= 0.0f) continue;
      statsMeshNetworkKills += 1;
      // Only marks the linked enemy as dead and doesn't call EnemyDeath, which would remove
      // entries from the very list being walked. The none type matches no case in
      // RegisterAdditionalDeathStats, so no weapon or ability would be credited for it.
      other->hp = 0.0f;
      other->enemyDamageType = PlayerDamageType::none;
      killed += 1;
    }
    // The enemy that set off the chain isn't in this number, so the remark needs five linked
    // enemies besides it.
    if (killed > 4) {
      HeroSpeech::Say(Remark::MeshMode5Kills);
    }
  }

  SetShown(enemy.indicator, false);
  // From here on the area effects pass the body over, as ColliderDisabled reports it.
  if (auto* collider = enemy.boxCollider()) collider->SetEnabled(false);
  AddPrize(enemy);
  enemy.Die(damageType);
}

void UniverseManager::RegisterAdditionalDeathStats(PlayerDamageType dmgType, EnemyClass enemyType) {
  // Relies on the numeric order of EnemyClass: values 0 to 2 count as ground enemies and the rest
  // as ranged. Reordering that enum would shift the statistics.
  if (static_cast<int>(enemyType) < 3) {
    statsGroundEnemiesKills += 1;
  } else {
    statsRangedEnemiesKills += 1;
  }
  switch (dmgType) {
    case PlayerDamageType::abilitygrenade: statsExplosionGrenadesKills += 1; break;
    case PlayerDamageType::abilityairsupport: statsAirSupportKills += 1; break;
    case PlayerDamageType::drone: statsDroneKills += 1; break;
    case PlayerDamageType::weapon: {
      // The kill goes to the weapon in the hero's hands when the death is booked; with none there,
      // only the ground or ranged count rises.
      WeaponController* weapon = hero_->currentWeapon.get();
      if (weapon == nullptr) break;
      switch (weapon->weaponClass) {
        case WeaponClass::gun: statsGunKills += 1; break;
        case WeaponClass::rifle: statsRifleKills += 1; break;
        case WeaponClass::rocket: statsRocketKills += 1; break;
        case WeaponClass::none: break;
      }
      break;
    }
    default: break;
  }
}

// The stage totals grow here at once, whether or not the pick-up templates are set. They reach the
// profile only through AddPayouts at the end of the stage.
void UniverseManager::AddPrize(EnemyObjectController& obj) {
  const host::Vec3 at = obj.transform().position();
  if (expSphere) host::GameObject::Instantiate(expSphere, at, host::Quaternion::identity());
  if (coin) host::GameObject::Instantiate(coin, at, host::Quaternion::identity());
  levelExperience += obj.experience;
  levelCoins += obj.coins;
  RaiseBattleEvent(ResourcesChanged{});
}

// Keeps no booked flag as EnemyDeath does, so each call pays the prize and a boss must be reported
// once. The death sequence runs as a routine over later frames.
void UniverseManager::BossDeath(EnemyObjectController& boss) {
  AddPrize(boss);
  if (auto* controller = dynamic_cast<BossController*>(&boss)) {
    controller->DeathBoss();
    StartRoutine(controller->BossDeathSequence());
  }
}

// --- Energy ---

void UniverseManager::RecoverEnergy() {
  energy += energyRecoverySpeed;
  RaiseBattleEvent(EnergyChanged{});
}

// Returns false, with nothing spent, when the player has no batteries. That early return also
// keeps the unsigned count from wrapping in the subtraction below.
bool UniverseManager::AddEnergy() {
  PlayerManager& economy = PlayerManager::Instance();
  const uint64_t batteries = economy.PlayerBatteries();
  if (batteries == 0) return false;
  // Sent before the change: the battery count is already lowered by the one about to go, while the
  // energy is the level before the refill.
  Analytics::Send("battery_usage", {{"total_batteries", static_cast<int64_t>(batteries - 1)}, {"remaining_energy", static_cast<double>(energy)}});
  // Any surplus is lost: 80 plus a battery of 50 with a maximum of 100 gives 100.
  energy = std::min(energy + Objects().Batteries().EnergyCapacity(), maxEnergy);
  economy.SpendBatteries(1);
  RaiseBattleEvent(ResourcesChanged{});
  statsBatteriesUsed += 1;
  return true;
}

// --- Pause and end ---

void UniverseManager::SetEnemyAnimationPaused(bool paused) {
  auto apply = [paused](const std::vector<host::Ref<host::GameObject>>& list) {
    for (const auto& ref : list) {
      if (!ref) continue;
      if (auto* animator = ref->GetComponentInChildren<host::Animator>(true)) animator->SetPaused(paused);
    }
  };
  apply(enemiesObject);
  apply(bossObjects);
}

// Pauses nest. Only the outermost call remembers the play state, since an inner one would store
// noupdate and the game could never resume from it. After the end of the stage a pause is ignored,
// which keeps the gameover state in place.
void UniverseManager::Pause() {
  if (gameOver_) return;
  if (pauseDepth_++ == 0) stateBeforePause_ = static_cast<int>(flow_->currentState);
  flow_->currentState = LevelPlayState::noupdate;
  host::Engine::Current().tweens().PauseAll();
  host::MediaSystem::Current().PauseAnimators();
  hero_->Pause();
  SetEnemyAnimationPaused(true);
}

// Only the call that brings the depth back to zero resumes: after two pauses the first UnPause
// just lowers the count to 1. A call without a matching pause does nothing. The steps undo those
// of Pause in reverse order.
void UniverseManager::UnPause() {
  if (gameOver_ || pauseDepth_ == 0) return;
  if (--pauseDepth_ > 0) return;
  flow_->currentState = static_cast<LevelPlayState>(stateBeforePause_);
  SetEnemyAnimationPaused(false);
  hero_->UnPause();
  host::MediaSystem::Current().PlayAnimators();
  host::Engine::Current().tweens().PlayAll();
}

// Fisher-Yates shuffle: each round draws one of the first n items and swaps it to the end of that
// stretch, which then shrinks by one. The upper bound of Range must be exclusive, as k is used as
// an index. Lists of none or one are left as they are.
template <class T>
void UniverseManager::Shuffle(std::vector<T>& items, host::Random& random) {
  size_t n = items.size();
  while (n > 1) {
    const size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
    n -= 1;
    std::swap(items[k], items[n]);
  }
}

void UniverseManager::GameOver(LevelResult result) {
  if (gameOver_) return;
  // Set before anything else, so that damage, pauses or a second GameOver arriving through the
  // calls below return at once.
  gameOver_ = true;
  LevelPlayManager* flow = &*flow_;
  flow->levelResult = result;

  host::Engine::Current().tweens().KillAll();
  SetEnemyAnimationPaused(true);
  PlayerManager& economy = PlayerManager::Instance();
  // Has to stay ahead of AddPayouts, which hands out the perks won in this stage.
  economy.ResetPerks();
  RaiseBattleEvent(StageEnded{result});
  hero_->GameOver();
  adrenalin_->DisableAdrenalin();
  flow->currentState = LevelPlayState::gameover;
  sound_->musicController().OnGameExit(false);
  sound_->Stop(SoundCategory::Player);
  sound_->Stop(SoundCategory::Adrenaline);

  if (result == LevelResult::failed) {
    RaiseBattleEvent(BannerRaised{LevelText::levelFailed});
    // The routine is started only while this object is active in the scene; the rest of the ending
    // doesn't depend on it.
    if (gameObject().activeInHierarchy()) StartRoutine(GameOverSounds());
  } else {
    levelBatteries = 1;
    if (currentStage % 5 == 0) {
      // Every fifth stage pays more, in whole-number division: stage 5 gives 5 / 20 + 4 = 4
      // batteries, stage 40 gives 6. Other won stages give 1.
      levelBatteries = currentStage / 20 + 4;
      std::vector<const BasePerkGameData*> available = GameData::Instance().perks().GetAvailablePerks();
      // The loop below stops at three perks, so without the shuffle the front of the list would be
      // favoured.
      Shuffle(available, rng_);
      levelPerks.clear();
      for (const BasePerkGameData* perk : available) {
        // Each perk passes its own draw, and a higher bonusProbability passes more often. Fewer
        // than three may be won, or none.
        if (perk->bonusProbability >= static_cast<float>(rng_.Range(0, 100))) levelPerks.push_back(perk);
        if (levelPerks.size() == 3) break;
      }
    }
    RaiseBattleEvent(BannerRaised{LevelText::levelComplete});
    economy.IncreaseCourages();
    ProfileManager& profiles = ProfileManager::Instance();
    // Only the profile moves on; currentStage keeps the number of the stage just finished, which
    // the outcome below reports.
    profiles.Profile().playerStage += 1;
    profiles.SaveProfile();
  }
  // This order is needed: AddPayouts computes bonusExperience and bonusCoins, and the two calls
  // after it and the outcome read them.
  AddPayouts();
  SendAnalytics(result);
  SaveStatistics(result);
  StageOutcome outcome{result, currentStage, levelExperience, bonusExperience, levelCoins, bonusCoins, levelBatteries, {}};
  for (const BasePerkGameData* perk : levelPerks) outcome.perkSprites.push_back(perk ? perk->spritePath() : "");
  RaiseBattleEvent(std::move(outcome));
}

// The hero's death line follows two seconds after the barrier's fall, so the two sounds don't
// start together.
host::Routine UniverseManager::GameOverSounds() {
  sound_->barrierSoundController().BarrierFall();
  co_await host::Wait(2.0f);
  SpeechSoundController& speech = sound_->speechSoundController();
  speech.PlaySFX(speech.deathAudioClips, false);
}

void UniverseManager::AddPayouts() {
  PlayerManager& economy = PlayerManager::Instance();
  for (const BasePerkGameData* perk : levelPerks) economy.AddPerkByKey(perk->perkKey, 1);
  if (experienceMultiplier > 1.0f) {
    // The bonus is the part above 1, rounded down but at least 1: a multiplier of 1.875 on 100
    // experience gives 87, and on 1 experience gives 1 instead of 0. With no boost the bonus isn't
    // touched.
    bonusExperience = std::max(1, static_cast<int>((experienceMultiplier - 1.0f) * static_cast<float>(levelExperience)));
  }
  if (tokensMultiplier > 1.0f) {
    bonusCoins = std::max(1, static_cast<int>((tokensMultiplier - 1.0f) * static_cast<float>(levelCoins)));
  }
  // The floor at zero comes before the cast, since a negative sum would turn into a huge unsigned
  // amount.
  economy.AddExperience(static_cast<uint64_t>(std::max(0, levelExperience + bonusExperience)));
  economy.AddTokens(static_cast<uint64_t>(std::max(0, levelCoins + bonusCoins)));
  economy.AddBatteries(static_cast<uint64_t>(std::max(0, levelBatteries)));
}

void UniverseManager::SendAnalytics(LevelResult result) {
  // Widening the first operand to 64 bits makes the additions below run in 64 bits too, so they
  // can't overflow an int.
  AnalyticsValues values{{"result", std::string(EnumName(result))},
                         {"exp", int64_t{levelExperience} + bonusExperience},
                         {"tokens", int64_t{levelCoins} + bonusCoins},
                         {"batteries", int64_t{levelBatteries}}};
  // All three perk keys are sent each time, numbered from 1, with NA in the places left empty.
  for (size_t i = 0; i < 3; ++i) {
    values["perk_" + std::to_string(i + 1)] =
        i < levelPerks.size() ? std::string(EnumName(levelPerks[i]->perkKey)) : std::string("NA");
  }
  Analytics::Send("level_finish", values);
}

void UniverseManager::SaveStatistics(LevelResult result) {
  StatisticsManager& statistics = StatisticsManager::Instance();
  Statistics& s = statistics.currentStatistics;
  auto& general = s.generalStats.generalGeneralStats;
  auto& board = s.leaderbordStats.generalLeaderbordStats;
  auto& weapons = s.leaderbordStats.weaponsLeaderbordStats;
  auto& enemies = s.leaderbordStats.enemiesLeaderbordStats;
  auto& abilities = s.leaderbordStats.abilitesLeaderbordStats;
  const bool won = result == LevelResult::complete;

  general.totalTokensEarned += static_cast<uint64_t>(std::max(0, levelCoins + bonusCoins));
  // The stage was booked as one loss at its start. A win enters -1 against that, while a failure
  // enters 0 because the loss already stands; the courage below works the same way.
  board.stagesLost = won ? -1 : 0;
  general.courageSpent = won ? -1 : 0;
  board.experienceEarned += static_cast<uint64_t>(std::max(0, levelExperience + bonusExperience));
  general.batteriesUsed = static_cast<uint64_t>(statsBatteriesUsed);
  general.meshNetworkPowerOnTime = statsMeshNetworkPowerOnTime;
  // The running total is a float, and converting one beyond the int32 range is undefined, so it is
  // capped at 2 billion, just under the limit of 2147483647.
  board.barrierDamageSustained = static_cast<int32_t>(std::min(statsBarrierDamageSustained, 2.0e9f));
  weapons.gunKills = statsGunKills;
  weapons.gunBulletsShot = statsGunBulletsShot;
  weapons.rifleKills = statsRifleKills;
  weapons.rifleBulletsShot = statsRifleBulletsShot;
  weapons.rocketKills = statsRocketKills;
  weapons.rocketMissilesShot = statsRocketMissilesShot;
  weapons.machineGunsKills = statsDroneKills;
  weapons.explosionGrenadesKills = statsExplosionGrenadesKills;
  weapons.EMPGrenadesHits = statsEMPGrenadesHits;
  enemies.groundEnemiesKills = statsGroundEnemiesKills;
  enemies.rangedEnemiesKills = statsRangedEnemiesKills;
  enemies.totalEnemiesKills = statsTotalEnemiesKills;
  enemies.criticalHits = statsCriticalHits;
  enemies.meshNetworkKills = statsMeshNetworkKills;
  abilities.heavenlyStrikeUses = statsAirSupportUses;
  abilities.heavenlyStrikeKills = statsAirSupportKills;
  abilities.EMPFieldHits = statsEMPFieldHits;
  abilities.EMPFieldUses = statsEMPFieldUses;
  abilities.pushBackHits = statBatteringRamHits;
  abilities.pushBackUses = statsBatteringRamUses;
  // Saved locally first and sent afterwards, once all the fields above are filled in.
  statistics.SaveCurrentStatistics();
  statistics.SendStatistics();
}

}  // namespace vexa
