// The loading-screen hints: gated by stage, read leniently from a damaged document, and the shipped
// document as it ships.
#include <gtest/gtest.h>

#include <set>

#include "config/json_value.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/test_host.h"
#include "hud/hints_data_manager.h"

namespace vexa {
namespace {

// The tests feed small documents to the hints manager through LoadFromText and draw random hints
// from it by language and stage. Each load replaces the hints held before. A new manager already
// holds the shipped document, which is why the last test reads its hints without loading anything.
class HintsDataManagerTest : public ::testing::Test {
 protected:
  // Makes a new object and component on every call, so a test calls it once and keeps the
  // reference.
  HintsDataManager& Manager() {
    return host::GameObject::Create("Hints").AddComponent<HintsDataManager>();
  }
  host::TestHost host_;
};

TEST_F(HintsDataManagerTest, AHintIsNeverShownBeforeItsFirstStage) {
  HintsDataManager& hints = Manager();
  hints.LoadFromText(R"({"hints": [{"minStage": 1, "text": {"EN": "early"}},
                                   {"minStage": 10, "text": {"EN": "late", "DE": "spaet"}}]})");
  std::set<std::string> seen;
  for (int stage = 1; stage <= 9; ++stage) {
    // The pick is random, so 180 draws (9 stages of 20) stand in for a proof that "late" is held
    // back.
    for (int i = 0; i < 20; ++i) seen.insert(hints.LocalizedRandomHint("EN", stage));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"early"}));
  // The set still holds "early" from the first loop, so these draws only have to add "late".
  for (int i = 0; i < 200; ++i) seen.insert(hints.LocalizedRandomHint("EN", 10));
  EXPECT_EQ(seen, (std::set<std::string>{"early", "late"}));
  // A language the hint lacks falls back to English.
  for (int i = 0; i < 50; ++i) {
    const std::string hint = hints.LocalizedRandomHint("DE", 12);
    EXPECT_TRUE(hint == "spaet" || hint == "early") << hint;
  }
  // Stage 0 lies below both first stages, which leaves nothing to pick from and gives an empty
  // string.
  EXPECT_EQ(hints.LocalizedRandomHint("EN", 0), "");
}

TEST_F(HintsDataManagerTest, ADamagedDocumentLeavesNoHintsOrSkipsTheBrokenOnesAndSaysSo) {
  HintsDataManager& hints = Manager();
  struct Case {
    const char* text;
    size_t kept;
  };
  // In the last case the text "1" is no valid stage and 7 is no object, so both are dropped. The
  // "b" hint survives its bad French entry, which leaves one.
  const Case cases[] = {
      {"not json", 0},
      {R"({"hints": {"minStage": 1}})", 0},
      {R"({"other": []})", 0},
      {R"({"hints": [{"minStage": "1", "text": {"EN": "a"}}, {"minStage": 2, "text": {"EN": "b", "FR": 3}}, 7]})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hints.LoadFromText(c.text);
    EXPECT_EQ(hints.hints().size(), c.kept);
    EXPECT_TRUE(host_.Logged("HintsData", host::LogLevel::Error));
  }
  // Relies on the last case still being loaded; its "b" opens at stage 2, so stage 5 may show it.
  EXPECT_EQ(hints.LocalizedRandomHint("EN", 5), "b");
}

TEST_F(HintsDataManagerTest, TheShippedHintsCoverEveryStageInEnglish) {
  HintsDataManager& hints = Manager();
  ASSERT_GE(hints.hints().size(), 30u);
  int fromStageOne = 0;
  for (const HintData& hint : hints.hints()) {
    EXPECT_GE(hint.minStage, 1);
    ASSERT_TRUE(hint.text.count("EN")) << "a hint without English";
    EXPECT_FALSE(hint.text.at("EN").empty());
    fromStageOne += hint.minStage == 1 ? 1 : 0;
  }
  EXPECT_GE(fromStageOne, 1);
  EXPECT_FALSE(hints.LocalizedRandomHint("EN", 1).empty());
}

}  // namespace
}  // namespace vexa
