// `vexa campaign`: plays a range of stages of the real game headless, one after another, on a fresh
// profile in a temporary data folder, with the scripted player fighting through input. Each stage
// starts through PlayerManager.PlayLevel (spending courage), the battle's game over pays out, the
// finish screen's continue button leads back to the menu, and the shopper spends the purse between
// stages. When courage runs out the injected UTC clock jumps to the next refill and the wait is
// counted. A stage lost at every try is a wall and ends the campaign. The report is rewritten
// after every stage, so a run cut short still leaves its findings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/campaign_report.h"

namespace vexa::host {
class Engine;
class ManualUtcClock;
class Selectable;
}  // namespace vexa::host

namespace vexa {
class AutoPlayer;
}

namespace vexa::app {

struct CampaignOptions {
  int firstStage = 1;
  int lastStage = 200;
  int tries = 3;
  float skill = 0.7f;
  uint64_t seed = 1;
  // The scripted player's aim (see AutoPlayerOptions); 0 everywhere aims perfectly.
  float aimSpread = 0.0f;
  float reaction = 0.0f;
  float tapRate = 0.0f;
  std::filesystem::path outDir = "campaign";
  std::filesystem::path resourcesDir;  // empty: the build's data folder
  // A battle still running after this many game seconds is given up through the pause menu's
  // quit, as a player would, and counts as a lost try.
  double stageLimitSeconds = 1200.0;
};

struct CampaignArgs {
  std::optional<CampaignOptions> options;  // absent with `error`, or for --help
  std::string error;
  bool help = false;
};

// The words after "campaign": --stages A-B (or N), --tries N, --skill P, --seed S, --out DIR,
// --aim-spread PX, --reaction S, --tap-rate N,
// --resources DIR, --stage-limit SECONDS, --help.
CampaignArgs ParseCampaignArgs(const std::vector<std::string>& args);
std::string CampaignUsage();
// The subcommand: parses, runs, writes the report and the final profile; answers the exit status
// (0 when the campaign ran, even with walls; 1 when it could not run; 2 for a bad command line).
int RunCampaign(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

class CampaignRunner {
 public:
  // Progress lines (one per stage) go to `progress`.
  CampaignRunner(CampaignOptions options, std::ostream& progress);
  ~CampaignRunner();
  CampaignRunner(const CampaignRunner&) = delete;
  CampaignRunner& operator=(const CampaignRunner&) = delete;

  // Plays the range and writes campaign.csv, campaign.json, summary.md and the final profile.vexa
  // into the out folder. False, with the reason, when the run itself failed (the game could not
  // start, a screen never came); a lost stage is a finding, not a failure.
  bool Run(std::string* error);
  const CampaignReport& report() const { return report_; }
  // Polled every half second of play: once it answers true the campaign ends in order after the
  // frame, as a finding ("stopped"), with the report and the profile written.
  void SetStopRequest(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
  bool stopped() const { return stopped_; }

 private:
  struct Try;

  bool Frame(std::string* error);
  bool StepUntil(const std::function<bool()>& done, double seconds, const std::string& what, std::string* error);
  void Tap(const host::Selectable& widget);
  bool EnterMenu(std::string* error);
  bool WaitForCourage(std::string* error);
  bool PlayTry(Try& t, std::string* error);
  bool ReturnToMenu(std::string* error);
  bool WriteReport(std::string* error);
  // Shuts the game down, copies the saved profile into the out folder and writes the report.
  bool Close(std::string* error);
  void Finish();

  CampaignOptions options_;
  std::ostream& progress_;
  CampaignReport report_;
  std::filesystem::path dataDir_;
  std::shared_ptr<host::ManualUtcClock> clock_;
  std::unique_ptr<host::Engine> engine_;
  std::unique_ptr<AutoPlayer> player_;
  int64_t frames_ = 0;
  double playSeconds_ = 0.0;
  double waitSeconds_ = 0.0;
  int finishScreenFallbacks_ = 0;
  std::function<bool()> stopRequested_;
  bool stopped_ = false;
};

}  // namespace vexa::app
