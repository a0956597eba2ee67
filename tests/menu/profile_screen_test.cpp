// The profile screen through the main menu: the statistics sent, the backend's answer shown as two
// tables in their fixed order with their titles and number formats, and what a bad answer does.
#include <string>
#include <vector>

#include "host/image.h"
#include "menu/activity_panel_manager.h"
#include "menu/leaderboard_cell.h"
#include "menu/main_menu_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/profile_general_stats_manager.h"
#include "menu/profile_leaderboards_manager.h"
#include "menu/profile_menu_manager.h"
#include "menu/result_statistics.h"
#include "menu/toggle_button.h"
#include "menu_scene_fixture.h"

namespace vexa::testing {
namespace {

// The statistic's name picks the format: the two ratios get a percent sign, the power-on time
// becomes a clock, and the other two are plain numbers grouped in threes with a space.
TEST(LeaderboardFormats, RatiosTimesAndGroupedNumbers) {
  struct Case {
    const char* stat;
    int32_t value;
    const char* shown;
  };
  // 65 seconds is under an hour, so the clock shows minutes and seconds only; 3725 = 3600 + 2 * 60
  // + 5 gains the hour field. 2147483647 is the largest int32_t, the longest number the grouping
  // can meet.
  for (const Case& c : {Case{"gunKillRatio", 37, "37%"}, Case{"rocketKillRatio", 0, "0%"},
                        Case{"meshNetworkPowerOnTime", 65, "01:05"}, Case{"meshNetworkPowerOnTime", 3725, "01:02:05"},
                        // A total past a day keeps counting hours instead of starting again at 00.
                        Case{"meshNetworkPowerOnTime", 90061, "25:01:01"}, Case{"totalEnemiesKills", 1234, "1 234"},
                        Case{"tokensMined", 0, "0"}, Case{"tokensMined", 2147483647, "2 147 483 647"}}) {
    // Names repeat in the table, so the value is printed as well to tell which case failed.
    EXPECT_EQ(LeaderboardStats::Format(c.stat, c.value), c.shown) << c.stat << " " << c.value;
  }
  LeaderboardStats place;
  place.playerWorldPlace = 12;
  place.totalWorldPlace = 3400;
  // Both places go through the same grouping; 12 has no thousands to split off, 3400 has.
  EXPECT_EQ(place.WorldPosition(), "12 of 3 400");
}

TEST(LeaderboardDocument, ReadsWhatItCanAndRefusesOnlyNonObjects) {
  // Of the first section only currentStage survives: "many" is text where a number belongs, and
  // the third row has no name. The second section has no name, and the Weapons section holds an
  // object where a list is needed. None of this may make the whole parse fail.
  const auto doc = ResultStatistics::Parse(R"({"Leaderboards":[
      {"Name":"General","Values":[{"Name":"currentStage","Value":7,"PlayerWorldPlace":1,"TotalWorldPlace":2,"BestResult":7},
                                  {"Name":"stagesLost","Value":"many","PlayerWorldPlace":1,"TotalWorldPlace":2,"BestResult":1},
                                  {"Value":3}]},
      {"Values":[]},
      {"Name":"Weapons","Values":{}}],
    "General Stats":[{"Name":"General","Values":[{"Name":"batteriesUsed","Value":3.9,"PlayerWorldPlace":0,
                                                   "TotalWorldPlace":0,"BestResult":1e12}]}]})");
  // The ASSERTs stop the test before the lines below reach into an empty optional or index a
  // missing section.
  ASSERT_TRUE(doc.has_value());
  ASSERT_EQ(doc->leaderbordSections.size(), 1u) << "sections without a name or a list of values are left out";
  ASSERT_EQ(doc->leaderbordSections[0].stats.size(), 1u) << "rows with a bad number or no name are left out";
  EXPECT_EQ(doc->leaderbordSections[0].stats[0].value, 7);
  ASSERT_EQ(doc->generalStatsSections.size(), 1u);
  // The fraction is cut off, not rounded: 3.9 becomes 3.
  EXPECT_EQ(doc->generalStatsSections[0].stats[0].value, 3);
  // 1e12 does not fit an int32_t, and casting such a double directly is undefined behaviour in
  // C++, so the range has to be applied before the conversion.
  EXPECT_EQ(doc->generalStatsSections[0].stats[0].bestResult, 2147483647) << "held at the end of the range";

  // Two of these are valid JSON, a list and a bare string, and are refused because the top level
  // is not an object. The last one is an object cut short.
  for (const char* bad : {"", "<html>Bad gateway</html>", "[1,2]", "\"text\"", "{\"Leaderboards\":["}) {
    // A new string for each input, so a message left by the previous one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(ResultStatistics::Parse(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty());
  }
}

// Builds one row of the backend's JSON. The name goes in unescaped, so it must not contain quotes
// or backslashes. The defaults show up in the expected tables as "1 of 1 | 0".
std::string Stat(const std::string& name, int value, int place = 1, int total = 1, int best = 0) {
  return R"({"Name":")" + name + R"(","Value":)" + std::to_string(value) + R"(,"PlayerWorldPlace":)" +
         std::to_string(place) + R"(,"TotalWorldPlace":)" + std::to_string(total) + R"(,"BestResult":)" +
         std::to_string(best) + "}";
}

// The accessors look the managers up on each call, so the fixture holds no pointer from before
// Boot. Rows turns a table into strings, which lets one comparison cover order, headings and
// formats together.
class ProfileScreenTest : public MenuSceneTest {
 protected:
  MainMenuManager& menu() { return MainMenuManager::Instance(); }
  ProfileMenuManager& screen() { return ProfileMenuManager::Instance(); }
  InfoPopupPanelManager& info() { return InfoPopupPanelManager::Instance(); }
  void TapProfile() { Tap(menu_ui::ButtonOf(menu().profileStatsButton.get())); }

  // The rows a table shows, top to bottom: headings as "# text", rows as their column texts.
  template <class Table>
  std::vector<std::string> Rows(const host::Ref<host::GameObject>& panel) {
    std::vector<std::string> out;
    for (const host::Ref<host::GameObject>& cell : panel->GetComponent<Table>()->cells) {
      // Empty entries are passed over, so the result lists only cells that exist.
      if (!cell) continue;
      if (auto* head = cell->GetComponent<LeaderboardHeaderCell>()) {
        out.push_back("# " + Plain(head->headerText));
      } else if (auto* row = cell->GetComponent<LeaderboardCell>()) {
        out.push_back(Plain(row->statsNameText) + " | " + Plain(row->valueNameText) + " | " + Plain(row->worldPosText) +
                      " | " + Plain(row->bestResultText));
      } else {
        // A cell with neither component closes the table. It is listed too, so that a missing or
        // doubled end cell fails the comparison.
        out.push_back("(end)");
      }
    }
    return out;
  }
};

TEST_F(ProfileScreenTest, TheAnswerIsShownInTheFixedOrderSkippingWhatTheTablesDoNotKnow) {
  // The name holds a markup tag on purpose: further down it must appear letter for letter instead
  // of turning the text italic.
  Boot([](Profile& p) { p.playerName = "<i>Ann"; });
  // Sections out of order, an unknown section and row, a known row left out: the screen shows
  // what it knows in its own order.
  backend().statisticsAnswer = std::string(R"({"Leaderboards":[)") +
      R"({"Name":"Enemies","Values":[)" + Stat("meshNetworkKills", 5) + "," + Stat("criticalHits", 1234, 12, 3400, 99) +
      "]}," + R"({"Name":"Secret","Values":[)" + Stat("currentStage", 1) + "]}," +
      R"({"Name":"Weapons","Values":[)" + Stat("gunKillRatio", 37, 2, 9, 50) + "," + Stat("laserKills", 3) + "," +
      Stat("eMPGrenadesHits", 8) + "]}]," +
      R"("General Stats":[{"Name":"<b>General","Values":[)" + Stat("meshNetworkPowerOnTime", 3725) + "," +
      Stat("currentStage", 4) + "]}]}";
  // A baseline, so that only the post caused by this tap is counted.
  const int postsBefore = backend().statisticsPosts;
  TapProfile();
  host.Frames(1);
  EXPECT_EQ(backend().statisticsPosts, postsBefore + 1) << "this visit's statistics go first";
  ASSERT_TRUE(Shown(screen().currentPanel));
  EXPECT_FALSE(Shown(menu().currentPanel));
  EXPECT_FALSE(ActivityPanelManager::Instance().IsShown());
  EXPECT_EQ(Plain(screen().playerNameText), "<i>Ann");
  EXPECT_TRUE(Shown(screen().LeaderboardsPanel));
  EXPECT_FALSE(Shown(screen().generalStatsPanel));

  // Weapons comes before Enemies and Critical Hits before Mesh Network Kills, though both pairs
  // were sent the other way round. laserKills is dropped as an unknown row, and Secret goes with
  // its currentStage row, a name the other tab does know.
  EXPECT_EQ(Rows<ProfileLeaderboardsManager>(screen().LeaderboardsPanel),
            (std::vector<std::string>{"# Weapons:", "Gun Kill Ratio | 37% | 2 of 9 | 50%", "EMP Grenades Hits | 8 | 1 of 1 | 0",
                                      "# Enemies:", "Critical Hits | 1 234 | 12 of 3 400 | 99",
                                      "Mesh Network Kills | 5 | 1 of 1 | 0", "(end)"}));
  // Every other row tinted, starting with each section's first; the last row of a section closes it.
  auto& cells = screen().LeaderboardsPanel->GetComponent<ProfileLeaderboardsManager>()->cells;
  // Cell 0 is the Weapons heading, so cells 1 and 2 are that section's first and last rows.
  auto* first = cells[1]->GetComponent<LeaderboardCell>();
  auto* last = cells[2]->GetComponent<LeaderboardCell>();
  EXPECT_FLOAT_EQ(first->gameObject().GetComponent<host::Image>()->color().a, LeaderboardCell::kColorAlpha);
  EXPECT_FLOAT_EQ(last->gameObject().GetComponent<host::Image>()->color().a, 0.0f);
  EXPECT_TRUE(Shown(first->normalLine->gameObject()) && !Shown(first->lastLine->gameObject()));
  EXPECT_TRUE(!Shown(last->normalLine->gameObject()) && Shown(last->lastLine->gameObject()));
  // Cell 3 is the Enemies heading and cell 4 its first row. Tinting by even and odd place in the
  // whole list would leave this row clear, like cell 2.
  EXPECT_FLOAT_EQ(cells[4]->GetComponent<host::Image>()->color().a, LeaderboardCell::kColorAlpha);

  // The other tab: the backend's section name as written, the value in the last column.
  Tap(screen().generalStatsToggleButton);
  EXPECT_FALSE(Shown(screen().LeaderboardsPanel));
  EXPECT_TRUE(Shown(screen().generalStatsPanel));
  EXPECT_TRUE(screen().generalStatsToggleButton->gameObject().GetComponent<ToggleButton>()->IsOn());
  // This table reuses the four-column row, leaves the two middle columns blank and puts the value
  // where the other one shows the best result. Its rows are reordered as well: currentStage was
  // sent second.
  EXPECT_EQ(Rows<ProfileGeneralStatsManager>(screen().generalStatsPanel),
            (std::vector<std::string>{"# <b>General:", "Current Stage |  |  | 4",
                                      "Mesh Network Mode Power-on time |  |  | 01:02:05"}));

  // Back to the main menu; opening again starts on Leaderboards with the old rows gone.
  Tap(screen().backButton->GetComponent<host::Button>());
  EXPECT_TRUE(Shown(menu().currentPanel));
  TapProfile();
  host.Frames(2);
  EXPECT_TRUE(Shown(screen().LeaderboardsPanel));
  // Two headings, four rows and the end cell make 7; entries kept from the first opening would
  // raise the count.
  EXPECT_EQ(Rows<ProfileLeaderboardsManager>(screen().LeaderboardsPanel).size(), 7u);
  // The list alone could hide leftovers, so the rows are also counted in the panel's own tree,
  // where surviving ones would make 8.
  EXPECT_EQ(screen().LeaderboardsPanel->GetComponentsInChildren<LeaderboardCell>().size(), 4u)
      << "the first opening's rows were destroyed";
}

TEST_F(ProfileScreenTest, NoAnswerOrOneThatIsNotJsonShowsTheErrorAndStaysOnTheMainMenu) {
  Boot();
  // Both failures must look the same to the player. The lambda also closes the popup, which clears
  // the way for the next tap on the profile button. A failed ASSERT in here leaves only the
  // lambda, not the test.
  auto expectError = [this] {
    EXPECT_TRUE(Shown(menu().currentPanel));
    EXPECT_FALSE(Shown(screen().currentPanel));
    EXPECT_FALSE(ActivityPanelManager::Instance().IsShown());
    ASSERT_TRUE(info().IsShown());
    EXPECT_EQ(Plain(info().titleText), "Error Getting Stats");
    EXPECT_EQ(Plain(info().contentText), "Please, try again later.");
    Tap(info().yesButton);
    EXPECT_FALSE(info().IsShown());
  };
  // No answer has been set on the backend at this point, so the post itself is refused.
  TapProfile();
  host.Frames(1);
  expectError();
  EXPECT_EQ(profile().statisticsQueue.size(), 1u) << "a refused record waits for the next send";

  // Accepted, but answered with something that is no statistics document.
  backend().statisticsAnswer = "<html>502 Bad Gateway</html>";
  TapProfile();
  host.Frames(1);
  expectError();
  // The post was accepted, so nothing stays queued although its answer was unreadable. Keeping the
  // record would send the same statistics twice.
  EXPECT_TRUE(profile().statisticsQueue.empty());
}

}  // namespace
}  // namespace vexa::testing
