// The executable's modes, run in-process against a fresh data folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <unistd.h>

#include "app/command_line.h"
#include "app/data_folder_lock.h"
#include "app/game_runner.h"
#include "app/played_clips_log.h"
#include "host/engine.h"
#include "profile/profile_manager.h"
#include "profile/profile_store.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;

// Gives each test a data folder of its own, named after the process and the test, so parallel test
// processes do not share a profile. The texts in out_ and err_ pile up over several runs within a
// test, which is why some tests clear them in between.
class GameRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vexa-app-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise pass its profile on to
    // this test. The folder itself is not created here.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Parses and runs like a command line. A parse error ends up in err_ with status 2, so tests
  // read refused options and failed runs from the same stream.
  int RunArgs(std::vector<std::string> args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.line) {
      err_ << parsed.error;
      return 2;
    }
    return app::Run(*parsed.line, out_, err_);
  }

  // For tests that need the parsed line itself. A parse error marks the test as failed but does
  // not stop it; the caller then goes on with a default line.
  CommandLine Line(std::vector<std::string> args) {
    ParseResult parsed = ParseCommandLine(args);
    EXPECT_TRUE(parsed.line.has_value()) << parsed.error;
    return parsed.line.value_or(CommandLine{});
  }

  // A file that cannot be opened gives an empty string, the same as an empty file, so callers that
  // compare contents have to rule out emptiness separately.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

// A player's saved game, then a start whose shipped documents are missing or damaged: the game
// stops with a message naming the folder, and neither the profile nor its backup is touched.
TEST_F(GameRunnerTest, MissingOrDamagedGameDataStopsTheGameAndKeepsTheProfile) {
  const fs::path data = dir_ / "data";
  ASSERT_EQ(RunArgs({"--headless", "--frames", "3", "--data-dir", data.string()}), 0) << err_.str();
  ASSERT_EQ(RunArgs({"--headless", "--frames", "3", "--data-dir", data.string()}), 0) << err_.str();
  const std::string profile = Bytes(data / "profile.vexa");
  const std::string backup = Bytes(data / "profile.vexa.bak");
  // Without these two checks the comparisons below could pass on two missing files, empty against
  // empty.
  ASSERT_FALSE(profile.empty());
  ASSERT_FALSE(backup.empty());

  // The two cases differ in how far loading gets: the first folder does not exist at all, the
  // second holds a document that is not valid JSON.
  fs::create_directories(dir_ / "damaged" / "GameData");
  std::ofstream(dir_ / "damaged" / "GameData" / "GameData.json") << "{ this is not JSON";
  struct Case {
    fs::path resources;
    std::string message;
  };
  for (const Case& c : {Case{dir_ / "nowhere", "the game-data folder " + (dir_ / "nowhere").string() + " does not exist"},
                        Case{dir_ / "damaged", (dir_ / "damaged").string() + " cannot be loaded"}}) {
    // Started twice in a row, because harm to the backup may show only after a second start.
    for (int start = 0; start < 2; ++start) {
      // Cleared so that the message found belongs to this start and not to the one before.
      err_.str("");
      EXPECT_EQ(RunArgs({"--headless", "--frames", "5", "--data-dir", data.string(), "--resources", c.resources.string()}), 1);
      EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Bytes(data / "profile.vexa"), profile) << c.resources;
    EXPECT_EQ(Bytes(data / "profile.vexa.bak"), backup) << c.resources;
  }
}

// SIGTERM and Ctrl-C end the game through its orderly shutdown: the profile, changed in memory
// only, is on disk afterwards and the run counts as a success.
TEST_F(GameRunnerTest, StopSignalsSaveTheProfileAndExitCleanly) {
  // Each signal gets its own folder, so the tokens saved after the first cannot make the second
  // pass.
  for (int sig : {SIGTERM, SIGINT}) {
    const fs::path data = dir_ / std::to_string(sig);
    int stepped = 0;
    // RunGame is given this lambda as its loop, so the test decides when the signal comes while
    // start and shutdown stay the game's own.
    const int status = RunGame(Line({"--headless", "--data-dir", data.string()}), out_, err_,
                               [&](host::Engine& engine, const std::function<bool()>& stopRequested, std::ostream&) {
                                 while (!stopRequested()) {
                                   engine.Step(1.0f / 60.0f);
                                   // On the third step the profile is changed in memory and the
                                   // signal is sent to this same thread. The next stopRequested
                                   // must answer true, which is why exactly 3 steps are expected
                                   // afterwards.
                                   if (++stepped == 3) {
                                     ProfileManager::Instance().Profile().playerTokens = 4321;
                                     pthread_kill(pthread_self(), sig);
                                   }
                                   // Keeps a lost signal from hanging the test: step 101 leaves
                                   // the loop with status 3, and the status check fails.
                                   if (stepped > 100) return 3;  // the signal was lost
                                 }
                                 return 0;
                               });
    EXPECT_EQ(status, 0) << err_.str();
    EXPECT_EQ(stepped, 3);
    // Read back from the file, not from the manager, so the value must have reached the disk.
    EXPECT_EQ(ProfileStore::ReadProfileFile(data / "profile.vexa").playerTokens, 4321u);
  }
}

TEST_F(GameRunnerTest, ASecondGameOnTheSameDataFolderRefusesToStart) {
  const fs::path data = dir_ / "data";
  // Held until the test ends, so the folder is locked for the whole run below. The lock has to
  // work within one process too, since both sides live in this one.
  DataFolderLock first(data);
  ASSERT_TRUE(first.locked()) << first.error();
  EXPECT_EQ(RunArgs({"--headless", "--frames", "5", "--data-dir", data.string()}), 1);
  EXPECT_NE(err_.str().find("already running"), std::string::npos) << err_.str();
  // The refusal must come before the first save: no profile may appear in a folder that belongs to
  // another game.
  EXPECT_FALSE(fs::exists(data / "profile.vexa"));
}

TEST_F(GameRunnerTest, SummarySaysWhatHappened) {
  ASSERT_EQ(RunArgs({"--headless", "--frames", "6", "--data-dir", dir_.string()}), 0) << err_.str();
  const std::string first = out_.str();
  // 6 frames of 1/60 s make the 0.10 game seconds. The real time that follows varies and is not
  // compared.
  EXPECT_NE(first.find("ran 6 frames, 0.10 game seconds in "), std::string::npos) << first;
  EXPECT_NE(first.find("scene \"Splash\" reached; profile created; "), std::string::npos) << first;
  // Cleared so that the second summary is searched alone; the folder stays the same, so this run
  // finds the profile the first one created.
  out_.str("");
  // No backend is expected to answer at this local address. The run must still end with 0: a
  // backend out of reach is reported in the summary and does not fail the game.
  ASSERT_EQ(RunArgs({"--headless", "--frames", "6", "--data-dir", dir_.string(), "--backend-url", "http://127.0.0.1:9/",
                     "--request-offset", "5"}),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("profile loaded; backend not reached"), std::string::npos) << out_.str();
}

// Every picture the game draws on its scenes and screens ships in data/: a strict screenshot of
// each fails naming any sprite handle that has no picture.
TEST_F(GameRunnerTest, EveryScreenDrawsOnlyPicturesThatShip) {
  // Each row holds the options that lead to one screen. Taps are written as widget@frame, and
  // later taps rely on earlier ones: in the longest row frame 60 opens the pre-game screen, frame
  // 100 the equipment tab and frame 130 the perks tab, and the picture is taken at 190, 60 frames
  // after the last tap.
  const std::vector<std::vector<std::string>> shots = {
      {"--at-frame", "40"},                                              // the title sequence
      {"--at-frame", "900"},                                             // the main menu
      {"--skip-splash", "--tap", "SurvivalButton@60", "--at-frame", "140"},  // the pre-game screen
      {"--skip-splash", "--tap", "SurvivalButton@60", "--tap", "EquipmentTab@100", "--at-frame", "160"},
      {"--skip-splash", "--tap", "SurvivalButton@60", "--tap", "EquipmentTab@100", "--tap", "PerksSubTab@130",
       "--at-frame", "190"},
      {"--skip-splash", "--skip-menu", "--stage", "1", "--at-frame", "8"},     // the loading screen
      {"--skip-splash", "--skip-menu", "--stage", "1", "--at-frame", "1500"},
      {"--skip-splash", "--skip-menu", "--stage", "10", "--at-frame", "1100"},
      {"--skip-splash", "--skip-menu", "--stage", "30", "--at-frame", "1100"},
  };
  int n = 0;
  // Taken by value, since the common options are inserted in front of each row.
  for (std::vector<std::string> args : shots) {
    const std::string name = "shot" + std::to_string(n++);
    // A data folder per shot keeps one shot's profile from changing the next screen, and the fixed
    // seed makes a failure repeatable.
    args.insert(args.begin(), {"--screenshot", (dir_ / (name + ".png")).string(), "--strict-assets", "--seed", "7",
                               "--data-dir", (dir_ / name).string()});
    err_.str("");
    // The last argument is the frame number, which helps tell the shots apart in a failure.
    EXPECT_EQ(RunArgs(args), 0) << args[args.size() - 1] << ": " << err_.str();
    EXPECT_TRUE(fs::exists(dir_ / (name + ".png"))) << name;
  }
}

TEST_F(GameRunnerTest, HeadlessRunStepsTheRequestedFrames) {
  ASSERT_EQ(RunArgs({"--headless", "--frames", "30", "--data-dir", dir_.string(), "--seed", "7"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("ran 30 frames"), std::string::npos) << out_.str();
}

// A recorded stage: 48 kHz 16-bit stereo, 800 samples a frame, the same bytes for the same seed,
// and the same stage as a run that records nothing.
TEST_F(GameRunnerTest, RecordingTheSoundIsDeterministicAndChangesNothingInTheGame) {
  // Plays the same seeded stage into a fresh data folder and returns the report's text. Only the
  // file names and the recording option differ between runs, so any difference in the report comes
  // from recording or from chance that the seed does not govern.
  auto run = [this](const std::string& name, bool record) {
    const fs::path data = dir_ / name;
    // The report is written directly into this folder, and a report into a missing folder is
    // refused, so it must exist before the run.
    fs::create_directories(dir_);
    std::vector<std::string> args = {"--headless", "--skip-splash", "--skip-menu", "--stage", "1", "--autoplay",
                                     "--frames", "720", "--seed", "3", "--data-dir", data.string(),
                                     "--report", (dir_ / (name + ".json")).string()};
    if (record) {
      args.push_back("--record-audio");
      args.push_back((dir_ / (name + ".wav")).string());
    }
    EXPECT_EQ(RunArgs(args), 0) << err_.str();
    return Bytes(dir_ / (name + ".json"));
  };
  const std::string silent = run("silent", false);
  const std::string first = run("first", true);
  const std::string second = run("second", true);
  EXPECT_EQ(first, silent) << "recording changed the stage";
  EXPECT_EQ(second, silent);
  const std::string wav = Bytes(dir_ / "first.wav");
  // A 44-byte header, then 720 game frames of 800 samples at 4 bytes per stereo sample: 2,304,044
  // bytes. It is an ASSERT because the reads below use fixed offsets.
  ASSERT_EQ(wav.size(), 44u + 720u * 800u * 4u);
  EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
  // Reads a little-endian number: byte i is shifted up by 8 * i bits. The bytes 80 BB 00 00 give
  // 0xBB80, which is 48000. The cast to unsigned char keeps bytes from 80 upwards from being
  // sign-extended.
  auto le = [&wav](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(wav[at + i])) << (8 * i);
    return v;
  };
  // Offsets in the standard WAV header: channels at 22, sample rate at 24, bits per sample at 34
  // and the size of the sample data at 40.
  EXPECT_EQ(le(22, 2), 2u);
  EXPECT_EQ(le(24, 4), 48000u);
  EXPECT_EQ(le(34, 2), 16u);
  EXPECT_EQ(le(40, 4), 720u * 800u * 4u);
  EXPECT_EQ(wav, Bytes(dir_ / "second.wav")) << "two recordings of the same seed differ";
  // The search starts behind the header, whose own bytes are not all zero.
  EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the stage was silent";
}

// What a recorded stage logs as played matches what the stage did: a shot sound per shot fired, a
// chime per hot reload, barrier hits while enemies strike it, and the stage pair of music under it
// all along.
TEST_F(GameRunnerTest, ARecordedStagesPlayedClipsMatchItsReport) {
  fs::create_directories(dir_);
  const fs::path wavFile = dir_ / "stage.wav";
  // A slow scripted player on stage 20: enemies reach the barrier and strike it.
  ASSERT_EQ(RunArgs({"--headless", "--skip-splash", "--skip-menu", "--stage", "20", "--autoplay", "--tap-rate", "0.3",
                     "--frames", "4800", "--seed", "3", "--data-dir", (dir_ / "data").string(), "--report", (dir_ / "stage.json").string(),
                     "--record-audio", wavFile.string()}),
            0)
      << err_.str();
  const nlohmann::json report = nlohmann::json::parse(Bytes(dir_ / "stage.json"));
  // The clip log's path is derived from the recording's path, so no option names it.
  std::istringstream log(Bytes(app::PlayedClipsLog::PathFor(wavFile)));
  std::map<std::string, int> played;
  std::set<std::string> music;
  std::string row;
  // The first row holds the column titles and is taken off here, so that it is not counted as a
  // clip.
  std::getline(log, row);
  EXPECT_EQ(row, "seconds\tcategory\tclip\tpitch\tpan");
  // Only the first three tab-separated columns are used; pitch and pan stay unread.
  while (std::getline(log, row)) {
    std::istringstream fields(row);
    std::string seconds, category, clip;
    std::getline(fields, seconds, '\t');
    std::getline(fields, category, '\t');
    std::getline(fields, clip, '\t');
    played[clip] += 1;
    // A set, because the question is which music was started, not how often.
    if (category == "Music") music.insert(clip);
  }
  const int shots = report.at("shots").get<int>();
  // Rules out a stage without shots, where the comparison below would hold as 0 against 0.
  ASSERT_GT(shots, 0);
  // Looking up a clip that was not logged adds it with a count of 0, so a missing sound fails as 0
  // against the number of shots.
  EXPECT_EQ(played["Audio/Weapons/gun_shot"], shots);
  EXPECT_EQ(played["Audio/Player/hot_reload"], report.at("hotReloads").get<int>());
  int barrierHits = 0;
  // Sums all clips whose name starts with the barrier prefix, since a hit may be played by
  // different variants.
  for (const auto& [clip, count] : played)
    if (clip.rfind("Audio/Battle/barrier_hit_", 0) == 0) barrierHits += count;
  // The barrier must have lost health, or the demand for hit sounds below would have no ground.
  ASSERT_LT(report.at("barrierHealth").get<float>(), report.at("barrierHealthMax").get<float>());
  EXPECT_GT(barrierHits, 0) << "enemies struck the barrier unheard";
  EXPECT_EQ(music, (std::set<std::string>{"Audio/Music/game_main", "Audio/Music/game_boss"}));

  // Music under the effects all along: no second of the stage is silent.
  const std::string wav = Bytes(wavFile);
  // Four bytes per stereo sample behind the 44-byte header. 4800 game frames of 800 samples give
  // 3,840,000, which is 80 seconds at 48 kHz.
  const size_t frames = (wav.size() - 44) / 4;
  // The first and the last second are left out: of 80 seconds, numbers 1 to 78 are measured.
  for (size_t second = 1; second + 1 < frames / 48000; ++second) {
    double sum = 0;
    for (size_t i = second * 48000; i < (second + 1) * 48000; ++i) {
      // Puts the left channel's two bytes together, low byte first. The cast to int16_t brings the
      // sign back: FF FF is 65535 before it and -1 after.
      const auto sample = static_cast<int16_t>(static_cast<unsigned char>(wav[44 + 4 * i]) |
                                               (static_cast<unsigned char>(wav[45 + 4 * i]) << 8));
      sum += static_cast<double>(sample) * sample;
    }
    // The root mean square of one second relative to full scale; 0.005 corresponds to about 164 of
    // 32768.
    EXPECT_GT(std::sqrt(sum / 48000) / 32768.0, 0.005) << "second " << second << " is silent";
  }
}

TEST_F(GameRunnerTest, DumpWritesOneLinePerDerivedValue) {
  ASSERT_EQ(RunArgs({"--dump-parameters", "--data-dir", dir_.string()}), 0) << err_.str();
  std::ifstream in(dir_ / "GameDataParameters.csv");
  ASSERT_TRUE(in) << "the dump file is missing";
  std::string first;
  std::getline(in, first);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(first.rfind("Gun ", 0), 0u) << first;
  EXPECT_NE(first.find(','), std::string::npos);
}

TEST_F(GameRunnerTest, DamagedShippedDocumentFailsWithItsName) {
  fs::create_directories(dir_ / "res" / "GameData");
  // This document is valid JSON with an empty body, so the failure has to come from checking its
  // content, and the message must name the document.
  std::ofstream(dir_ / "res" / "GameData" / "GameData.json") << R"({"GameData": {}})";
  EXPECT_EQ(RunArgs({"--dump-parameters", "--data-dir", dir_.string(), "--resources", (dir_ / "res").string()}), 1);
  EXPECT_NE(err_.str().find("GameData/GameData"), std::string::npos) << err_.str();
}

TEST(CommandLineTest, TapsNameAWidgetAndAFrame) {
  // The second tap has two @ signs: the text is split at the last one, so a widget name may
  // contain the sign itself.
  const ParseResult parsed = ParseCommandLine({"--screenshot", "a.png", "--tap", "PlayButton@40", "--tap", "A@B@7"});
  ASSERT_TRUE(parsed.line.has_value()) << parsed.error;
  ASSERT_EQ(parsed.line->taps.size(), 2u);
  EXPECT_EQ(parsed.line->taps[0].object, "PlayButton");
  EXPECT_EQ(parsed.line->taps[0].frame, 40);
  EXPECT_EQ(parsed.line->taps[1].object, "A@B") << "the frame follows the last @";
  EXPECT_EQ(parsed.line->taps[1].frame, 7);
}

TEST(CommandLineTest, RefusesBadOptions) {
  // The rows cover missing values, numbers that are negative or do not fill the whole text (1x,
  // 5x), an unknown option, backend addresses without an accepted scheme, and taps lacking a name
  // or a frame. A tap at frame 0 is refused as well.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--seed", "1x"}, {"--bogus"}, {"--data-dir"},
           {"--backend-url", "localhost:8080"}, {"--backend-url", "ftp://example.org/"}, {"--tap"}, {"--tap", "Play"},
           {"--tap", "Play@0"}, {"--tap", "@5"}, {"--tap", "Play@5x"},
           // An option never takes the next option as its value.
           {"--data-dir", "--skip-splash"}, {"--report", "--autoplay"}, {"--screenshot", "--at-frame", "3"}}) {
    ParseResult parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.line.has_value()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(parsed.error.empty());
  }
  // The message names the option left without a value, not the one that follows it.
  EXPECT_EQ(ParseCommandLine({"--data-dir", "--skip-splash"}).error, "--data-dir needs a folder");
}

// A report that could not be written is refused before the stage is played and saved.
TEST_F(GameRunnerTest, AReportIntoAMissingFolderIsRefusedBeforeAnythingRuns) {
  const fs::path data = dir_ / "data";
  const fs::path report = dir_ / "no-such-folder" / "report.json";
  // Status 2 is also what RunArgs gives for a refused command line, unlike the 1 of a game that
  // could not start.
  EXPECT_EQ(RunArgs({"--headless", "--skip-splash", "--skip-menu", "--stage", "1", "--data-dir", data.string(),
                     "--report", report.string()}),
            2);
  EXPECT_NE(err_.str().find((dir_ / "no-such-folder").string() + " does not exist"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(data / "profile.vexa")) << "nothing was played or saved";
}

}  // namespace
}  // namespace vexa::app
