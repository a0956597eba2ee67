// The battle's managers resolve the managers they cannot work without when the stage starts: in the
// real Level scene every one finds them, and a scene that lacks one stops loudly, naming both.
#include "tests/battle/level_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vexa {
namespace {

class RequiredManagersTest : public LevelSceneTest {
 protected:
  // Runs until the Level scene has been built, before anything in it has started; errors are kept.
  void BootUntilBuilt(int stage) {
    host_.log().SetSink([this](host::LogLevel level, std::string_view line) {
      if (level == host::LogLevel::Error) errors_.emplace_back(line);
    });
    scenes::RegisterGameScenes(host_, testing::OfflineGameOptions(true, true, stage));
    ASSERT_TRUE(host_.scenes().LoadScene(kSplashSceneIndex));
    for (int i = 0; i < 600 && UniverseManager::TryInstance() == nullptr; ++i) host_.Frames(1);
    ASSERT_NE(UniverseManager::TryInstance(), nullptr) << "no Level scene";
    ASSERT_FALSE(UniverseManager::TryInstance()->started());
    GameTutotialManager::Instance().skipTutorials = true;
  }

  std::vector<std::string> errors_;
};

TEST_F(RequiredManagersTest, EveryBehaviourOfTheLevelStartsWithTheManagersItNeeds) {
  // Stage 12 has every ability, the grenades and the mesh glasses unlocked.
  BootUntilBuilt(12);
  host_.Frames(1);
  int started = 0;
  for (const auto& object : host_.world().objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      const auto* behaviour = dynamic_cast<const host::Behaviour*>(component.get());
      if (behaviour == nullptr || !behaviour->enabled()) continue;
      EXPECT_TRUE(behaviour->started()) << object->name();
      started += behaviour->started();
    }
  }
  EXPECT_GT(started, 50);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // And the battle runs on them: into play and through a stretch of it without a fault.
  ASSERT_TRUE(RunUntil([] { return Flow().currentState == LevelPlayState::playing; }, 600));
  host_.Frames(600);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

struct MissingManager {
  const char* object;  // the object of the Level scene taken away before anything starts
  const char* fault;
};

class MissingManagerTest : public RequiredManagersTest, public ::testing::WithParamInterface<MissingManager> {};

TEST_P(MissingManagerTest, ALevelWithoutItStopsAtTheStartNamingWhoNeededIt) {
  BootUntilBuilt(12);
  host::GameObject* holder = host::GameObject::Find(GetParam().object);
  ASSERT_NE(holder, nullptr);
  holder->SetActive(false);
  try {
    host_.Frames(1);
    ADD_FAILURE() << "the stage started without " << GetParam().object;
  } catch (const std::logic_error& fault) {
    EXPECT_NE(std::string(fault.what()).find(GetParam().fault), std::string::npos) << fault.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Level, MissingManagerTest,
                         ::testing::Values(MissingManager{"Spawner", "needs VEXA.SpawnManager"},
                                           MissingManager{"LevelPlay", "needs VEXA.LevelPlayManager"},
                                           MissingManager{"Combat", "needs VEXA.AdrenalinManager"}));

}  // namespace
}  // namespace vexa
