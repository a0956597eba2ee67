/*
 * Runs the mode the command line chose and answers the exit status. The headless, window and
 * screenshot modes share RunGame, which sets the game up, calls the frame loop the mode passes in,
 * then closes the recordings, writes the report, prints a summary and shuts the engine down. The
 * set-up order matters: signals, resources, folder lock, engine, settings, scenes, recording, and
 * the first scene last. Each loop polls the stop request and calls CheckGameFrame, so that
 * unreadable game data ends the run. Dumping parameters and the profile tool do not go through
 * RunGame.
 */
#include "app/game_runner.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <iomanip>

#include "app/data_folder_lock.h"
#include "app/level_report.h"
#include "app/played_clips_log.h"
#include "app/platform_services.h"
#include "app/stop_signals.h"
#include "autoplay/auto_player.h"
#include "config/data_error.h"
#include "config/game_scene_type.h"
#include "config/game_data.h"
#include "config/game_data_parameters.h"
#include "config/game_data_store.h"
#include "config/resources_text_loader.h"
#include "frontend/desktop_notifier.h"
#include "frontend/game_window.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_window_context.h"
#include "host/engine.h"
#include "host/files.h"
#include "host/media_system.h"
#include "host/wav_recorder.h"
#include "net/network_manager.h"
#include "net/network_settings.h"
#include "profile/profile_manager.h"
#include "profile/profile_tool.h"
#include "scenes/game_scenes.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;

// The fixed game time of one headless step, whatever the step takes in real time: the default 600
// frames are 10 game seconds on a fast or a slow machine.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Empty folder options leave the defaults of EngineConfig in place; the seed is always set.
host::EngineConfig MakeConfig(const CommandLine& line) {
  host::EngineConfig config;
  if (!line.resourcesDir.empty()) config.dataDir = line.resourcesDir;
  if (!line.dataDir.empty()) config.persistentDir = line.dataDir;
  config.seed = line.seed;
  return config;
}

// The shipped documents must be there before anything starts: without them no profile can be
// loaded or created, and the game must not run on and save a blank one.
bool CheckResources(const host::EngineConfig& config, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(config.dataDir, ec)) return true;
  err << "vexa: the game-data folder " << config.dataDir.string() << " does not exist\n";
  return false;
}

// The three values are passed on as given, blank or unset ones included, for ResolveSettings to
// deal with.
net::NetworkSettingsOverrides Overrides(const CommandLine& line) {
  net::NetworkSettingsOverrides o;
  o.baseURL = line.backendUrl;
  o.requestIdOffset = line.requestOffset;
  o.buildVersion = line.buildVersion;
  return o;
}

// The profile part of the closing summary line. It has to cope with a run that ended before a
// profile was ready, for instance one stopped in its first frames, hence TryInstance and the
// readiness test before the load status is asked.
std::string ProfileSummary() {
  const ProfileManager* profiles = ProfileManager::TryInstance();
  if (profiles == nullptr || !profiles->profileReady()) return "no profile loaded";
  switch (profiles->loadStatus()) {
    case ProfileStore::LoadStatus::Loaded: return "profile loaded";
    case ProfileStore::LoadStatus::LoadedFromBackup: return "profile recovered";
    case ProfileStore::LoadStatus::Unreadable: return "profile created (the unreadable files were kept aside)";
    // Shares the return below the switch. With each status named and no default label, the
    // compiler can warn when a new one is added.
    case ProfileStore::LoadStatus::NoProfile: break;
  }
  return "profile created";
}

std::string BackendSummary() {
  const NetworkManager* network = NetworkManager::TryInstance();
  if (network == nullptr || !network->configured()) return "no backend configured";
  return network->backendReached() ? "backend reached" : "backend not reached";
}

}  // namespace

// Called after a frame; nullopt means carry on. No GameData yet, or data neither loaded nor failed
// so far, is no error, since loading goes on while the scenes run. Only a recorded load error
// prints its reason and ends the run with 1.
std::optional<int> CheckGameFrame(host::Engine& engine, std::ostream& err) {
  const GameData* data = GameData::TryInstance();
  if (data == nullptr || data->isLoaded() || data->loadError().empty()) return std::nullopt;
  err << "vexa: the game data in " << engine.config().dataDir.string() << " cannot be loaded: " << data->loadError()
      << "\n";
  return 1;
}

// The loop's answer becomes the exit status, unless the set-up, a recording or the report fails,
// which gives 1. The loop runs inside this call, so it may hold references to the caller's locals.
int RunGame(const CommandLine& line, std::ostream& out, std::ostream& err, const GameLoop& loop) {
  // Before anything else, so that every thread started later holds the two signals back too.
  StopSignals stop;
  const host::EngineConfig config = MakeConfig(line);
  if (!CheckResources(config, err)) return 1;
  // Worked out before the engine exists, because the lock has to be taken on the real folder
  // first, the platform's default included.
  const fs::path dataDir = config.persistentDir.empty() ? host::Application::DefaultPersistentDir() : config.persistentDir;
  // Declared before the engine and so destroyed after it: the folder stays locked until the engine
  // is gone, and no second game can open the profile while this one may still write it.
  const DataFolderLock lock(dataDir);
  if (!lock.locked()) {
    err << "vexa: " << lock.error() << "\n";
    return 1;
  }

  host::Engine engine(config);
  scenes::GameOptions options;
  std::string error;
  if (!NetworkManager::ResolveSettings(engine, Overrides(line), options.network, &error)) {
    err << "vexa: " << error << "\n";
    return 1;
  }
  options.skipSplash = line.skipSplash;
  options.skipMenu = line.skipMenu;
  options.stage = line.stage;
  scenes::RegisterGameScenes(engine, options);
  std::optional<AutoPlayer> autoplayer;
  if (line.autoplay) {
    // Shares the engine's seed, so one --seed value fixes both. Being declared after the engine,
    // the player is also destroyed before it.
    autoplayer.emplace(engine, AutoPlayerOptions{.skill = line.skill,
                                                 .seed = line.seed,
                                                 .aimSpread = line.aimSpread,
                                                 .reaction = line.reaction,
                                                 .tapRate = line.tapRate});
  }
  std::shared_ptr<host::WavRecorder> recorder;
  std::optional<PlayedClipsLog> clipsLog;
  if (!line.recordAudioFile.empty()) {
    try {
      // Shared with the media system, which feeds it as a sink, while this function keeps its own
      // hold to close the file after the loop. The clips log is made in the same try block, so
      // past this point a recorder means there is a log too.
      recorder = std::make_shared<host::WavRecorder>(line.recordAudioFile);
      clipsLog.emplace(engine, PlayedClipsLog::PathFor(line.recordAudioFile));
    } catch (const std::exception& e) {
      err << "vexa: " << e.what() << "\n";
      return 1;
    }
    host::MediaSystem::Of(engine).AddAudioSink(recorder);
  }
  // Comes last in the set-up: the scenes must be registered before one can be loaded by index, and
  // the audio sink is already in place for the first sound.
  engine.scenes().LoadScene(kSplashSceneIndex);

  // A steady clock, so that a change of the system time during a run cannot distort the measured
  // duration.
  const auto wallStart = std::chrono::steady_clock::now();
  const int status = loop(engine, [&] { return stop.Requested(); }, err);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  // This only tells the user. A stop by signal keeps the loop's status, which is 0 for the
  // headless loop, and the recordings and report below are still finished.
  if (stop.signal() != 0) out << "vexa: " << (stop.signal() == SIGINT ? "SIGINT" : "SIGTERM") << ": stopping\n";
  if (recorder) {
    // Taken off the media system before the file is closed, so that no more sound reaches a closed
    // recorder.
    host::MediaSystem::Of(engine).RemoveAudioSink(recorder.get());
    if (!recorder->Close(&error)) {
      err << "vexa: " << error << "\n";
      // A failed recording must not cost the player's progress: the engine is still shut down in
      // order, which saves the profile, before the failure is answered. The two failure paths
      // below do the same.
      engine.Shutdown();
      return 1;
    }
    if (!clipsLog->Close(&error)) {
      err << "vexa: " << error << "\n";
      engine.Shutdown();
      return 1;
    }
    out << "vexa: recorded " << recorder->framesWritten() << " samples of sound to " << line.recordAudioFile
        << ", the clips played to " << PlayedClipsLog::PathFor(line.recordAudioFile).string() << "\n";
  }
  if (!line.reportFile.empty()) {
    // Has to come before the shutdown, because the report is read from the engine and its running
    // game.
    if (!WriteLevelReport(line.reportFile, engine, &error)) {
      err << "vexa: could not write the report " << line.reportFile << ": " << error << "\n";
      engine.Shutdown();
      return 1;
    }
    out << "vexa: " << LevelReportLine(engine) << "\n";
  }
  const std::string scene = engine.scenes().activeScene().name;
  // The precision set on the stream holds until it is changed: two decimals for the game seconds,
  // three for the wall time.
  out << "vexa: ran " << engine.time().frameCount() << " frames, " << std::fixed << std::setprecision(2)
      << engine.time().unscaledTime() << " game seconds in " << std::setprecision(3) << wall << " s; scene "
      << (scene.empty() ? std::string("none") : "\"" + scene + "\"") << " reached; " << ProfileSummary() << "; "
      << BackendSummary() << "; data folder " << engine.application().persistentDataPath().string() << "\n";
  // The orderly shutdown: every destroy handler runs and the profile is saved.
  engine.Shutdown();
  return status;
}

namespace {

// A reported stage without --frames plays to its end (a boss stage takes minutes), within a bound
// that no stage of the game comes near: an hour of game time.
constexpr int kReportedStageFrameCap = 60 * 60 * 60;

// Steps the game at the fixed frame time until the frames are used up, a stop is asked for, the
// game quits, its data fails to load or, with a report, the stage ends.
int RunHeadless(const CommandLine& line, std::ostream& out, std::ostream& err) {
  return RunGame(line, out, err, [&line](host::Engine& engine, const std::function<bool()>& stopRequested,
                                         std::ostream& errors) {
    app::InstallHeadlessServices();
    // The cap is 60 x 60 x 60 = 216000 frames, 3600 game seconds at 60 a second. It replaces the
    // default 600, which would cut a stage off after 10 seconds; a --frames given by the user
    // still wins.
    const int frames = !line.reportFile.empty() && !line.framesGiven ? kReportedStageFrameCap : line.frames;
    // The game may quit by itself (a quit button): a shut-down engine takes no more frames.
    for (int i = 0; i < frames && !stopRequested() && !engine.isShutDown(); ++i) {
      engine.Step(kHeadlessFrame);
      if (auto failed = CheckGameFrame(engine, errors)) return *failed;
      // A reported run ends with its stage.
      if (!line.reportFile.empty() && StageEnded()) break;
    }
    return 0;
  });
}

// The desktop window, or the headless game when no display can be had.
int RunWindow(const CommandLine& line, std::ostream& out, std::ostream& err) {
  std::string why;
  // Asked before RunGame has set anything up, so the whole run can simply be handed to
  // RunHeadless.
  if (!frontend::SdlWindowContext::DisplayAvailable(&why)) {
    err << "vexa: " << why << "; running headless\n";
    return RunHeadless(line, out, err);
  }
  return RunGame(line, out, err, [&line](host::Engine& engine, const std::function<bool()>& stopRequested,
                                         std::ostream& errors) {
    auto notifier = std::make_shared<frontend::DesktopNotifier>();
    // The lambda holds the notifier by shared pointer, which keeps it alive for as long as the
    // services keep the callback, even after this loop has returned.
    app::InstallWindowServices(
        [notifier](const std::string& title, const std::string& text) { return notifier->Post(title, text); });
    frontend::WindowOptions options;
    // -1 stands for no limit: the window runs until it is closed.
    options.maxFrames = line.framesGiven ? line.frames : -1;
    options.strictAssets = line.strictAssets;
    options.frameTimesFile = line.frameTimesFile;
    std::unique_ptr<frontend::GameWindow> window;
    try {
      // Opening the window can still fail after the display check passed. By then the engine is
      // built and the folder locked, so the handler steps this same engine; calling RunHeadless
      // would set up a second engine and ask for the lock again.
      window = std::make_unique<frontend::GameWindow>(engine, options);
    } catch (const frontend::ContextError& e) {
      errors << "vexa: " << e.what() << "; running headless\n";
      // The game may quit by itself (a quit button): a shut-down engine takes no more frames.
    for (int i = 0; i < line.frames && !stopRequested() && !engine.isShutDown(); ++i) {
        engine.Step(kHeadlessFrame);
        if (auto failed = CheckGameFrame(engine, errors)) return *failed;
      }
      return 0;
    }
    // The window drives its own frames, so the data check goes in as a callback.
    return window->Run(stopRequested, [&] { return CheckGameFrame(engine, errors); });
  });
}

// Steps the game to a frame without any display and writes that frame as a PNG.
int RunScreenshot(const CommandLine& line, std::ostream& out, std::ostream& err) {
  return RunGame(line, out, err, [&line, &out](host::Engine& engine, const std::function<bool()>& stopRequested,
                                               std::ostream& errors) {
    // No notifier is passed: a run that only makes a picture has nothing to post to the desktop.
    app::InstallWindowServices({});
    frontend::ScreenshotOptions options;
    options.file = line.screenshotFile;
    options.atFrame = line.screenshotFrame;
    options.size = {line.screenshotWidth, line.screenshotHeight};
    options.strictAssets = line.strictAssets;
    std::unique_ptr<frontend::Screenshot> shot;
    try {
      shot = std::make_unique<frontend::Screenshot>(engine, options);
    } catch (const frontend::ContextError& e) {
      errors << "vexa: " << e.what() << "\n";
      // Unlike the window there is no headless fallback, since without a context there would be no
      // picture to write.
      return 1;
    }
    // Lives outside the callback because one object has to follow the taps across all the frames.
    ScriptedTaps taps(line.taps);
    return shot->Run(
        stopRequested,
        [&]() -> std::optional<int> {
          // Checked before the taps, so that a data failure is reported as such and not as a
          // widget that never appeared.
          if (auto failed = CheckGameFrame(engine, errors)) return failed;
          taps.AfterFrame(engine, errors);
          return std::nullopt;
        },
        out, errors);
  });
}

// Loads the shipped documents without a scene and writes the derived values at starting levels.
int RunDumpParameters(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const host::EngineConfig config = MakeConfig(line);
  if (!CheckResources(config, err)) return 1;
  // No scene is registered or loaded: the engine only supplies the resources and the data folder's
  // path.
  host::Engine engine(config);
  GameDataStore store;
  // A damaged document surfaces as a DataError, which Run catches and reports, so nothing is
  // written from half-read data.
  store.Load(ResourcesTextLoader(engine.resources()));
  const auto folder = engine.application().persistentDataPath();
  std::string error;
  if (!WriteGameDataParameters(store, folder, &error)) {
    err << "vexa: could not write " << kGameDataParametersFileName << ": " << error << "\n";
    return 1;
  }
  out << "vexa: wrote " << (folder / kGameDataParametersFileName).string() << "\n";
  return 0;
}

}  // namespace

int Run(const CommandLine& line, std::ostream& out, std::ostream& err) {
  // Exceptions from any mode become a message and status 1 here. On the way the locals of RunGame
  // are destroyed in reverse order, the engine first and the folder lock after it.
  try {
    switch (line.mode) {
      case CommandLine::Mode::Help:
        out << UsageText();
        return 0;
      case CommandLine::Mode::Headless:
        return RunHeadless(line, out, err);
      case CommandLine::Mode::Window:
        return RunWindow(line, out, err);
      case CommandLine::Mode::Screenshot:
        return RunScreenshot(line, out, err);
      case CommandLine::Mode::DumpParameters:
        return RunDumpParameters(line, out, err);
      case CommandLine::Mode::ProfileTool:
        return RunProfileTool(line.toolArgs, out, err);
    }
  } catch (const DataError& e) {
    // Handlers are tried in order, so this one stands before the general one to say that a shipped
    // document is at fault.
    err << "vexa: a shipped document is damaged: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "vexa: " << e.what() << "\n";
    return 1;
  }
  // Each mode returns inside the switch; this line only gives the function a value should the mode
  // match no case.
  return 0;
}

}  // namespace vexa::app
