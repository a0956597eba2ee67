/*
 * Pins the numeric conventions of the vector, quaternion, scalar and color helpers, then shows how
 * a chain of transforms combines them. The math cases are plain calls with no engine behind them,
 * while the transform case sets up a TestHost before it creates its objects. Expected values are
 * worked out by hand, and results that pass through rotations are compared within a tolerance
 * instead of exactly.
 */
#include <gtest/gtest.h>

#include "host/color.h"
#include "host/game_object.h"
#include "host/mathf.h"
#include "host/quaternion.h"
#include "host/test_host.h"
#include "host/transform.h"

namespace vexa::host {
namespace {

// The default tolerance suits vectors of about unit length. Checks on angles in degrees pass a
// wider one, because an error of 1e-4 radians is already about 0.006 degrees.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(MathTest, LeftHandedYUpAxes) {
  ExpectVec(Quaternion::Euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  ExpectVec(Quaternion::Euler(90, 0, 0) * Vec3::forward(), Vec3::down());
  ExpectVec(Quaternion::Euler(0, 0, 90) * Vec3::right(), Vec3::up());
  // By components the cross product is (1*1 - 0*0, 0, 0), which is +x.
  ExpectVec(Vec3::Cross(Vec3::up(), Vec3::forward()), Vec3::right());
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor reaches the vector first, so this product reads z, x, y from right to
  // left.
  Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_TRUE(Quaternion::Approximately(q, composed));
  Vec3 v{0.3f, -0.2f, 0.9f};
  ExpectVec(q * v, Quaternion::Euler(0, 40, 0) * (Quaternion::Euler(30, 0, 0) * (Quaternion::Euler(0, 0, 50) * v)));
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  // Negative angles gain 360 and 370 loses it. A pitch of 200 lies past straight down, so it reads
  // back as 180 - 200 = -20, that is 340, with yaw and roll each turned by 180.
  for (Case c : {Case{{30, 40, 50}, {30, 40, 50}}, Case{{-10, -20, -30}, {350, 340, 330}}, Case{{0, 370, 0}, {0, 10, 0}},
                 Case{{0, -0.0f, 0}, {0, 0, 0}}, Case{{90, 30, 0}, {90, 30, 0}}, Case{{200, 0, 0}, {340, 180, 180}}}) {
    Vec3 e = Quaternion::Euler(c.in).eulerAngles();
    // The range is checked apart from the values, since the tolerance below would accept an angle
    // slightly under zero.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Near a pitch of 90 a single float step in its sine moves the angle by about 0.02 degrees,
    // hence the loose tolerance.
    ExpectVec(e, c.out, 2e-2f);
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(e), Quaternion::Euler(c.in)));
  }
}

TEST(MathTest, LookRotationAndRotateTowards) {
  Quaternion q = Quaternion::LookRotation({1, 0, 0});
  ExpectVec(q * Vec3::forward(), {1, 0, 0});
  ExpectVec(q * Vec3::up(), {0, 1, 0});
  ExpectVec(q.eulerAngles(), {0, 90, 0}, 1e-3f);
  Quaternion half = Quaternion::RotateTowards(Quaternion::identity(), q, 45);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), half), 45.0f, 1e-2f);
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::RotateTowards(Quaternion::identity(), q, 200), q));
  // The angle limit here is in radians, unlike the quaternion version. Direction and length move
  // separately: 45 of the 90 degrees, and from length 2 towards 1 by at most 0.5, giving 1.5.
  Vec3 turned = Vec3::RotateTowards({0, 0, 2}, {1, 0, 0}, Mathf::kPi / 4, 0.5f);
  EXPECT_NEAR(turned.magnitude(), 1.5f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle(turned, {0, 0, 1}), 45.0f, 1e-2f);
}

TEST(MathTest, ScalarHelpers) {
  EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
  EXPECT_EQ(Mathf::RoundHalfAwayFromZero(2.5f), 3);
  EXPECT_EQ(Mathf::RoundHalfAwayFromZero(-2.5f), -3);
  EXPECT_EQ(Mathf::RoundHalfToEven(2.5f), 2);
  EXPECT_EQ(Mathf::RoundHalfToEven(3.5f), 4);
  EXPECT_EQ(Mathf::RoundHalfToEven(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundHalfToEven(2.6f), 3);
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vec3{3, 0, 0}));
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), (Vec3{1, 0, 0}));
  EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), (Vec3{10, 0, 0}));
  EXPECT_EQ(Color(1, 0.5f, 0).ToHexRGB(), "FF8000");
  // Channels are clamped before conversion, and 0.16 * 255 = 40.8 rounds to 41, hex 29.
  EXPECT_EQ(Color(2, -1, 0.16f).ToHexRGB(), "FF0029");
}

TEST(TransformTest, ParentChainAndSelfSpaceMoves) {
  TestHost host;
  GameObject& parent = GameObject::Create("p");
  GameObject& child = GameObject::Create("c");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then offset by the
  // parent's 10.
  ExpectVec(child.transform().position(), {12, 0, 0});
  ExpectVec(child.transform().forward(), {1, 0, 0});
  child.transform().Translate({0, 0, 1});  // own forward is world +x, unscaled
  ExpectVec(child.transform().position(), {13, 0, 0});
  // Reparenting with world position kept.
  child.transform().SetParent(nullptr);
  ExpectVec(child.transform().position(), {13, 0, 0});
  // Once detached, the child carries the inherited scale itself; back under the parent it becomes
  // 2 / 2 = 1.
  ExpectVec(child.transform().localScale(), {2, 2, 2});
  child.transform().SetParent(&parent.transform(), true);
  ExpectVec(child.transform().position(), {13, 0, 0});
  ExpectVec(child.transform().localScale(), {1, 1, 1});
  // No cycles.
  parent.transform().SetParent(&child.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
  // The target is straight above the child, so the look direction is parallel to world up and only
  // forward is checked.
  child.transform().LookAt({13, 5, 0});
  ExpectVec(child.transform().forward(), {0, 1, 0});
  child.transform().SetLocalEulerAngles({0, 0, 0});
  child.transform().Rotate({0, 90, 0});
  ExpectVec(child.transform().localEulerAngles(), {0, 90, 0}, 1e-3f);
}

}  // namespace
}  // namespace vexa::host
