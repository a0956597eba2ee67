/*
 * Turns the argument words into a CommandLine in one pass from left to right, or into the message
 * for the first thing found wrong. An option that needs a value takes the next word through a
 * small lambda that moves the loop index on, and numbers go through ParseNumber, which wants the
 * whole word to be a number. An option given twice keeps its last value, except that taps add up.
 * A first word of "profile" skips the pass and hands the rest over unread. After the pass the
 * report's folder is checked on disk, so a run that could not deliver its report is refused early.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "frontend/screenshot.h"

#include "net/base_url.h"

namespace vexa::app {
namespace {

// Reads a whole word as a number of T's type, with no locale involved. Overflow, an empty word, a
// leading space or a plus sign all answer false, and so does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // from_chars stops at the first character that does not fit and still reports success, so the
  // end pointer has to be compared too: "12x" reads 12 but stops before the x and is refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Nothing ties this text to the parser: an option or a limit changed in ParseCommandLine has to be
// changed here by hand. The adjacent literals join into one string, so each line brings its own
// line break and indent.
std::string UsageText() {
  return "usage:\n"
         "  vexa [--headless] [--frames N] [--seed S] [--data-dir DIR] [--resources DIR]\n"
         "       (without --headless the game opens its window when a display is available;\n"
         "        --frame-times FILE writes each window frame's interval and work in milliseconds)\n"
         "  vexa --screenshot FILE [--at-frame N] [--size WxH] [--tap NAME@FRAME ...] [other game options]\n"
         "  window or screenshot: [--strict-assets] makes a drawn picture that is missing an error naming it\n"
         "       [--backend-url URL] [--request-offset N] [--build-version TEXT]\n"
         "  vexa --headless --skip-splash --skip-menu [--stage N] [--frames F] [--report FILE]\n"
         "       [--autoplay [--skill P] [--aim-spread PX] [--reaction S] [--tap-rate N]]\n"
         "       (development start: plays stage N at once; the report is one JSON line about the stage;\n"
         "        --autoplay lets the scripted player fight it, hitting the reload hot zone with probability P;\n"
         "        its taps land PX pixels off (standard deviation, on a 1280-pixel-high screen), S seconds after\n"
         "        a new target shows, at most N a second; 0 is a perfect aim)\n"
         "  any game mode: [--record-audio FILE.wav] writes the game's sound, 48 kHz 16-bit stereo, in step\n"
         "       with the frames (800 samples a 1/60 s frame), the same for the same seed, and\n"
         "       FILE.clips.tsv, one line per sound started (clock, category, clip, pitch, pan)\n"
         "  vexa --dump-parameters [--data-dir DIR] [--resources DIR]\n"
         "  vexa profile show FILE\n"
         "  vexa profile write [--partial] JSON FILE\n"
         "  vexa campaign [--stages A-B] [--tries N] [--skill P] [--seed S] [--out DIR]\n"
         "       [--aim-spread PX] [--reaction S] [--tap-rate N]\n"
         "       (plays the stages headless with the scripted player; vexa campaign --help)\n";
}

// A failure drops the half-filled line and answers the message alone, so values may be parsed
// straight into the fields before their range is checked.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
  // Counts as the tool's name in first place only. The words after it are passed on unchecked, so
  // "profile write --partial a b" gives the tool write, --partial, a and b.
  if (!args.empty() && args[0] == "profile") {
    line.mode = CommandLine::Mode::ProfileTool;
    line.toolArgs.assign(args.begin() + 1, args.end());
    return {line, {}};
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option's value is the next argument unless that is an option itself: "--data-dir
    // --skip-splash" lacks its folder, it does not name one "--skip-splash".
    auto value = [&](std::string& out) -> bool {
      // Only a double dash marks an option, so "-5" still passes as a value and a negative number
      // can be given. The index moves on success only, which keeps the loop from reading the value
      // again as an option.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      // Keeps the order of the two options from mattering: a screenshot needs no window anyway, so
      // --headless before or after --screenshot still ends in Screenshot mode.
      if (line.mode != CommandLine::Mode::Screenshot) line.mode = CommandLine::Mode::Headless;
    } else if (a == "--screenshot") {
      // An empty word is refused as well as a missing one, because an empty string in these fields
      // stands for "not given" and the option would be dropped without a word.
      if (!value(line.screenshotFile) || line.screenshotFile.empty()) return fail("--screenshot needs a file name");
      line.mode = CommandLine::Mode::Screenshot;
    } else if (a == "--at-frame") {
      if (!value(v) || !ParseNumber(v, line.screenshotFrame) || line.screenshotFrame < 1)
        return fail("--at-frame needs a frame number, 1 or more");
    } else if (a == "--size") {
      // A missing value and a malformed one both become nullopt here and share one message.
      const auto size = value(v) ? frontend::ParsePixelSize(v) : std::nullopt;
      if (!size) return fail("--size needs WIDTHxHEIGHT in pixels, 16 to 8192 a side (720x1280)");
      line.screenshotWidth = size->width;
      line.screenshotHeight = size->height;
    } else if (a == "--tap") {
      const auto tap = value(v) ? ParseScriptedTap(v) : std::nullopt;
      if (!tap) return fail("--tap needs NAME@FRAME: a widget's object name and a frame, 1 or more");
      line.taps.push_back(*tap);
    } else if (a == "--dump-parameters") {
      line.mode = CommandLine::Mode::DumpParameters;
    } else if (a == "--help" || a == "-h") {
      line.mode = CommandLine::Mode::Help;
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, line.frames) || line.frames < 0)
        return fail("--frames needs a whole number of frames, 0 or more");
      // Needed beside the number itself: 600 may be the default or the user's own choice, and the
      // window and a reported stage treat the two differently.
      line.framesGiven = true;
    } else if (a == "--strict-assets") {
      line.strictAssets = true;
    } else if (a == "--skip-splash") {
      line.skipSplash = true;
    } else if (a == "--skip-menu") {
      line.skipMenu = true;
    } else if (a == "--stage") {
      int stage = 0;
      if (!value(v) || !ParseNumber(v, stage) || stage < 1) return fail("--stage needs a stage number, 1 or more");
      line.stage = stage;
    } else if (a == "--report") {
      if (!value(line.reportFile) || line.reportFile.empty()) return fail("--report needs a file");
    } else if (a == "--frame-times") {
      if (!value(line.frameTimesFile) || line.frameTimesFile.empty()) return fail("--frame-times needs a file");
    } else if (a == "--record-audio") {
      if (!value(line.recordAudioFile) || line.recordAudioFile.empty()) return fail("--record-audio needs a file");
    } else if (a == "--autoplay") {
      line.autoplay = true;
    } else if (a == "--skill") {
      float skill = 0.0f;
      // The range is written as a negated "inside" test because from_chars also reads "nan". Every
      // comparison with NaN is false, so the negation refuses it, where "skill < 0 || skill > 1"
      // would let it through. The float options below use the same form.
      if (!value(v) || !ParseNumber(v, skill) || !(skill >= 0.0f && skill <= 1.0f))
        return fail("--skill needs a probability from 0 to 1");
      line.skill = skill;
    } else if (a == "--aim-spread") {
      if (!value(v) || !ParseNumber(v, line.aimSpread) || !(line.aimSpread >= 0.0f && line.aimSpread <= 500.0f))
        return fail("--aim-spread needs pixels from 0 to 500");
    } else if (a == "--reaction") {
      if (!value(v) || !ParseNumber(v, line.reaction) || !(line.reaction >= 0.0f && line.reaction <= 5.0f))
        return fail("--reaction needs seconds from 0 to 5");
    } else if (a == "--tap-rate") {
      if (!value(v) || !ParseNumber(v, line.tapRate) || !(line.tapRate >= 0.0f && line.tapRate <= 60.0f))
        return fail("--tap-rate needs taps a second from 0 (no cap) to 60");
    } else if (a == "--seed") {
      // The seed is unsigned, so "-1" is refused rather than wrapped to a huge number.
      if (!value(v) || !ParseNumber(v, line.seed)) return fail("--seed needs a whole number");
    } else if (a == "--data-dir") {
      if (!value(line.dataDir) || line.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--resources") {
      if (!value(line.resourcesDir) || line.resourcesDir.empty()) return fail("--resources needs a folder");
    } else if (a == "--backend-url") {
      if (!value(line.backendUrl) || line.backendUrl.empty()) return fail("--backend-url needs an address");
      std::string why;
      // Parsed here for the check alone, so that a bad address is reported with its reason before
      // the game starts; the text itself is what gets stored.
      if (!net::BaseUrl::Parse(line.backendUrl, &why)) return fail("--backend-url " + line.backendUrl + ": " + why);
    } else if (a == "--build-version") {
      if (!value(line.buildVersion) || line.buildVersion.empty()) return fail("--build-version needs a label");
    } else if (a == "--request-offset") {
      // Zero and negative offsets are valid, so the field is an optional: unset means the option
      // was not given, which 0 could not express.
      std::int64_t offset = 0;
      if (!value(v) || !ParseNumber(v, offset)) return fail("--request-offset needs a whole number");
      line.requestOffset = offset;
    } else {
      return fail("unknown option: " + a);
    }
  }
  // The report is written after the stage: a folder it cannot go into is refused before the
  // stage is played and saved, not after.
  if (!line.reportFile.empty()) {
    // A bare file name has an empty parent path: "run.json" gives "" and is checked as ".", while
    // "out/run.json" is checked as "out".
    const std::filesystem::path folder = std::filesystem::path(line.reportFile).parent_path();
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    std::error_code ec;
    // With the error_code overload a path that cannot be examined answers false instead of
    // throwing, and gets the same message as a missing folder.
    if (!std::filesystem::is_directory(where, ec)) {
      return fail("--report " + line.reportFile + ": the folder " + where.string() + " does not exist");
    }
    if (::access(where.c_str(), W_OK) != 0) {
      return fail("--report " + line.reportFile + ": the folder " + where.string() + " cannot be written");
    }
  }
  return {line, {}};
}

}  // namespace vexa::app
