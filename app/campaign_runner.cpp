/*
 * Plays a range of stages of the real game without a display, as one simulated player on a fresh
 * profile, and records one report row per finished stage. The arguments become options; the runner
 * then builds an engine on a temporary data folder, gets through the name input, and for each
 * stage shops, fights and returns to the menu until the stage is won or its tries run out. Frame
 * is the one place that steps the engine, so the manual calendar, frame count, play time and stop
 * check stay in step. Closing must run in order: shut down, copy the saved profile, write the
 * report, delete the folder.
 */
#include "app/campaign_runner.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "app/campaign_power.h"
#include "app/campaign_shopper.h"
#include "app/game_runner.h"
#include "app/stop_signals.h"
#include "autoplay/auto_player.h"
#include "battle/enemies/boss_controller.h"
#include "battle/enemies/enemy_object_controller.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "config/game_scene_type.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/input_field.h"
#include "host/selectable.h"
#include "host/utc_clock.h"
#include "hud/finish_screen_manager.h"
#include "menu/name_input_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/menu_ui.h"
#include "net/network_settings.h"
#include "profile/counter_manager.h"
#include "profile/player_manager.h"
#include "profile/profile_manager.h"
#include "scenes/game_scenes.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;

// The fixed length of a simulated frame in seconds. Game time follows from the number of frames
// alone, however fast the machine runs them.
constexpr float kFrame = 1.0f / 60.0f;
// The simulated player's calendar starts on a fixed day, so that two runs with one seed agree.
constexpr int64_t kCampaignStartUnix = 1767225600;  // 2026-01-01 00:00:00 UTC
// Widget taps use a finger of their own, apart from the scripted player's.
constexpr int kMenuFinger = 3;
constexpr const char* kPlayerName = "Campaign";

// The whole text must be the number: "12x", " 12", "+12" and an empty text are refused, as is a
// value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads "5" as 5 to 5 and "3-7" as 3 to 7. "-5" fails on its empty first half, "3-7-9" because
// "7-9" is no number, and "0-4" and "7-3" on the final range check. The outputs may have been
// written even when this returns false.
bool ParseRange(const std::string& text, int& first, int& last) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!ParseNumber(text, first)) return false;
    last = first;
  } else if (!ParseNumber(text.substr(0, dash), first) || !ParseNumber(text.substr(dash + 1), last)) {
    return false;
  }
  return first >= 1 && last >= first;
}

std::optional<fs::path> MakeTempFolder(std::string* error) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "vexa-campaign-XXXXXX").string();
  // ec is tested first, so that without a temporary directory no folder is made from a bare
  // relative name. mkdtemp writes the unique name over the X's in the string's own buffer, which
  // is why pattern is the path returned.
  if (ec || ::mkdtemp(pattern.data()) == nullptr) {
    if (error) *error = "cannot create a temporary data folder";
    return std::nullopt;
  }
  return fs::path(pattern);
}

bool Shown(const host::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

// PlayTry holds this reference through a whole try and reads the payouts through it, so it counts
// on the manager keeping the same Profile object. ProfileManager must exist before the call.
const Profile& CurrentProfile() { return ProfileManager::Instance().Profile(); }

}  // namespace

std::string CampaignUsage() {
  return "usage: vexa campaign [--stages A-B] [--tries N] [--skill P] [--seed S] [--out DIR]\n"
         "                     [--aim-spread PX] [--reaction S] [--tap-rate N]\n"
         "                     [--resources DIR] [--stage-limit SECONDS]\n"
         "  Plays stages A to B (default 1-200) of the real game headless with the scripted player on a\n"
         "  fresh profile, replaying a lost stage up to N times (3); P is the chance of a reload tap in\n"
         "  the hot zone (0.7). Writes campaign.csv, campaign.json, summary.md and the final profile.vexa\n"
         "  into DIR (campaign). The aim is perfect unless given: a tap lands PX pixels off its enemy\n"
         "  (standard deviation on a 1280-pixel-high screen), S seconds after a new target shows, at most N\n"
         "  taps a second (0: no cap).\n";
}

// The options are handed over only once every argument has passed, so after an error or a help
// request parsed.options is empty. Arguments are read left to right: the first bad one ends the
// parse, a help flag ends it without looking at the rest, and a repeated option takes its last
// value.
CampaignArgs ParseCampaignArgs(const std::vector<std::string>& args) {
  CampaignArgs parsed;
  CampaignOptions options;
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // Moves i on to the option's value, so that the loop does not read the value as an option of
    // its own. False when the option is the last argument.
    auto value = [&]() -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      parsed.help = true;
      return parsed;
    } else if (a == "--stages") {
      if (!value() || !ParseRange(v, options.firstStage, options.lastStage))
        return fail("--stages needs a stage or a range A-B of stages from 1 on");
    } else if (a == "--tries") {
      if (!value() || !ParseNumber(v, options.tries) || options.tries < 1 || options.tries > 100)
        return fail("--tries needs a whole number from 1 to 100");
    } else if (a == "--skill") {
      // The range is tested in the negated form because from_chars accepts "nan": every comparison
      // with it is false, so the negation refuses it, where "skill < 0 || skill > 1" would let it
      // through. The other fractional options are tested the same way.
      if (!value() || !ParseNumber(v, options.skill) || !(options.skill >= 0.0f && options.skill <= 1.0f))
        return fail("--skill needs a probability from 0 to 1");
    } else if (a == "--aim-spread") {
      if (!value() || !ParseNumber(v, options.aimSpread) || !(options.aimSpread >= 0.0f && options.aimSpread <= 500.0f))
        return fail("--aim-spread needs pixels from 0 to 500");
    } else if (a == "--reaction") {
      if (!value() || !ParseNumber(v, options.reaction) || !(options.reaction >= 0.0f && options.reaction <= 5.0f))
        return fail("--reaction needs seconds from 0 to 5");
    } else if (a == "--tap-rate") {
      if (!value() || !ParseNumber(v, options.tapRate) || !(options.tapRate >= 0.0f && options.tapRate <= 60.0f))
        return fail("--tap-rate needs taps a second from 0 (no cap) to 60");
    } else if (a == "--seed") {
      if (!value() || !ParseNumber(v, options.seed)) return fail("--seed needs a whole number");
    } else if (a == "--out") {
      if (!value() || v.empty()) return fail("--out needs a folder");
      options.outDir = v;
    } else if (a == "--resources") {
      if (!value() || v.empty()) return fail("--resources needs a folder");
      options.resourcesDir = v;
    } else if (a == "--stage-limit") {
      if (!value() || !ParseNumber(v, options.stageLimitSeconds) || !(options.stageLimitSeconds >= 10.0))
        return fail("--stage-limit needs game seconds, 10 or more");
    } else {
      return fail("unknown campaign option: " + a);
    }
  }
  parsed.options = options;
  return parsed;
}

// Returns 0 for help and for a campaign that ran, including one that ended at a lost stage or was
// stopped between stages' frames with a report; 1 when the run failed; 2 for bad arguments.
int RunCampaign(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CampaignArgs parsed = ParseCampaignArgs(args);
  if (parsed.help) {
    out << CampaignUsage();
    return 0;
  }
  if (!parsed.options) {
    err << "vexa campaign: " << parsed.error << "\n" << CampaignUsage();
    return 2;
  }
  // Before the engine starts its threads, so that they hold the two signals back too.
  StopSignals stop;
  // Declared after stop and therefore destroyed before it: the stop request below keeps a
  // reference to stop, and the runner's destructor may still have an engine to shut down.
  CampaignRunner runner(*parsed.options, out);
  runner.SetStopRequest([&stop] { return stop.Requested(); });
  std::string error;
  if (!runner.Run(&error)) {
    err << "vexa campaign: " << error << "\n";
    return 1;
  }
  // Prints the summary only down to its stage table, as the progress lines have already listed the
  // stages. If the table's heading is not found, find gives npos and the whole summary is printed.
  out << runner.report().Summary().substr(0, runner.report().Summary().find("| Stage"));
  if (runner.stopped()) out << "vexa campaign: stopped by a signal; the report holds the stages played so far\n";
  return 0;
}

// One try of a stage: what the runner saw of it.
struct CampaignRunner::Try {
  int stage = 0;
  bool replay = false;
  bool won = false;
  // Set when the stage ran into the time limit; such a try counts as lost.
  bool gaveUp = false;
  double stageSeconds = 0.0;
  float barrierHealth = 0.0f;
  float barrierHealthMax = 0.0f;
  int enemiesKilled = 0;
  int bossesKilled = 0;
  // Experience, tokens and batteries are differences between the profile before the stage starts
  // and after its battle. Batteries are signed, since a battle can cost more of them than it pays.
  uint64_t experience = 0;
  uint64_t tokens = 0;
  int64_t batteries = 0;
  int perks = 0;
  float barrierDamageWaves = 0.0f;
  float barrierDamageBosses = 0.0f;
  float waveSeconds = 0.0f;
  float bossSeconds = 0.0f;
  // Empty when the stage's numbers could not be read at its start; the row's power fields then
  // stay 0.
  std::optional<CampaignPower> power;
};

// The report's header fields are filled from options_, because the parameter has been moved from
// by then. The progress stream is held by reference and must outlive the runner.
CampaignRunner::CampaignRunner(CampaignOptions options, std::ostream& progress)
    : options_(std::move(options)), progress_(progress) {
  report_.firstStage = options_.firstStage;
  report_.lastStage = options_.lastStage;
  report_.tries = options_.tries;
  report_.skill = options_.skill;
  report_.aimSpread = options_.aimSpread;
  report_.reaction = options_.reaction;
  report_.tapRate = options_.tapRate;
  report_.seed = options_.seed;
}

// Cleans up after the early returns in Run. After a completed Close there is nothing left for
// Finish to do.
CampaignRunner::~CampaignRunner() { Finish(); }

// Steps the game by one frame and returns false when the frame check reports a problem, the game
// quits or a stop was requested. A stop also sets stopped_, which is how callers tell it from a
// failure.
bool CampaignRunner::Frame(std::string* error) {
  // Play time passes on the player's calendar too: mining and the courage refill run meanwhile.
  clock_->AdvancePrecise(kFrame);
  engine_->Step(kFrame);
  ++frames_;
  playSeconds_ += kFrame;
  std::ostringstream why;
  if (CheckGameFrame(*engine_, why)) {
    if (error) *error = why.str();
    return false;
  }
  if (engine_->isShutDown()) {
    if (error) *error = "the game quit";
    return false;
  }
  // Asked every 30th frame, twice per game second, to keep the check cheap. Since waits and
  // battles alike run through here, a stop takes effect at any stage of play.
  if (stopRequested_ && frames_ % 30 == 0 && stopRequested_()) {
    stopped_ = true;
    if (error) *error = "stopped by a signal";
    return false;
  }
  return true;
}

// Tests done before each frame and once more after the last, so the final frame's effect still
// counts; a condition that already holds costs no frame. For 10 seconds the limit comes to 600
// frames. The condition may act as well as test: PlayTry passes ones that start the stage and feed
// the meter. A null error is allowed.
bool CampaignRunner::StepUntil(const std::function<bool()>& done, double seconds, const std::string& what,
                               std::string* error) {
  const auto limit = static_cast<int64_t>(seconds / kFrame) + 1;
  for (int64_t i = 0; i < limit; ++i) {
    if (done()) return true;
    if (!Frame(error)) return false;
  }
  if (done()) return true;
  if (error) *error = what + " did not happen within " + std::to_string(static_cast<int>(seconds)) + " s";
  return false;
}

// Goes through the input system like a real touch, so the effect shows only in later frames and
// the caller has to step until it does.
void CampaignRunner::Tap(const host::Selectable& widget) {
  engine_->input().Tap(widget.screenRect().center(), kMenuFinger);
}

// A new player: the splash leads to the menu, which asks for a name first.
bool CampaignRunner::EnterMenu(std::string* error) {
  // Either outcome will do: the name panel is showing, or the profile already has a player. The
  // instances are tested first because CurrentProfile needs a living manager.
  auto menuUp = [] {
    const NameInputManager* names = NameInputManager::TryInstance();
    return ProfileManager::TryInstance() != nullptr && ProfileManager::Instance().profileReady() &&
           names != nullptr && (Shown(names->currentPanel.get()) || CurrentProfile().IsPlayerCreated());
  };
  if (!StepUntil(menuUp, 60.0, "the menu with the name input", error)) return false;
  if (!StepUntil([this] { return engine_->scenes().loadPending() == false; }, 10.0, "the menu's load", error))
    return false;
  if (!CurrentProfile().IsPlayerCreated()) {
    NameInputManager& names = NameInputManager::Instance();
    if (!names.inputField) {
      if (error) *error = "the name input has no text field";
      return false;
    }
    names.inputField->TypeText(kPlayerName);
    // Lets the game run a frame with the name in the field before the button is looked up and
    // tapped.
    if (!Frame(error)) return false;
    const host::Button* enlist = menu_ui::ButtonOf(names.enlistButton.get());
    if (enlist == nullptr) {
      if (error) *error = "the name input has no button";
      return false;
    }
    Tap(*enlist);
    if (!StepUntil([] { return CurrentProfile().IsPlayerCreated(); }, 10.0, "the player's name", error)) return false;
  }
  return true;
}

// Out of courage: the player waits for the next unit, which the menu header pays out.
bool CampaignRunner::WaitForCourage(std::string* error) {
  PlayerManager& players = PlayerManager::Instance();
  if (players.Courages() > 0) return true;
  // The header refills only once the counters have been read (at once without a backend).
  if (!StepUntil([&players] { return players.wasUpdateCounters; }, 10.0, "the counters' first reading", error))
    return false;
  // A frame more, so that the header has read the refill counter since the menu was built.
  if (!Frame(error) || !Frame(error)) return false;
  // A refill that does not show within its 5 seconds is not final: the next round reads the
  // counter again and waits once more, up to three rounds.
  for (int round = 0; round < 3 && players.Courages() == 0; ++round) {
    const CounterManager* counters = CounterManager::TryInstance();
    int seconds = counters != nullptr ? counters->LifesCounter() : -1;
    // Without a counter, or with a reading outside the period, the player waits a full period, the
    // longest a refill can take by that constant.
    if (seconds < 0 || seconds > CourageCounter::kPeriodSeconds) seconds = CourageCounter::kPeriodSeconds;
    // One second more: the counter counts whole seconds.
    clock_->Advance(seconds + 1);
    // The wait moves only the calendar and runs no frames, so it is counted here and not as play
    // time.
    waitSeconds_ += seconds + 1;
    if (!StepUntil([&players] { return players.Courages() > 0; }, 5.0, "the courage refill", error) && stopped_)
      return false;
  }
  if (players.Courages() > 0) return true;
  if (error) *error = "courage never came back after waiting for the refill";
  return false;
}

// Plays one try from the pre-game screen and back to it, filling t on the way. False means the try
// could not be carried through; a lost battle returns true with t.won false.
bool CampaignRunner::PlayTry(Try& t, std::string* error) {
  PlayerManager& players = PlayerManager::Instance();
  const Profile& p = CurrentProfile();
  // A won stage must have moved the profile on and a lost one must have left it in place.
  // Otherwise the results would be filed under the wrong stage.
  if (p.playerStage != t.stage) {
    if (error) *error = "the profile is at stage " + std::to_string(p.playerStage) + ", not " + std::to_string(t.stage);
    return false;
  }
  t.perks = CampaignShopper::PickPerks(t.replay);
  if (!WaitForCourage(error)) return false;
  // Taken after the perks are picked and the courage wait is over, so that changes made by either
  // do not count as the stage's pay.
  const uint64_t experienceBefore = p.totalPlayerExperience;
  const uint64_t tokensBefore = p.playerTokens;
  const auto batteriesBefore = static_cast<int64_t>(p.playerBatteries);
  const int courageBefore = players.Courages();

  // The condition is the start itself: PlayLevel is called again each frame until it accepts.
  if (!StepUntil([&players] { return players.PlayLevel(); }, 10.0, "the start of stage " + std::to_string(t.stage),
                 error))
    return false;
  if (players.Courages() != courageBefore - 1) {
    if (error) *error = "starting stage " + std::to_string(t.stage) + " did not spend one courage";
    return false;
  }
  // The meter runs from the stage's first frame: a tutorial at the start of a stage already has the
  // player shooting before the battle counts as playing.
  CampaignMeter meter;
  // The meter is given the game time that passed between two samples, read from the engine,
  // instead of a fixed frame length. The first sample therefore adds no seconds.
  double sampledAt = engine_->time().time();
  auto sample = [&] {
    const double now = engine_->time().time();
    meter.Sample(static_cast<float>(std::max(0.0, now - sampledAt)));
    sampledAt = now;
  };
  // Samples before it tests, so the frames leading up to the battle are measured too. A game over
  // also ends the wait, as a stage that is over would not be seen playing again.
  auto playing = [&sample] {
    sample();
    const LevelPlayManager* flow = LevelPlayManager::TryInstance();
    const UniverseManager* universe = UniverseManager::TryInstance();
    return flow != nullptr && universe != nullptr &&
           (flow->currentState == LevelPlayState::playing || universe->isGameOver());
  };
  if (!StepUntil(playing, 300.0, "the battle of stage " + std::to_string(t.stage), error)) return false;
  // Taken at the start of the battle, while the barrier's maximum and the wave plan are in place;
  // what the battle showed is added to it at the end.
  t.power = CampaignPower::Measure();

  UniverseManager& universe = UniverseManager::Instance();
  const double start = engine_->time().time();
  // Each boss met, with its health and barrier damage a second as last read (they grow with the
  // stage when the boss starts).
  struct SeenBoss {
    host::Ref<host::GameObject> object;
    float maxHp = 0.0f;
    float dps = 0.0f;
  };
  // Bosses stay in this list after they leave the field, so the sums below cover every boss met
  // and not just the survivors.
  std::vector<SeenBoss> bosses;
  auto trackBosses = [&] {
    for (const auto& ref : universe.bossObjects) {
      if (!ref) continue;
      SeenBoss* seen = nullptr;
      // A boss is recognised by its object's address, so one that stays on the field for many
      // frames keeps a single entry.
      for (SeenBoss& b : bosses) seen = b.object.get() == ref.get() ? &b : seen;
      if (seen == nullptr) seen = &bosses.emplace_back(SeenBoss{ref});
      if (const auto* boss = ref->GetComponent<BossController>()) {
        seen->maxHp = boss->maxHp;
        // Damage per shot times shots a second: 20 damage at 0.5 shots gives 10.
        seen->dps = boss->damage * boss->attackSpeed;
      }
    }
  };
  while (!universe.isGameOver()) {
    trackBosses();
    // Ends a stalemate as a loss through the game's own game over, so the payout and the way back
    // to the menu are the same as for any other lost stage.
    if (engine_->time().time() - start > options_.stageLimitSeconds) {
      // What the pause menu's quit does.
      t.gaveUp = true;
      universe.GameOver(LevelResult::failed);
      break;
    }
    if (!Frame(error)) return false;
    sample();
  }
  // Once more after the loop, for a boss that appeared or changed in the last frame.
  trackBosses();
  if (t.power && !bosses.empty()) {
    float health = 0.0f;
    float dps = 0.0f;
    for (const SeenBoss& b : bosses) {
      health += b.maxHp;
      dps += b.dps;
    }
    t.power->AddBossWave(health, dps);
  }
  // Must follow AddBossWave: Settle lets the boss fight count only when bossWaveHealth is above 0.
  // With a wave ratio of 1.5 and a boss ratio of 0.8 the stage's ratio is 0.8; in the other order
  // it would stay at 1.5.
  if (t.power) t.power->Settle(meter);
  t.barrierDamageWaves = meter.waves().barrierDamage;
  t.barrierDamageBosses = meter.bosses().barrierDamage;
  t.waveSeconds = meter.waves().seconds;
  t.bossSeconds = meter.bosses().seconds;
  t.stageSeconds = engine_->time().time() - start;
  const LevelPlayManager* flow = LevelPlayManager::TryInstance();
  t.won = flow != nullptr && flow->levelResult == LevelResult::complete;
  // All reads through universe come before ReturnToMenu, which waits until the UniverseManager is
  // gone and leaves this reference dangling.
  t.barrierHealth = universe.fenceHP;
  t.barrierHealthMax = universe.maxFenceHP;
  t.enemiesKilled = universe.statsTotalEnemiesKills;
  for (const SeenBoss& boss : bosses) {
    const auto* controller = boss.object ? boss.object->GetComponent<EnemyObjectController>() : nullptr;
    // A win counts every boss met as killed. After a loss, only those whose object or controller
    // is gone or whose health has run out count.
    if (t.won || controller == nullptr || controller->hp <= 0.0f) ++t.bossesKilled;
  }
  // The game over has paid out by now.
  t.experience = p.totalPlayerExperience - experienceBefore;
  // The difference is unsigned, so a purse smaller than before would wrap to a huge number; it is
  // recorded as 0 instead.
  t.tokens = p.playerTokens >= tokensBefore ? p.playerTokens - tokensBefore : 0;
  t.batteries = static_cast<int64_t>(p.playerBatteries) - batteriesBefore;
  return ReturnToMenu(error);
}

// The finish screen counts up the payouts and then offers its continue button, which a player taps.
bool CampaignRunner::ReturnToMenu(std::string* error) {
  // The button may exist before it can be used, so being interactable is what counts.
  auto continueOffered = [] {
    const FinishScreenManager* finish = FinishScreenManager::TryInstance();
    const host::Button* button = finish != nullptr ? finish->gameOverContinueButton.get() : nullptr;
    return button != nullptr && button->IsInteractable();
  };
  // No error is passed because a timeout here has a way out: the branch below returns to the menu
  // without the button.
  if (StepUntil(continueOffered, 60.0, "the finish screen's continue button", nullptr)) {
    Tap(*FinishScreenManager::Instance().gameOverContinueButton.get());
  } else {
    // Without a finish screen the menu's own way back is taken (and counted in the report).
    if (finishScreenFallbacks_++ == 0) progress_ << "campaign: the finish screen offered no continue button\n";
    PreGameUpdateManager::ReturnFromStage();
  }
  // All three must hold before the next try: the pre-game screen is open, no scene is loading, and
  // the old level's manager is gone, so that the next battle's checks cannot find it.
  auto back = [this] {
    const PreGameUpdateManager* screen = PreGameUpdateManager::TryInstance();
    return screen != nullptr && screen->IsOpen() && !engine_->scenes().loadPending() &&
           UniverseManager::TryInstance() == nullptr;
  };
  return StepUntil(back, 60.0, "the return to the pre-game screen", error);
}

bool CampaignRunner::WriteReport(std::string* error) {
  report_.totalFrames = frames_;
  return report_.Write(options_.outDir, error);
}

// Can be called repeatedly: each step checks for or tolerates work already done. The player was
// built on the engine and goes before it, and the data folder is removed only after the engine
// that used it. A failed removal is ignored.
void CampaignRunner::Finish() {
  if (engine_ && !engine_->isShutDown()) engine_->Shutdown();
  player_.reset();
  engine_.reset();
  if (!dataDir_.empty()) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    dataDir_.clear();
  }
}

bool CampaignRunner::Run(std::string* error) {
  const auto wallStart = std::chrono::steady_clock::now();
  std::error_code ec;
  // The output folder is made first, so that a bad path fails before anything is simulated.
  fs::create_directories(options_.outDir, ec);
  if (ec) {
    if (error) *error = "cannot create " + options_.outDir.string() + ": " + ec.message();
    return false;
  }
  const std::optional<fs::path> dataDir = MakeTempFolder(error);
  if (!dataDir) return false;
  dataDir_ = *dataDir;

  host::EngineConfig config;
  if (!options_.resourcesDir.empty()) config.dataDir = options_.resourcesDir;
  if (!fs::is_directory(config.dataDir, ec)) {
    if (error) *error = "the game-data folder " + config.dataDir.string() + " does not exist";
    return false;
  }
  config.persistentDir = dataDir_;
  config.seed = options_.seed;
  clock_ = std::make_shared<host::ManualUtcClock>(static_cast<double>(kCampaignStartUnix));
  // The engine and the runner share this clock: the runner advances it by frames and by waits, and
  // the game reads its calendar from it.
  config.clock = clock_;
  // The game's own log would drown the progress lines; the report says what happened.
  config.logToStderr = false;
  engine_ = std::make_unique<host::Engine>(config);

  scenes::GameOptions game;
  game.network.emplace();  // no backend: nothing leaves the machine, the counters run on local stamps
  game.skipSplash = true;
  if (options_.firstStage > 1) game.stage = options_.firstStage;
  scenes::RegisterGameScenes(*engine_, game);
  player_ = std::make_unique<AutoPlayer>(*engine_, AutoPlayerOptions{.skill = options_.skill,
                                                                      .seed = options_.seed,
                                                                      .aimSpread = options_.aimSpread,
                                                                      .reaction = options_.reaction,
                                                                      .tapRate = options_.tapRate});
  engine_->scenes().LoadScene(kSplashSceneIndex);
  if (!EnterMenu(error)) return false;

  // The stages share one profile, so upgrades, level and purse carry over and each stage is met by
  // the player the earlier ones produced.
  for (int stage = options_.firstStage; stage <= options_.lastStage; ++stage) {
    const auto stageWall = std::chrono::steady_clock::now();
    const int64_t stageFrames = frames_;
    CampaignStageRow row;
    row.stage = stage;
    Try last;
    for (int attempt = 1; attempt <= options_.tries; ++attempt) {
      // The player shops before every try, replays included, so what a lost try paid can be spent
      // on the next. The row adds up the purchases of all its tries.
      row.upgradesBought += CampaignShopper::Shop().upgrades;
      Try t;
      t.stage = stage;
      t.replay = attempt > 1;
      if (!PlayTry(t, error)) {
        report_.endNote = "stage " + std::to_string(stage) + ": " + (error ? *error : std::string("failed"));
        report_.totalWallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // After a failure the report is still written, with a null error so that a write problem
        // does not replace the original message. The stage being played gets no row, since rows
        // are added only after its tries are over.
        if (!stopped_) {
          WriteReport(nullptr);
          return false;
        }
        // Cut short from outside: what was found so far is the result, with the player as saved now.
        return Close(error);
      }
      row.tries = attempt;
      row.experienceEarned += t.experience;
      row.tokensEarned += t.tokens;
      row.batteriesEarned += t.batteries;
      row.perksUsed += t.perks;
      // Earnings and perks add up over the tries, while the battle's figures in the row come from
      // the last one alone.
      last = t;
      if (t.won) break;
    }
    row.result = last.won ? "won" : "lost";
    row.stageSeconds = last.stageSeconds;
    row.barrierHealth = last.barrierHealth;
    row.barrierHealthMax = last.barrierHealthMax;
    row.enemiesKilled = last.enemiesKilled;
    row.bossesKilled = last.bossesKilled;
    if (last.power) {
      row.playerDps = last.power->playerDps;
      row.waveHealth = last.power->waveHealth;
      row.waveDps = last.power->waveDps;
      row.bossWaveHealth = last.power->bossWaveHealth;
      row.bossMargin = last.power->bossMargin;
      row.offence = last.power->offence;
      row.defence = last.power->defence;
      row.powerRatio = last.power->ratio;
      row.modelRatio = last.power->modelRatio;
      row.waveRatio = last.power->waveRatio;
      row.deliveredDps = last.power->deliveredDps;
      row.bossDeliveredDps = last.power->bossDeliveredDps;
      row.arrivalSeconds = last.power->arrivalSeconds;
      row.bossRatio = last.power->bossRatio;
    }
    row.waveSeconds = last.waveSeconds;
    row.bossSeconds = last.bossSeconds;
    row.barrierDamageWaves = last.barrierDamageWaves;
    row.barrierDamageBosses = last.barrierDamageBosses;
    const Profile& p = CurrentProfile();
    row.playerStage = p.playerStage;
    row.playerLevel = p.playerLevel;
    row.experience = p.playerExperience;
    row.tokens = p.playerTokens;
    row.batteries = p.playerBatteries;
    row.playSecondsSoFar = playSeconds_;
    row.waitSecondsSoFar = waitSeconds_;
    row.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stageWall).count();
    // Frames of all this stage's tries over the wall time they took: 36000 frames in 12 seconds
    // are 3000 a second. The time includes shopping and menus.
    row.framesPerSecond = row.wallSeconds > 0.0 ? static_cast<double>(frames_ - stageFrames) / row.wallSeconds : 0.0;
    report_.rows.push_back(row);
    report_.totalWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    progress_ << "stage " << stage << ": " << row.result << " after " << row.tries << (row.tries == 1 ? " try" : " tries")
              << (last.gaveUp ? " (the last one given up)" : "") << ", " << std::fixed << std::setprecision(1)
              << row.stageSeconds << " game s, barrier " << row.barrierHealth << " / " << row.barrierHealthMax
              << ", power ratio " << std::setprecision(2) << row.powerRatio << ", " << row.upgradesBought
              << " upgrades; " << std::setprecision(3) << row.wallSeconds << " s wall\n"
              << std::defaultfloat;
    // Rewritten after every stage, so a run that dies later leaves the rows up to the last
    // finished stage.
    if (!WriteReport(error)) return false;
    // A stage lost at every try ends the campaign: the profile is still at this stage, so the next
    // one would fail PlayTry's stage check.
    if (!last.won) {
      report_.endNote = "stage " + std::to_string(stage) + " was lost at every one of " + std::to_string(row.tries) +
                        " tries";
      break;
    }
  }
  if (finishScreenFallbacks_ > 0) {
    // Added after a possible wall note, with "; " between them only when there is one.
    report_.endNote += std::string(report_.endNote.empty() ? "" : "; ") + "the finish screen offered no continue button " +
                       std::to_string(finishScreenFallbacks_) + " times";
  }
  report_.totalWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return Close(error);
}

// Ends a run that has something to show, whether it reached its last stage, met a wall or was
// stopped. The copy has to wait for the shutdown's save and come before Finish, which deletes the
// folder it copies from. A profile left in the output folder by an earlier run is overwritten.
bool CampaignRunner::Close(std::string* error) {
  std::error_code ec;
  // The orderly shutdown saves the profile; the copy in the out folder is the player the report ends with.
  engine_->Shutdown();
  fs::copy_file(dataDir_ / "profile.vexa", options_.outDir / "profile.vexa", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    if (error) *error = "cannot copy the final profile into " + options_.outDir.string() + ": " + ec.message();
    return false;
  }
  // The report lives in the runner, so it can still be written after the engine has shut down, now
  // with the final note and total time.
  if (!WriteReport(error)) return false;
  Finish();
  return true;
}

}  // namespace vexa::app
