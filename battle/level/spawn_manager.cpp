/*
 * Plans a stage's enemies up front and releases them in waves, followed on every fifth stage by
 * bosses and their escort. Start has MakePlan turn the stage number into class counts, wave sizes
 * and the order of entries; Update then walks that plan, moving between idle and spawningWave.
 * Enemies are taken from a pool or built, placed on a slanted spawn line and added to the
 * universe's list, which also decides when the next wave may come early. The state ends at
 * spawningComplete, which the win check waits for, so each path through a stage has to reach it.
 */
#include "battle/level/spawn_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/combat/mesh_mode_manager.h"
#include "battle/combat/player_controller.h"
#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_controller.h"
#include "battle/level/hero_speech.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/enemy_data_manager.h"
#include "config/game_data.h"
#include "host/animator.h"
#include "host/box_collider.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/mesh_renderer.h"

namespace vexa {

namespace {

// Row = enemy class, column = the stage's place in its block of five.
constexpr int kEnemiesProbability[SpawnManager::kClassCount][5] = {
    {100, 90, 85, 80, 75}, {80, 80, 75, 75, 70}, {50, 55, 58, 62, 64}, {60, 60, 60, 60, 50},
    {50, 50, 55, 55, 60},  {40, 40, 43, 45, 50}, {40, 42, 40, 46, 50}, {35, 37, 45, 40, 40},
    {30, 45, 50, 45, 40},  {30, 35, 35, 40, 40}, {20, 25, 30, 35, 40}, {10, 15, 20, 25, 30},
};

// Indexed by layer minus one: layer 3 gives 0.7 and layer 5 gives 1.0. LayerWalkFactor answers 1
// for a layer outside 1 to 10.
constexpr float kLayerWalkFactors[] = {0.7f, 0.9f, 0.7f, 0.9f, 1.0f, 0.7f, 0.9f, 1.0f, 0.7f, 0.9f};

}  // namespace

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The wave sizes in MakePlan depend
// on this rule.
int SpawnManager::RoundHalfAway(float value) { return static_cast<int>(std::round(value)); }

float SpawnManager::LayerWalkFactor(int layer) {
  return layer >= 1 && layer <= 10 ? kLayerWalkFactors[layer - 1] : 1.0f;
}

WeaponClass SpawnManager::GenerateEnemyWeapon(EnemyClass eClass) {
  switch (eClass) {
    case EnemyClass::weakShooter:
    case EnemyClass::mediumShooter:
    case EnemyClass::strongShooter: return WeaponClass::gun;
    case EnemyClass::weakRifleShooter:
    case EnemyClass::mediumRifleShooter:
    case EnemyClass::strongRifleShooter: return WeaponClass::rifle;
    case EnemyClass::weakRocketShooter:
    case EnemyClass::mediumRocketShooter:
    case EnemyClass::strongRocketShooter: return WeaponClass::rocket;
    default: return WeaponClass::none;
  }
}

// Takes one entry from the class with the most left; a tie goes to the lower index. Counts of 3
// and 2 are drawn as 0, 0, 1, 0, 1. Once nothing is left, class 0 is drawn again and again and its
// count goes below zero, so a caller can draw more than was planned.
EnemyClass SpawnManager::DrawClass(std::array<int, kClassCount>& counts) {
  int best = 0;
  for (int k = 1; k < kClassCount; ++k) {
    if (counts[static_cast<size_t>(k)] > counts[static_cast<size_t>(best)]) best = k;
  }
  if (counts[static_cast<size_t>(best)] <= 0) best = 0;
  counts[static_cast<size_t>(best)] -= 1;
  return static_cast<EnemyClass>(best);
}

SpawnManager::Plan SpawnManager::MakePlan(int stage, const std::array<int, kClassCount>& availableFromStage,
                                          const std::array<float, kClassCount>& coeff,
                                          const std::array<float, kClassCount>& probCoeff) {
  Plan plan;
  stage = std::max(1, stage);
  // Stage 1 gives 19 units and stage 10 gives 22, as the fraction is cut off.
  plan.baseUnitsQuantity = 19 + static_cast<int>(static_cast<float>(stage) * 0.3f);
  // c runs from 5 down to 1 and is never zero, so the division below holds. Stage 4 has c = 1 and
  // an interval of 11 - 1.04 = 9.96 seconds; stage 5 has c = 5 and 11 - 0.25 = 10.75, so the
  // pressure eases again on the boss stage.
  const int c = 5 - stage % 5;
  plan.waveInterval = std::clamp(11.0f - (1.0f / static_cast<float>(c) + static_cast<float>(stage) / 100.0f), 5.0f, 20.0f);
  plan.waveCount = 8 + stage / 24;
  plan.bossWaveContent = stage / 16 + 2;

  const int col = (stage - 1) % 5;
  auto P = [col](int k) { return static_cast<float>(kEnemiesProbability[k][col]); };
  float sum = 0.0f;
  int length = 0;
  for (int k = 0; k < kClassCount; ++k) {
    if (availableFromStage[static_cast<size_t>(k)] <= stage) {
      // Whole-number division: the coefficient adds nothing before stage 10 and then grows in
      // steps of ten stages. length ends one past the highest available class, so the split below
      // counts on classes becoming available in index order.
      sum += coeff[static_cast<size_t>(k)] * static_cast<float>(stage / 10) + P(k);
      length = k + 1;
    }
  }
  // The weak walker is expected from stage 1; a catalogue without any available class still plans one.
  plan.length = std::max(1, length);
  float total = 0.0f;
  // The sum starts at the last available class and runs on through the ones still to come, so that
  // last class is part of both sums.
  for (int k = plan.length - 1; k < kClassCount; ++k) {
    total += coeff[static_cast<size_t>(k)] * static_cast<float>(stage / 5) + P(k);
  }
  const int base = plan.baseUnitsQuantity;
  int remainder = base;
  const float denominator = sum + total;
  for (int i = 0; i < plan.length; ++i) {
    // With a denominator of zero or less the whole stage goes to class 0, which avoids the
    // division.
    const float weight =
        denominator > 0.0f ? ((total / 12.0f) * probCoeff[static_cast<size_t>(i)] + P(i)) / denominator : (i == 0 ? 1.0f : 0.0f);
    plan.enemies[static_cast<size_t>(i)] = RoundHalfAway(weight * static_cast<float>(base));
    remainder -= plan.enemies[static_cast<size_t>(i)];
  }
  // Units lost to rounding go to class 0. When rounding gives too many, nothing is taken back: the
  // waves simply leave some undrawn.
  if (remainder > 0) plan.enemies[0] += remainder;

  const int n = plan.waveCount;
  float shares = 0.0f;
  // Later waves are larger, each weighing 0.5 more than the one before. On stage 1 the 8 waves
  // weigh 46 together, and 19 units split into 2, 2, 2, 2, 2, 3, 3, 3.
  for (int j = 0; j < n; ++j) shares += 4.0f + 0.5f * static_cast<float>(j);
  int waveRemainder = base;
  for (int j = 0; j < n; ++j) {
    const int count = RoundHalfAway((4.0f + 0.5f * static_cast<float>(j)) / shares * static_cast<float>(base));
    plan.countEnemiesInWave.push_back(count);
    waveRemainder -= count;
  }
  if (waveRemainder > 0) plan.countEnemiesInWave.back() += waveRemainder;

  // The waves and then the boss escort draw from the same counts, so the escort gets what the
  // waves left, or class 0 once that is used up.
  std::array<int, kClassCount> counts = plan.enemies;
  for (int j = 0; j < n; ++j) {
    std::vector<EnemyClass> wave;
    for (int e = 0; e < plan.countEnemiesInWave[static_cast<size_t>(j)]; ++e) wave.push_back(DrawClass(counts));
    plan.enemiesInWaves.push_back(std::move(wave));
  }
  if (stage % 5 == 0) {
    for (int e = 0; e < plan.bossWaveContent; ++e) plan.bossEnemies.push_back(DrawClass(counts));
  }
  // What is kept is the remainder after the draws, not the original split.
  plan.enemies = counts;
  return plan;
}

void SpawnManager::Start() {
  flow_.Resolve(*this);
  mesh_.Resolve(*this);
  sound_.Resolve(*this);
  spawnedEnemies_ = 0;
  currentWaveIndex_ = 0;
  enemiesToSpawn_ = 0;
  nextEntry_ = 0;
  minPlacementPos = {-19.0f, 0.0f, -kBandHalfWidth};
  maxPlacementPos = {-19.5f, 0.0f, kBandHalfWidth};
  currentState = SpawnState::idle;
  // The spawn line keeps its place on every screen shape. The battle camera looks down the field's
  // length, so the depth it shows is set by its vertical field of view alone: scaling the line by the
  // screen's width over its height (as for a camera looking across the field) would bring it to a
  // third of the way on a portrait phone, with the enemies at the barrier seconds after they appear.
  minX_ = kSpawnMinX;
  maxX_ = kSpawnMaxX;
  Init();
}

// Needs the universe's currentStage to be set already. A class without catalogue data gets a stage
// number too high to reach and so stays unavailable.
void SpawnManager::Init() {
  const int stage = UniverseManager::Instance().currentStage;
  std::array<int, kClassCount> available{};
  const auto& all = GameData::Instance().enemies().AllEnemy();
  for (int k = 0; k < kClassCount; ++k) {
    available[static_cast<size_t>(k)] = k < static_cast<int>(all.size()) ? all[static_cast<size_t>(k)]->availableFromStage : 1 << 30;
  }
  plan_ = MakePlan(stage, available, enemiesCoeff, enemiesProbCoeff);
}

const EnemyData* SpawnManager::DataOf(EnemyClass eClass) const {
  auto& all = EnemyDataManager::Instance().enemiesData;
  auto it = all.find(eClass);
  return it == all.end() ? nullptr : &it->second;
}

// Zero stands for a template not measured yet, which is what makes GenerateEnemyByClass record its
// depth.
float SpawnManager::DepthOf(const host::ObjectTemplate* objectTemplate) const {
  for (const auto& [t, depth] : depths_) {
    if (t == objectTemplate) return depth;
  }
  return 0.0f;
}

host::Color SpawnManager::PickColor(const std::vector<host::Color>& list, int index, const char* what) {
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
  // One flag serves all the colour lists, so after the first report a fault in another list falls
  // back to white without a log line.
  if (!colorFaultLogged_) {
    colorFaultLogged_ = true;
    host::LogError(std::string("SpawnManager: the scene's ") + what + " has no colour " + std::to_string(index) +
                   "; white is used");
  }
  return host::Color::white();
}

void SpawnManager::Update() {
  if (flow_->currentState != LevelPlayState::playing) return;
  UniverseManager& universe = UniverseManager::Instance();
  elapsedTime_ += host::Engine::Current().time().deltaTime();
  const int waves = static_cast<int>(plan_.enemiesInWaves.size());

  if (currentState == SpawnState::idle) {
    // The schedule is counted from the start of play and not from the last wave. On stage 1, with
    // 10.74 seconds between waves, wave 2 is due at 21.48 even if wave 1 came early. Having one
    // enemy or none left releases the next wave at once.
    if (elapsedTime_ >= plan_.waveInterval * static_cast<float>(currentWaveIndex_) || universe.enemiesObject.size() <= 1) {
      currentState = SpawnState::spawningWave;
      enemiesToSpawn_ = currentWaveIndex_ < waves ? static_cast<int>(plan_.enemiesInWaves[static_cast<size_t>(currentWaveIndex_)].size()) : 0;
      nextEntry_ = 0;
    }
  }
  if (currentState != SpawnState::spawningWave) return;

  waveLength_ = 0.0f;
  // Leaving spawningWave before StartBossMode is what keeps the boss sequence from being started
  // again on the next frame. On a boss stage the state stays short of spawningComplete until
  // SpawnBosses reaches its last part.
  auto allOut = [&] {
    currentState = SpawnState::wavesSpawningComplete;
    if (universe.currentStage % 5 != 0) {
      currentState = SpawnState::spawningComplete;
    } else {
      StartBossMode(plan_.waveInterval);
    }
  };
  if (enemiesToSpawn_ <= 0) {
    // A wave that rounds to no entries counts as released at once.
    if (currentWaveIndex_ + 1 < waves) {
      currentWaveIndex_ += 1;
      currentState = SpawnState::idle;
    } else {
      allOut();
    }
    return;
  }
  const auto& wave = plan_.enemiesInWaves[static_cast<size_t>(currentWaveIndex_)];
  int spawnedThisFrame = 0;
  while (true) {
    GenerateEnemy(wave[static_cast<size_t>(nextEntry_++)]);
    spawnedThisFrame += 1;
    enemiesToSpawn_ -= 1;
    if (enemiesToSpawn_ == 0) {
      waveLength_ = 0.0f;
      if (currentWaveIndex_ + 1 < waves) {
        currentWaveIndex_ += 1;
        currentState = SpawnState::idle;
        return;
      }
    }
    // Reaching the stage's count ends the spawning even in the middle of a wave.
    if (spawnedEnemies_ >= plan_.baseUnitsQuantity || enemiesToSpawn_ == 0) {
      // Rounding can leave the last wave short of the stage's count: its end is the end all the same.
      allOut();
      return;
    }
    // Releases about half of what is left per frame, which spreads the cost of a big wave: 8
    // entries come out as 4, 2, 1 and 1.
    if (spawnedThisFrame >= enemiesToSpawn_) return;
  }
}

void SpawnManager::GenerateEnemy(EnemyClass eClass) {
  GenerateEnemyByClass(eClass, GenerateEnemyWeapon(eClass));
  // Counted even when no enemy could be built, so a class without a template uses up its place and
  // the stage can still end.
  spawnedEnemies_ += 1;
}

EnemyController* SpawnManager::GenerateEnemyByClass(EnemyClass eClass, WeaponClass weaponClass) {
  const EnemyData* data = DataOf(eClass);
  if (data == nullptr || data->enemyTemplate == nullptr || !*data->enemyTemplate) {
    host::LogError("SpawnManager: no enemy template for class " + std::to_string(static_cast<int>(eClass)));
    return nullptr;
  }
  UniverseManager& universe = UniverseManager::Instance();
  host::Random& random = universe.rng();

  // Reuse a dead enemy of the class, or build one; its collider gives the template's depth.
  EnemyController* enemy = nullptr;
  // A pooled enemy is matched by class alone and keeps the weapon it was built with, so callers
  // have to pass the weapon that belongs to the class. An active object is still in the battle and
  // is passed over.
  for (const auto& ref : enemiesPool_) {
    if (!ref || ref->activeSelf()) continue;
    auto* pooled = ref->GetComponent<EnemyController>();
    if (pooled != nullptr && pooled->eClass == eClass) {
      enemy = pooled;
      break;
    }
  }
  const bool reused = enemy != nullptr;
  if (!reused) {
    host::Transform* parent = enemyParent ? &enemyParent->transform() : nullptr;
    host::GameObject& object = host::GameObject::Instantiate(*data->enemyTemplate, parent);
    enemy = object.GetComponent<EnemyController>();
    if (enemy == nullptr) {
      host::LogError("SpawnManager: the enemy template " + data->enemyTemplate->name() + " has no EnemyController");
      // Without its controller the object could not fight or be tracked, so it is removed again
      // before anything refers to it.
      host::GameObject::Destroy(object);
      return nullptr;
    }
    if (DepthOf(data->enemyTemplate) == 0.0f) depths_.emplace_back(data->enemyTemplate, enemy->Depth());
  }
  const float depth = DepthOf(data->enemyTemplate);

  waveLength_ += 2.0f * depth;
  enemiesInWave_.push_back(data);

  host::Vec3 position;
  host::GameObject* last = nullptr;
  // Looks from the newest entry backwards for one that still exists. The new enemy stands one
  // depth further along z than that one and goes back to the lower edge when it would pass the
  // upper one.
  for (auto it = universe.enemiesObject.rbegin(); it != universe.enemiesObject.rend() && last == nullptr; ++it) last = it->get();
  if (last == nullptr) {
    position.y = random.Range(minPlacementPos.y, maxPlacementPos.y);
    // A batch deeper than the band starts at its lower edge instead of below it.
    const float top = std::max(-kBandHalfWidth, kBandHalfWidth - waveLength_);
    position.z = random.Range(-kBandHalfWidth, top) + 0.5f * DepthOf(enemiesInWave_.front()->enemyTemplate);
  } else {
    const host::Vec3 lastPosition = last->transform().position();
    position.y = lastPosition.y;
    position.z = lastPosition.z + depth;
    if (position.z > kBandHalfWidth) position.z = -kBandHalfWidth;
  }
  // The spawn line is slanted: z at the upper edge gives maxX_, at the lower edge minX_, and z = 0
  // the point halfway.
  position.x = maxX_ - (kBandHalfWidth - position.z) / (2.0f * kBandHalfWidth) * (maxX_ - minX_);

  // These values come from the universe's generator, so adding, removing or moving a draw changes
  // the results that follow for the same seed.
  const int paint = random.Range(0, static_cast<int>(enemyColors.size()));
  const float speedOffset = random.Range(-0.2f, 0.2f);
  const float rangeOffset = random.Range(-0.1f, 0.1f);

  if (reused) {
    // The reset comes before the values below are set, so it cannot overwrite them.
    enemy->ResetToDefaults();
  } else {
    enemy->weaponClass = weaponClass;
    enemy->eClass = eClass;
    enemiesPool_.emplace_back(enemy->gameObject());
  }
  // The range varies by up to a tenth either way, while the speed further down shifts by up to 0.2
  // whatever its size.
  enemy->attackRange = (1.0f + rangeOffset) * data->attackRange;

  const int colorIndex = random.Range(0, universe.maxColors);
  // An index past the existing groups leaves the enemy without a new colour group.
  if (colorIndex < static_cast<int>(universe.colorsUnits.size())) {
    UniverseManager::ColorGroup& group = universe.colorsUnits[static_cast<size_t>(colorIndex)];
    enemy->colorMesh = group.color;
    group.units.emplace_back(enemy->gameObject());
  }

  enemy->transform().SetPosition(position);
  enemy->speedEnemy = data->movementSpeed + speedOffset;
  enemy->color = PickColor(enemyColors, paint, "enemyColors");
  enemy->PaintBody(enemy->color);

  int layer = 1;
  switch (weaponClass) {
    case WeaponClass::gun: layer = random.Range(3, 6); break;
    case WeaponClass::rifle: layer = random.Range(6, 9); break;
    case WeaponClass::rocket: layer = random.Range(9, 12); break;
    case WeaponClass::none: layer = random.Range(1, 3); break;
  }
  enemy->layerIndex = layer;
  enemy->UpdateHPBar();
  if (host::Animator* animator = enemy->animator()) {
    if (layer < animator->layerCount()) animator->SetLayerWeight(layer, 1.0f);
    // The animation follows the enemy's own speed, offset included: a speed of 2 on layer 3 sets
    // 1.4.
    animator->SetFloat(walkSpeedFloatAnimHash, enemy->speedEnemy * LayerWalkFactor(layer));
    // A random point in the cycle keeps enemies on the same layer from moving in step.
    const float cyclePoint = random.Range(0.0f, 1.0f);
    if (layer < animator->layerCount()) animator->PlayCurrent(layer, cyclePoint);
  }

  universe.enemiesObject.emplace_back(enemy->gameObject());
  if (mesh_->currentState == MeshModeState::on) {
    enemy->TurnOnColor();
  } else {
    enemy->TurnOffColor();
  }
  return enemy;
}

// On stage 5, with an interval of 10.75 seconds, the bosses come 10.75 seconds after the last wave
// is out, the escort at 12.75 and the closing part at 16.75. The callbacks capture this, hence the
// link to the component.
void SpawnManager::StartBossMode(float interval) {
  host::Sequence sequence = host::Engine::Current().tweens().CreateSequence();
  sequence.AppendInterval(interval)
      .AppendCallback([this] { SpawnBosses(1); })
      .AppendInterval(2.0f)
      .AppendCallback([this] { SpawnBosses(2); })
      .AppendInterval(4.0f)
      .AppendCallback([this] { SpawnBosses(3); });
  sequence.SetLink(*this);
}

void SpawnManager::SpawnBosses(int part) {
  UniverseManager& universe = UniverseManager::Instance();
  const int stage = universe.currentStage;
  if (part == 1) {
    RaiseBattleEvent(BannerRaised{LevelText::bossMode});
    // Two bosses come on the boss stages from 30 to 55, from 90 to 115 and so on, and also on each
    // multiple of 60.
    const bool two = (stage / 30) % 2 == 1 || stage % 60 == 0;
    universe.isTwoBossOnLevel = two;
    const host::ObjectTemplate* kinds[] = {&defender, &hoverbot, &repairmech, &defender, &hoverbot, &repairmech};
    const std::vector<host::Color>* paints[] = {&defenderColors, &hoverbotColors, &repairmechColors,
                                                &defenderColors, &hoverbotColors, &repairmechColors};
    // Boss stages are multiples of five, so the kinds repeat every 30 stages: 5 gives the
    // repairmech, 10 the hoverbot, 15 the defender, then 20, 25 and 30 give the same three in the
    // other paint.
    const int pick = stage % 6;
    const host::ObjectTemplate& bossTemplate = *kinds[pick];
    const host::Color paint = PickColor(*paints[pick], pick < 3 ? 1 : 0, "boss colours");
    if (!bossTemplate) {
      host::LogWarning("SpawnManager: the scene holds no template for this stage's boss; only its escort comes");
      return;
    }
    host::Random& random = universe.rng();
    for (int b = 0; b < (two ? 2 : 1); ++b) {
      host::GameObject& boss = host::GameObject::Instantiate(bossTemplate);
      const float z0 = boss.transform().position().z;
      float z = random.Range(-4.0f, 4.0f);
      float low = -5.75f;
      float high = 4.54f;
      // A pair shares the field: the first boss keeps to the upper part and the second to the
      // lower, with a gap of 1.4 between their limits.
      if (two) {
        z = b == 0 ? random.Range(0.0f, 4.0f) : random.Range(-4.0f, 0.0f);
        low = b == 0 ? 0.7f : -5.7f;
        high = b == 0 ? 4.54f : -0.7f;
      }
      const auto* collider = boss.GetComponent<host::BoxCollider>();
      const float depth = collider ? collider->size.z * boss.transform().lossyScale().z : 0.0f;
      // The place on the slanted line is taken at z0, the z the boss was built with, and then
      // moved back by half its depth.
      const float x = maxX_ - (kBandHalfWidth - z0) / (2.0f * kBandHalfWidth) * (maxX_ - minX_) - 0.5f * depth;
      const host::Vec3 p = boss.transform().position();
      boss.transform().SetPosition({x, p.y, z});
      if (enemyParent) boss.transform().SetParent(&enemyParent->transform());
      const auto meshes = boss.GetComponentsInChildren<host::SkinnedMeshRenderer>(true);
      // The repairmech is painted on all its skinned meshes, the other kinds on the first one
      // found.
      const bool everyMesh = &bossTemplate == &repairmech;
      for (size_t m = 0; m < meshes.size() && (everyMesh || m == 0); ++m) meshes[m]->SetColorOnAll(MaskColor, paint);
      if (auto* controller = boss.GetComponent<BossController>()) {
        controller->minZ = low;
        controller->maxZ = high;
      }
      universe.bossObjects.emplace_back(boss);
    }
  } else if (part == 2) {
    sound_->musicController().OnGameBoss();
    // The escort skips the wave logic in Update, which is finished by now, and is placed like any
    // other enemy.
    for (EnemyClass escort : plan_.bossEnemies) GenerateEnemy(escort);
  } else {
    if (stage == 5) {
      RaiseBattleEvent(DialogueBegan{"boss"});
    } else {
      HeroSpeech::Say(Remark::BossArrives);
    }
    // From here on the win check may succeed. Setting this any earlier could end the stage before
    // the bosses or their escort had appeared.
    currentState = SpawnState::spawningComplete;
  }
}

}  // namespace vexa
