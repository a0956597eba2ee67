// Ray casts against oriented boxes: nearest hit, masks, disabled and inactive colliders, rotated
// and scaled boxes, and the misses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/box_collider.h"
#include "host/game_object.h"
#include "host/physics.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// Builds one box and returns its collider, so callers can go on to disable or turn it. The size is
// the full edge length: the default of 2 at z = 10 puts the front face at z = 9. With a parent,
// the position is read in the parent's space.
BoxCollider& Box(const std::string& name, Vec3 position, int layer, Vec3 size = {2, 2, 2}, Transform* parent = nullptr) {
  GameObject& o = GameObject::Create(name);
  // Parented before the position is set, and without keeping the world position, so the given
  // coordinates end up as the local ones.
  if (parent) o.transform().SetParent(parent, false);
  o.transform().SetLocalPosition(position);
  o.SetLayer(layer);
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = size;
  return c;
}

// Lays the boxes out in lanes along x, ten units apart, so that a ray along z meets only the boxes
// of its own lane. A test can then expect a certain hit, or none, without thinking about the other
// boxes. Each test gets a new host and a new set of boxes.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created far first: the nearest must win whatever the creation order.
    Box("far", {0, 0, 20}, LayerMask::kEnemies);
    Box("near", {0, 0, 10}, LayerMask::kEnemies);
    // Stands in front of an enemy box on another layer, so the mask alone decides which of the two
    // is hit.
    Box("wall", {10, 0, 5}, LayerMask::kEnvironment);
    Box("behindWall", {10, 0, 15}, LayerMask::kEnemies);
    Box("disabled", {-10, 0, 10}, LayerMask::kEnemies).SetEnabled(false);
    GameObject& hidden = GameObject::Create("hiddenParent");
    // The child's own active flag is left alone; it is out of play only through its parent.
    hidden.SetActive(false);
    Box("inactive", {-20, 0, 10}, LayerMask::kEnemies, {2, 2, 2}, &hidden.transform());
    // 4 deep along its own z, turned a quarter about y: 4 wide in world x, 1 deep.
    Box("rotated", {30, 0, 10}, LayerMask::kEnemies, {1, 1, 4}).transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& scaled = GameObject::Create("scaledParent");
    scaled.transform().SetLocalPosition({40, 0, 20});
    scaled.transform().SetLocalScale({2, 2, 2});
    // The parent's scale of 2 makes this unit box 2 wide, so it spans z = 19 to 21.
    Box("scaledChild", {0, 0, 0}, LayerMask::kEnemies, {1, 1, 1}, &scaled.transform());
    Box("diamond", {50, 0, 0}, LayerMask::kEnemies, {1, 1, 1}).transform().SetLocalEulerAngles({0, 45, 0});
  }
  TestHost host;
};

// Sine and cosine of 45 degrees, and also half the diagonal of a unit square, which is how far the
// diamond's corner reaches from its centre.
constexpr float kH = 0.70710678f;

TEST_F(PhysicsTest, RayCastTable) {
  const LayerMask enemies = LayerMask::GetMask({"Enemies"});
  const LayerMask both = LayerMask::GetMask({"Enemies", "Environment"});
  // The distance is in world units along the ray, even when the direction is not of unit length.
  // In rows without a hit the distance and the normal are fillers that are not compared.
  struct Case {
    const char* what;
    Vec3 origin, direction;
    float maxDistance;
    LayerMask mask;
    const char* hit;  // nullptr: no hit
    float distance;
    Vec3 normal;
  };
  const float inf = Physics::kInfinity;
  // The turned box is 1 deep and 4 wide, so its face is at 10 - 0.5 = 9.5; x = 31.5 is within its
  // reach of 32 and 32.1 is past it. On the diamond, 0.3 off centre, the face lies kH - 0.3 =
  // 0.407 in front of the middle, giving 10 - 0.407 = 9.593. The oblique ray crosses z = 9 at y =
  // 0.9, still on the face, after 9 * sqrt(1 + 0.01).
  const std::vector<Case> cases = {
      {"straight on, nearest of two", {0, 0, 0}, {0, 0, 1}, inf, enemies, "near", 9, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, inf, enemies, "near", 9, {0, 0, -1}},
      {"from above", {0, 10, 10}, {0, -1, 0}, inf, enemies, "near", 9, {0, 1, 0}},
      {"short of the box", {0, 0, 0}, {0, 0, 1}, 8.9f, enemies, nullptr, 0, {}},
      {"exactly at the face", {0, 0, 0}, {0, 0, 1}, 9, enemies, "near", 9, {0, 0, -1}},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, enemies, nullptr, 0, {}},
      {"starting inside hits the next", {0, 0, 10}, {0, 0, 1}, inf, enemies, "far", 9, {0, 0, -1}},
      {"mask skips the wall", {10, 0, 0}, {0, 0, 1}, inf, enemies, "behindWall", 14, {0, 0, -1}},
      {"mask with the wall", {10, 0, 0}, {0, 0, 1}, inf, both, "wall", 4, {0, 0, -1}},
      {"every layer by default", {10, 0, 0}, {0, 0, 1}, inf, LayerMask::Everything(), "wall", 4, {0, 0, -1}},
      {"empty mask", {0, 0, 0}, {0, 0, 1}, inf, LayerMask::Nothing(), nullptr, 0, {}},
      {"disabled collider", {-10, 0, 0}, {0, 0, 1}, inf, enemies, nullptr, 0, {}},
      {"inactive parent", {-20, 0, 0}, {0, 0, 1}, inf, enemies, nullptr, 0, {}},
      {"rotated box is wide", {31.5f, 0, 0}, {0, 0, 1}, inf, enemies, "rotated", 9.5f, {0, 0, -1}},
      {"rotated box is shallow", {30, 0, 0}, {0, 0, 1}, inf, enemies, "rotated", 9.5f, {0, 0, -1}},
      {"beside the rotated box", {32.1f, 0, 0}, {0, 0, 1}, inf, enemies, nullptr, 0, {}},
      {"scaled with its parent", {40, 0, 0}, {0, 0, 1}, inf, enemies, "scaledChild", 19, {0, 0, -1}},
      {"slanted face", {50.3f, 0, -10}, {0, 0, 1}, inf, enemies, "diamond", 10 - (kH - 0.3f), {kH, 0, -kH}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, enemies, nullptr, 0, {}},
      {"negative length", {0, 0, 0}, {0, 0, 1}, -1, enemies, nullptr, 0, {}},
      {"oblique", {0, 0, 0}, {0, 0.1f, 1}, inf, enemies, "near", 9 * std::sqrt(1.01f), {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = host.physics().Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(got) << "hit " << (got ? hit.gameObject()->name() : "");
      // Nothing was hit, so there is no collider for the checks below to read.
      continue;
    }
    // Ends the test instead of going on, because the next lines follow the hit's object.
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.gameObject()->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
    // For the row with direction (0, 0, 7) this agrees only if the ray measures along the unit
    // direction; otherwise the point would lie at z = 63.
    Vec3 along = Ray(c.origin, c.direction).GetPoint(c.distance);
    EXPECT_NEAR(Vec3::Distance(hit.point, along), 0.0f, 1e-4f);
    EXPECT_EQ(hit.collider->gameObject().layer(), hit.layer());
  }
}

// Takes the near box out of play by component, by object and by layer, undoing each change before
// the next so that the far box shows up for one reason at a time. The results are followed without
// a check, which needs a box to remain in the ray's path each time.
TEST_F(PhysicsTest, CollidersComeAndGoWithTheirObjects) {
  const LayerMask enemies = LayerMask::GetMask({"Enemies"});
  const Ray straight({0, 0, 0}, {0, 0, 1});
  GameObject* near = GameObject::Find("near");
  BoxCollider& nearBox = *near->GetComponent<BoxCollider>();
  nearBox.SetEnabled(false);
  EXPECT_EQ(host.physics().Raycast(straight, Physics::kInfinity, enemies)->gameObject()->name(), "far");
  nearBox.SetEnabled(true);
  near->SetActive(false);
  EXPECT_EQ(host.physics().Raycast(straight, Physics::kInfinity, enemies)->gameObject()->name(), "far");
  near->SetActive(true);
  near->SetLayer(LayerMask::kEnvironment);
  EXPECT_EQ(host.physics().Raycast(straight, Physics::kInfinity, enemies)->gameObject()->name(), "far");
  // The box is still there for a cast that uses the default mask; only the enemies mask passes it
  // by.
  EXPECT_EQ(host.physics().Raycast(straight)->layer(), LayerMask::kEnvironment);
  near->SetLayer(LayerMask::kEnemies);
  // Moving an object moves its box at once.
  near->transform().SetPosition({0, 0, 4});
  // The box now spans z = 3 to 5, and no frame is stepped in between.
  EXPECT_NEAR(host.physics().Raycast(straight)->distance, 3.0f, 1e-5f);

  std::vector<RaycastHit> all = host.physics().RaycastAll(straight, Physics::kInfinity, enemies);
  ASSERT_EQ(all.size(), 2u);
  // Hits come nearest first. The far box was created earlier, so creation order would give the
  // reverse.
  EXPECT_EQ(all[0].gameObject(), near);
  EXPECT_EQ(all[1].gameObject()->name(), "far");

  // Ignoring a pair is recorded both ways and forgotten with either collider.
  BoxCollider& farBox = *GameObject::Find("far")->GetComponent<BoxCollider>();
  host.physics().IgnoreCollision(nearBox, farBox);
  EXPECT_TRUE(host.physics().GetIgnoreCollision(farBox, nearBox));
  host.physics().IgnoreCollision(farBox, nearBox, false);
  EXPECT_FALSE(host.physics().GetIgnoreCollision(nearBox, farBox));
  host.physics().IgnoreCollision(nearBox, farBox);
  // The object is freed later, when the frame is flushed, so its collider can still be passed to
  // the query below. After the next frame that reference must not be used.
  GameObject::Destroy(*near);
  EXPECT_FALSE(host.physics().GetIgnoreCollision(nearBox, farBox));
  EXPECT_EQ(host.physics().Raycast(straight)->gameObject()->name(), "far") << "destroyed: never hit, even before the flush";
  host.Frames(1);
  EXPECT_EQ(host.physics().Raycast(straight)->gameObject()->name(), "far");
}

// Unknown names are answered differently by the single lookup and the mask: the lookup gives -1,
// while GetMask throws even when its other names are known, so a misspelt name cannot quietly
// narrow a mask. A number without a name gives empty text.
TEST(LayerMaskTest, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Enemies"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Environment"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(10), "Environment");
  EXPECT_EQ(LayerMask::LayerToName(11), "");
  // Each layer number is a bit position, so 9 and 10 give 512 + 1024 = 1536.
  EXPECT_EQ(LayerMask::GetMask({"Enemies", "Environment"}).value(), (1u << 9) | (1u << 10));
  EXPECT_THROW(LayerMask::GetMask({"Enemies", "Enemy"}), std::invalid_argument);
  // The mask has bits 0 to 31, and shifting by 32 or by a negative count is undefined in C++, so
  // such layers have to be answered without a shift.
  EXPECT_FALSE(LayerMask::Everything().Contains(32));
  EXPECT_FALSE(LayerMask::Everything().Contains(-1));
}

}  // namespace
}  // namespace vexa::host
