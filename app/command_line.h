// The vexa executable's command line: which mode to run and the options shared by every mode.
// Parsing never exits the process; a bad option comes back as an error message for main to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/scripted_taps.h"

namespace vexa::app {

struct CommandLine {
  // Window falls back to Headless (and says so) when there is no display.
  enum class Mode { Window, Headless, Screenshot, DumpParameters, ProfileTool, Help };
  Mode mode = Mode::Window;
  int frames = 600;
  bool framesGiven = false;    // the window runs until closed unless --frames is given
  std::string screenshotFile;  // --screenshot FILE
  int screenshotFrame = 180;   // --at-frame N
  int screenshotWidth = 720, screenshotHeight = 1280;  // --size WxH
  bool strictAssets = false;   // --strict-assets: a drawn sprite handle without a picture is an error
  std::uint64_t seed = 1;
  std::string dataDir;         // persistent data folder; empty means the platform default
  std::string resourcesDir;    // shipped documents; empty means the build's data/ folder
  std::string backendUrl;      // overrides the backend settings file when set
  std::optional<std::int64_t> requestOffset;
  std::string buildVersion;
  std::vector<std::string> toolArgs;  // what follows "profile"
  // Taps on named widgets at given frames (--tap NAME@FRAME, repeatable), for pictures of screens
  // that are reached by tapping.
  std::vector<ScriptedTap> taps;
  // Development start: no title sequence (--skip-splash), straight into the stage (--skip-menu), the
  // profile's stage first (--stage N), and one JSON line about the stage when it ends (--report FILE).
  bool skipSplash = false;
  bool skipMenu = false;
  std::optional<int> stage;
  std::string reportFile;
  // The game's mix written to a WAV file in step with the frames (--record-audio FILE).
  std::string recordAudioFile;
  // The window writes each frame's interval and work in milliseconds here (--frame-times FILE).
  std::string frameTimesFile;
  // The scripted player plays the stage (--autoplay), timing reload taps in the hot zone with the
  // probability --skill P (0..1).
  bool autoplay = false;
  float skill = 0.8f;
  // Its aim (--aim-spread PX, --reaction S, --tap-rate N): 0 everywhere is the perfect aim.
  float aimSpread = 0.0f;
  float reaction = 0.0f;
  float tapRate = 0.0f;
};

// Returns the parsed line, or the message that explains what was wrong.
struct ParseResult {
  std::optional<CommandLine> line;
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vexa::app
