#include "app/game_runner.h"

#include <exception>

#include "config/data_error.h"
#include "config/game_data_parameters.h"
#include "config/game_data_store.h"
#include "config/resources_text_loader.h"
#include "host/engine.h"
#include "host/files.h"
#include "net/network_manager.h"
#include "net/network_settings.h"
#include "profile/profile_tool.h"
#include "scenes/game_scenes.h"

namespace vexa::app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

host::EngineConfig MakeConfig(const CommandLine& line) {
  host::EngineConfig config;
  if (!line.resourcesDir.empty()) config.dataDir = line.resourcesDir;
  if (!line.dataDir.empty()) config.persistentDir = line.dataDir;
  config.seed = line.seed;
  return config;
}

constexpr const char* kNetworkSettingsFile = "network.json";

// Backend settings: "network.json" in the data folder, else the shipped document, with the command
// line on top. Nothing set anywhere leaves the choice to the backend client.
bool BackendSettings(const CommandLine& line, host::Engine& engine, std::optional<net::NetworkSettings>& out,
                     std::ostream& err) {
  const auto local = engine.application().persistentDataPath() / kNetworkSettingsFile;
  std::optional<std::string> text = host::ReadFile(local);
  std::string source = local.string();
  if (!text && (!line.backendUrl.empty() || line.requestOffset || !line.buildVersion.empty())) {
    text = engine.resources().Text(NetworkManager::kSettingsResource);
    source = "the shipped network settings";
  }
  if (text) {
    std::string error;
    out = net::NetworkSettings::FromJson(*text, &error);
    if (!out) {
      err << "vexa: " << source << ": " << error << "\n";
      return false;
    }
  }
  if (!line.backendUrl.empty() || line.requestOffset || !line.buildVersion.empty()) {
    if (!out) out.emplace();
    if (!line.backendUrl.empty()) out->baseURL = line.backendUrl;
    if (line.requestOffset) out->requestIdOffset = line.requestOffset;
    if (!line.buildVersion.empty()) out->buildVersion = line.buildVersion;
  }
  return true;
}

int RunHeadless(const CommandLine& line, std::ostream& out, std::ostream& err) {
  host::Engine engine(MakeConfig(line));
  scenes::GameOptions options;
  if (!BackendSettings(line, engine, options.network, err)) return 1;
  scenes::RegisterGameScenes(engine, options);
  engine.scenes().LoadScene(host::kSplashSceneIndex);
  for (int i = 0; i < line.frames; ++i) engine.Step(kHeadlessFrame);
  out << "vexa: ran " << engine.time().frameCount() << " frames headless ("
      << engine.time().unscaledTime() << " s); data folder "
      << engine.application().persistentDataPath().string() << "\n";
  engine.Shutdown();
  return 0;
}

// Loads the shipped documents without a scene and writes the derived values at starting levels.
int RunDumpParameters(const CommandLine& line, std::ostream& out, std::ostream& err) {
  host::Engine engine(MakeConfig(line));
  GameDataStore store;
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
  try {
    switch (line.mode) {
      case CommandLine::Mode::Help:
        out << UsageText();
        return 0;
      case CommandLine::Mode::Headless:
        return RunHeadless(line, out, err);
      case CommandLine::Mode::DumpParameters:
        return RunDumpParameters(line, out, err);
      case CommandLine::Mode::ProfileTool:
        return RunProfileTool(line.toolArgs, out, err);
    }
  } catch (const DataError& e) {
    err << "vexa: a shipped document is damaged: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "vexa: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vexa::app
