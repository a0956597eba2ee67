// The development start's scripted player: the command line takes --autoplay and --skill P (a
// probability), and the report of a stage the scripted player fought carries its shots, hits, reloads
// and abilities; its aim model misses, waits and is capped as asked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/level_report.h"
#include "autoplay/auto_player.h"
#include "tests/battle/combat/combat_fixture.h"

namespace vexa {
namespace {

// Parses argument lists on their own, then lets a scripted player fight stage 1 in the real scene
// and compares its results with the game's counters. In the scene tests the player is built on the
// test host before the stage boots, and the test bodies send no taps, so every shot counted comes
// from it. The first scene test plays to the end and reads the report; the parameterised one steps
// frame by frame to time the first tap. Fixed seeds go in with each player's options.
TEST(AutoplayCommandLine, TakesTheFlagAndASkillFromZeroToOne) {
  const app::ParseResult plain = app::ParseCommandLine({"--headless", "--autoplay"});
  ASSERT_TRUE(plain.line) << plain.error;
  EXPECT_TRUE(plain.line->autoplay);
  EXPECT_FLOAT_EQ(plain.line->skill, 0.8f);
  const app::ParseResult skilled = app::ParseCommandLine({"--autoplay", "--skill", "0.25"});
  ASSERT_TRUE(skilled.line) << skilled.error;
  EXPECT_FLOAT_EQ(skilled.line->skill, 0.25f);
  // "nan" needs its own case because it compares false with both 0 and 1, so a plain "below 0 or
  // above 1" check would let it through.
  for (const char* bad : {"1.5", "-0.1", "half", "nan"}) {
    const app::ParseResult refused = app::ParseCommandLine({"--autoplay", "--skill", bad});
    EXPECT_FALSE(refused.line) << bad;
    EXPECT_EQ(refused.error, "--skill needs a probability from 0 to 1") << bad;
  }
  // As the last argument the flag has no value to read, which must fail the parse rather than fall
  // back to 0.8.
  EXPECT_FALSE(app::ParseCommandLine({"--skill"}).line);

  EXPECT_FLOAT_EQ(plain.line->aimSpread, 0.0f) << "the perfect aim is the default";
  const app::ParseResult human =
      app::ParseCommandLine({"--autoplay", "--aim-spread", "20", "--reaction", "0.3", "--tap-rate", "5"});
  ASSERT_TRUE(human.line) << human.error;
  EXPECT_FLOAT_EQ(human.line->aimSpread, 20.0f);
  EXPECT_FLOAT_EQ(human.line->reaction, 0.3f);
  EXPECT_FLOAT_EQ(human.line->tapRate, 5.0f);
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--aim-spread", "-1"}, {"--aim-spread", "wide"}, {"--reaction", "9"}, {"--tap-rate", "-2"}}) {
    EXPECT_FALSE(app::ParseCommandLine(bad).line) << bad.front() << " " << bad.back();
  }
}

TEST_F(CombatTest, TheReportOfAFoughtStageCountsShotsHitsReloadsAndAbilities) {
  AutoPlayer player(host_, AutoPlayerOptions{.skill = 0.5f, .seed = 11});
  Boot(1, false);
  // The limit is in frames: 60 * 300 is 18,000, or 300 s at 60 frames a second.
  ASSERT_TRUE(RunUntil([] { return Universe().isGameOver(); }, 60 * 300));
  const nlohmann::json report = nlohmann::json::parse(app::LevelReportLine(host_));
  EXPECT_EQ(report["result"], "complete");
  EXPECT_EQ(report["shots"].get<int>(), Universe().statsGunBulletsShot);
  EXPECT_EQ(report["hits"].get<int>(), Hero().shotsHit);
  // Equal counters would also pass at 0 and 0, so this proves the player really hit something.
  EXPECT_GT(report["hits"].get<int>(), 0);
  EXPECT_LE(report["hits"].get<int>(), report["shots"].get<int>());
  EXPECT_EQ(report["hotReloads"].get<int>(), Hero().hotReloads);
  EXPECT_EQ(report["failedReloads"].get<int>(), Hero().failedReloads);
  EXPECT_EQ(report["abilitiesUsed"].get<int>(), 0) << "stage 1 has no abilities";
  EXPECT_EQ(Count("hot_reload"), Hero().hotReloads);
  EXPECT_EQ(Count("failed_reload"), Hero().failedReloads);
}

// The aim model, on 40 s of stage 1: a wide spread misses some taps and a zero spread none; a
// reaction delay holds the first tap back after the first enemy shows; the cap holds the taps a second.
struct AimCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  AutoPlayerOptions options;
  // True expects fewer hits than shots; false demands that every shot hits.
  bool misses;
};

// CombatTest already brings gtest's Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class AimModelTest : public CombatTest, public ::testing::WithParamInterface<AimCase> {};

bool AnEnemyOnScreen() {
  const host::Camera* camera = host::Camera::main();
  if (camera == nullptr) return false;
  for (const auto& ref : UniverseManager::Instance().enemiesObject) {
    const host::GameObject* enemy = ref.get();
    if (enemy == nullptr || !enemy->activeInHierarchy()) continue;
    const auto* box = enemy->GetComponent<host::BoxCollider>();
    if (box == nullptr || !box->enabled()) continue;
    const host::Vec3 p = camera->WorldToScreenPoint(box->worldCenter());
    // A point behind the camera can still project inside the screen's x and y, hence the depth
    // check. Only the box's centre counts, so an enemy just peeking in is not yet seen.
    if (p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(camera->pixelWidth()) &&
        p.y < static_cast<float>(camera->pixelHeight())) {
      return true;
    }
  }
  return false;
}

TEST_P(AimModelTest, SpreadMissesReactionWaitsAndTheRateCaps) {
  const AimCase& c = GetParam();
  AutoPlayer player(host_, c.options);
  Boot(1, false);
  const int shotsBefore = Universe().statsGunBulletsShot;
  const int hitsBefore = Hero().shotsHit;
  constexpr float kSeconds = 40.0f;
  double seenAt = -1.0;
  double firstTapAt = -1.0;
  // At most 40 * 60 = 2,400 frames, fewer if the stage ends first.
  for (int frame = 0; frame < static_cast<int>(kSeconds * 60.0f) && !Universe().isGameOver(); ++frame) {
    host_.Frames(1);
    const double now = host_.time().unscaledTime();
    // Both moments are sampled after the same frame, so a tap in the frame an enemy appears gives
    // a wait of exactly 0.
    if (seenAt < 0.0 && AnEnemyOnScreen()) seenAt = now;
    if (firstTapAt < 0.0 && player.taps() > 0) firstTapAt = now;
  }
  const int shots = Universe().statsGunBulletsShot - shotsBefore;
  const int hits = Hero().shotsHit - hitsBefore;
  // Without enough shots, the equality below would pass on a player that never fired.
  ASSERT_GT(shots, 10);
  if (c.misses) {
    EXPECT_LT(hits, shots);
  } else {
    EXPECT_EQ(hits, shots);
  }
  ASSERT_GE(seenAt, 0.0);
  // Also fails when no tap came, as firstTapAt is then still -1.
  ASSERT_GE(firstTapAt, seenAt);
  // The slack below is just over one frame (1/60 s) and above about six: a 0.5 s reaction must
  // measure from 0.48 to 0.6 s.
  EXPECT_GE(firstTapAt - seenAt, c.options.reaction - 0.02);
  EXPECT_LE(firstTapAt - seenAt, c.options.reaction + 0.1);
  // A rate of 0 skips the check. At 2 taps a second the bound is 2 * 40 + 1 = 81, the extra one
  // allowing for a tap right at the start.
  if (c.options.tapRate > 0.0f) {
    EXPECT_LE(player.taps(), static_cast<int>(c.options.tapRate * kSeconds) + 1);
  }
}

// Skill and seed are the same in each case, so only the aim options differ.
INSTANTIATE_TEST_SUITE_P(
    Aims, AimModelTest,
    ::testing::Values(AimCase{"perfect", {.skill = 1.0f, .seed = 3}, false},
                      AimCase{"wide", {.skill = 1.0f, .seed = 3, .aimSpread = 150.0f}, true},
                      AimCase{"slow", {.skill = 1.0f, .seed = 3, .reaction = 0.5f, .tapRate = 2.0f}, false}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexa
