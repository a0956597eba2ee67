// The battle camera frames the field between the interface's bars on a portrait phone and on a wide
// screen: the tallest walker, at either end of the spawn line, shows whole below the top bar and
// inside the screen's sides from the frame it appears, and so does every enemy the spawner releases.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "config/enemy_data_manager.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/rect_transform.h"
#include "tests/battle/level_fixture.h"

namespace vexa {
namespace {

struct Screen {
  int width;
  int height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << " x " << s.height; }

class LevelFramingTest : public LevelSceneTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The corners of an enemy's collider in the world, and a point just above its status bar, which
  // shows over its head once it is hit.
  static std::vector<host::Vec3> Outline(const host::GameObject& enemy) {
    std::vector<host::Vec3> points;
    const auto* box = enemy.GetComponent<host::BoxCollider>();
    if (box == nullptr) return points;
    for (float dx : {-0.5f, 0.5f}) {
      for (float dy : {-0.5f, 0.5f}) {
        for (float dz : {-0.5f, 0.5f}) {
          const host::Vec3 local{box->center.x + dx * box->size.x, box->center.y + dy * box->size.y,
                                 box->center.z + dz * box->size.z};
          points.push_back(enemy.transform().TransformPoint(local));
        }
      }
    }
    for (const host::Transform* child : enemy.transform().children()) {
      if (child->gameObject().name() == "StatusBar") points.push_back(child->position() + host::Vec3{0.0f, 0.1f, 0.0f});
    }
    return points;
  }

  // Where the outline falls short of the open field: above the top bar's lower edge or off a side.
  static std::string Hidden(const host::GameObject& enemy) {
    const host::Camera& camera = *host::Camera::main();
    host::GameObject* bar = host::GameObject::Find("TopBar");
    if (bar == nullptr) return "no top bar";
    const float barBottom = host::RectTransform::Of(*bar).screenRect().y;
    std::string out;
    for (const host::Vec3& p : Outline(enemy)) {
      const host::Vec3 s = camera.WorldToScreenPoint(p);
      if (s.y > barBottom) out += " under the top bar by " + std::to_string(s.y - barBottom) + " px;";
      if (s.x < 0.0f || s.x > static_cast<float>(camera.pixelWidth())) out += " off a side at x " + std::to_string(s.x) + ";";
    }
    return out;
  }
};

TEST_P(LevelFramingTest, EveryWalkerShowsWholeBelowTheTopBarFromTheMomentItAppears) {
  host_.display().SetScreenSize(GetParam().width, GetParam().height);
  Boot(60);
  ProfileManager::Instance().godMode = true;

  // The tallest walker at both ends of the line; the line runs from (minX, z -6.4) to (maxX, z 6.4).
  const float half = SpawnManager::kBandHalfWidth;
  for (const auto& [x, z] : {std::pair{Spawner().minX(), -half}, std::pair{Spawner().maxX(), half}}) {
    host::GameObject& strong = host::GameObject::Instantiate(EnemyDataManager::Instance().strongEnemy);
    strong.transform().SetPosition({x, 0.0f, z});
    EXPECT_EQ(Hidden(strong), "") << "the strongest walker at x " << x << ", z " << z;
    host::GameObject::Destroy(strong);
  }

  // The enemies the spawner releases, each checked in the frame it joins the field.
  std::vector<const host::GameObject*> seen;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const auto& ref : Universe().enemiesObject) {
          if (!ref || std::find(seen.begin(), seen.end(), ref.get()) != seen.end()) continue;
          seen.push_back(ref.get());
          EXPECT_EQ(Hidden(*ref), "") << ref->name() << " at " << ref->transform().position().x << ", "
                                      << ref->transform().position().z;
        }
        return seen.size() >= 30;
      },
      60 * 120));
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelFramingTest, ::testing::Values(Screen{720, 1280}, Screen{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vexa
