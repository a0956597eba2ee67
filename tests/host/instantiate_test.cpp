/*
 * Checks what GameObject::Instantiate copies, which links it redirects into the copy, and when the
 * copy's callbacks run. Each test first makes a TestHost, builds the same enemy tree with
 * MakeEnemy, copies it or a part of it, and then compares copy and original or reads the callback
 * trace. Callbacks reach the fixture's list through gTrace, and Take empties that list, so a test
 * calls it before the step whose entries it wants to see alone. The later tests cover inactive
 * originals, children already marked for destruction, components that fail to copy, and running
 * work that must stay with the original.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// Set to the fixture's list in SetUp and cleared in TearDown. It is null outside a test, which is
// why Trace checks it before writing.
std::vector<std::string>* gTrace = nullptr;

// Entries carry the object's name, and a copy keeps the name of its original, so "Enemy.Awake"
// reads the same for both. Tests therefore empty the list before copying when they need the copy's
// entries alone.
void Trace(const Behaviour& b, const std::string& what) {
  if (gTrace) gTrace->push_back(b.gameObject().name() + "." + what);
}

// A hand on a child of the enemy; it links back up to the enemy's root component.
class Hand;

// Derives from Component and not Behaviour, so it shows that plain components and their field
// values are copied too.
class Shadow : public Component {
 public:
  float size = 1.0f;
};

// Carries one field for each kind of link the copy has to deal with: handles to a transform, a
// component or an object, handles in a vector, a link to itself and a plain pointer. It declares
// no copy constructor, so the implicit one copies the fields member by member.
class Enemy : public Behaviour {
 public:
  void Awake() override;
  void OnEnable() override { Trace(*this, "OnEnable"); }
  // Puts health into the entry so a test can tell which value was in place when Start ran, for
  // example "Start(5)" after a caller changed 42 to 5.
  void Start() override { Trace(*this, "Start(" + std::to_string(health) + ")"); }

  int health = 10;
  std::string label = "grunt";
  Ref<Transform> rightHand;
  Ref<Hand> leftHand;
  Ref<Shadow> shadow;              // a sibling component on the same object
  Ref<GameObject> player;          // outside the tree
  std::vector<Ref<Hand>> hands;    // handles inside a container are redirected too
  Ref<Enemy> self;
  GameObject* rawChild = nullptr;  // plain pointers are copied as they are
  // This handle and the tween below name work that belongs to the original, so both must be empty
  // in a copy even though they are ordinary fields.
  RoutineHandle routine;
  Tween tween;
  // Stays false in the original, because its Awake runs inside AddComponent before MakeEnemy sets
  // leftHand. A true value in a copy must therefore come from the copy's own Awake.
  bool awakeSawOwnHand = false;
};

class Hand : public Behaviour {
 public:
  void Awake() override { Trace(*this, "Awake"); }
  void Start() override { Trace(*this, "Start"); }
  Ref<Enemy> owner;
  int grip = 0;
};

// The default constructor has to be declared because the deleted copy constructor suppresses the
// implicit one, and AddComponent still needs to build the component. Adding it works; the refusal
// comes when its tree is copied.
class NotCopyable : public Component {
 public:
  NotCopyable() = default;
  NotCopyable(const NotCopyable&) = delete;
};

// Has a usable copy constructor as far as the type shows, so the failure appears while copying is
// under way. Its Awake is traced to reveal a partial copy that woke up.
class ThrowsOnCopy : public Behaviour {
 public:
  ThrowsOnCopy() = default;
  ThrowsOnCopy(const ThrowsOnCopy& o) : Behaviour(o) { throw std::runtime_error("copy refused"); }
  void Awake() override { Trace(*this, "Awake"); }
};

// Defined after Hand because calling transform() through leftHand needs the complete type, while
// Enemy's own definition sees just the forward declaration.
void Enemy::Awake() {
  Trace(*this, "Awake");
  // The links must already point into this copy when Awake runs.
  awakeSawOwnHand = leftHand && leftHand->transform().IsChildOf(transform());
}

// Does not finish by itself, so the test can rely on the routine still running when the copy is
// made.
Routine Forever() {
  for (;;) co_await NextFrame();
}

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  void TearDown() override { gTrace = nullptr; }
  // Hands back the entries so far and leaves the list empty, so each call covers the time since
  // the last one.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }

  // Enemy (Enemy, Shadow) with children RightHand (Hand) and LeftHand (Hand, disabled), plus an
  // unrelated Player object outside the tree.
  Enemy& MakeEnemy() {
    // Kept in the fixture so tests can check that the copy's player link still has this exact
    // target. It is a root object of its own and so is not part of the copied tree.
    player = &GameObject::Create("Player");
    GameObject& root = GameObject::Create("Enemy");
    root.SetTag("Enemy");
    root.SetLayer(9);
    root.transform().SetLocalPosition({1, 2, 3});
    root.transform().SetLocalEulerAngles({0, 90, 0});
    root.transform().SetLocalScale({2, 2, 2});
    GameObject& right = GameObject::Create("RightHand");
    // Passing false keeps the child's local values instead of its world place; the local position
    // and scale are set after this.
    right.transform().SetParent(&root.transform(), false);
    right.transform().SetLocalPosition({0.5f, 0, 0});
    right.transform().SetLocalScale({0.5f, 1, 1});
    GameObject& left = GameObject::Create("LeftHand");
    left.transform().SetParent(&root.transform(), false);
    left.transform().SetLocalPosition({-0.5f, 0, 0});

    // Enemy is added before Shadow, and the copy test relies on that order when it reads
    // components()[0] and components()[1]. Awake and OnEnable run during these calls, so the trace
    // already holds the original's entries when MakeEnemy returns.
    Enemy& enemy = root.AddComponent<Enemy>();
    Shadow& shadow = root.AddComponent<Shadow>();
    shadow.size = 3.5f;
    Hand& rh = right.AddComponent<Hand>();
    Hand& lh = left.AddComponent<Hand>();
    rh.owner = enemy;
    lh.owner = enemy;
    lh.grip = 7;
    // Disabled after it has already awoken, so a copy has to carry over the flag itself: its left
    // hand awakes but gets neither OnEnable nor Start.
    lh.SetEnabled(false);
    enemy.health = 42;
    enemy.label = "brute";
    enemy.rightHand = right.transform();
    enemy.leftHand = lh;
    enemy.shadow = shadow;
    enemy.player = *player;
    enemy.hands = {Ref<Hand>(rh), Ref<Hand>(lh)};
    enemy.self = enemy;
    enemy.rawChild = &right;
    return enemy;
  }

  std::vector<std::string> trace;
  GameObject* player = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeAndRedirectsInsideLinksOnly) {
  TestHost host;
  Enemy& original = MakeEnemy();
  GameObject& originalRoot = original.gameObject();
  // LeftHand was attached second, so it is child 1 and RightHand is child 0; the other tests index
  // the children the same way.
  Hand& originalLeft = *originalRoot.transform().GetChild(1)->gameObject().GetComponent<Hand>();

  GameObject& copy = GameObject::Instantiate(originalRoot);

  ASSERT_NE(&copy, &originalRoot);
  EXPECT_EQ(copy.name(), "Enemy");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer(), 9);
  EXPECT_TRUE(Vec3::Approximately(copy.transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Quaternion::Approximately(copy.transform().localRotation(), originalRoot.transform().localRotation()));
  EXPECT_TRUE(Vec3::Approximately(copy.transform().localScale(), {2, 2, 2}));
  ASSERT_EQ(copy.transform().childCount(), 2);
  GameObject& right = copy.transform().GetChild(0)->gameObject();
  GameObject& left = copy.transform().GetChild(1)->gameObject();
  EXPECT_EQ(right.name(), "RightHand");
  EXPECT_EQ(left.name(), "LeftHand");
  EXPECT_TRUE(Vec3::Approximately(right.transform().localScale(), {0.5f, 1, 1}));
  // The world positions agree because the copy's root has the same transform as the original's and
  // neither has a parent.
  EXPECT_TRUE(Vec3::Approximately(right.transform().position(), originalRoot.transform().GetChild(0)->position()));

  // Component order, field values and enabled flags come along.
  ASSERT_EQ(copy.components().size(), 2u);
  // Reading by index and casting checks the order as well as the types; GetComponent would find
  // both components in either order.
  auto* enemy = dynamic_cast<Enemy*>(copy.components()[0].get());
  auto* shadow = dynamic_cast<Shadow*>(copy.components()[1].get());
  ASSERT_TRUE(enemy && shadow);
  EXPECT_EQ(enemy->health, 42);
  EXPECT_EQ(enemy->label, "brute");
  EXPECT_FLOAT_EQ(shadow->size, 3.5f);
  Hand* rh = right.GetComponent<Hand>();
  Hand* lh = left.GetComponent<Hand>();
  ASSERT_TRUE(rh && lh);
  EXPECT_EQ(lh->grip, 7);
  EXPECT_TRUE(rh->enabled());
  EXPECT_FALSE(lh->enabled());

  // Inside links point at the copy's parts, through every kind of handle.
  EXPECT_EQ(enemy->rightHand.get(), &right.transform());
  EXPECT_EQ(enemy->leftHand.get(), lh);
  EXPECT_EQ(enemy->shadow.get(), shadow);
  EXPECT_EQ(enemy->self.get(), enemy);
  ASSERT_EQ(enemy->hands.size(), 2u);
  EXPECT_EQ(enemy->hands[0].get(), rh);
  EXPECT_EQ(enemy->hands[1].get(), lh);
  EXPECT_EQ(rh->owner.get(), enemy);
  EXPECT_EQ(lh->owner.get(), enemy);
  EXPECT_TRUE(enemy->awakeSawOwnHand);
  // The outside link and plain pointers keep their targets.
  EXPECT_EQ(enemy->player.get(), player);
  // A plain pointer gives the copy no way to follow its own tree, so it still names the original's
  // right hand.
  EXPECT_EQ(enemy->rawChild, &originalRoot.transform().GetChild(0)->gameObject());

  // The original is untouched.
  EXPECT_EQ(original.leftHand.get(), &originalLeft);
  EXPECT_EQ(original.self.get(), &original);
  EXPECT_EQ(originalLeft.owner.get(), &original);
  EXPECT_EQ(original.rightHand.get(), originalRoot.transform().GetChild(0));
  EXPECT_EQ(originalRoot.transform().childCount(), 2);
  EXPECT_NE(copy.id(), originalRoot.id());
}

TEST_F(InstantiateTest, CopyAwakesWhenCompleteAndStartsNextFrameWithTheCallersFields) {
  TestHost host;
  Enemy& original = MakeEnemy();
  // Lets the original run its Start now, so the Start entries after the copy can come from the
  // copy alone.
  host.Frames(1);
  Take();

  GameObject& copy = GameObject::Instantiate(original.gameObject());
  // Awake for every copied behaviour once the tree exists (creation order), OnEnable only where
  // enabled; the disabled hand is awake but not enabled.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Enemy.Awake", "Enemy.OnEnable", "RightHand.Awake", "LeftHand.Awake"}));
  auto* enemy = copy.GetComponent<Enemy>();
  // The original has already started, so this also shows that the started state is not carried
  // over with the fields.
  EXPECT_FALSE(enemy->started());
  enemy->health = 5;  // set by the spawner before the copy's first frame
  host.Frames(1);
  // LeftHand.Start is absent because that hand is disabled, and the 5 shows that Start saw the
  // caller's value and not the copied 42.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Enemy.Start(5)", "RightHand.Start"}));
}

TEST_F(InstantiateTest, CopyMadeDuringAnUpdateStartsInTheNextFrame) {
  TestHost host;
  Enemy& original = MakeEnemy();
  struct Spawner : Behaviour {
    GameObject* source = nullptr;
    GameObject* made = nullptr;
    void Update() override {
      // The check on made limits the spawner to one copy; without it each later Update would add
      // another.
      if (!made) made = &GameObject::Instantiate(*source);
    }
  };
  auto& spawner = GameObject::Create("Spawner").AddComponent<Spawner>();
  spawner.source = &original.gameObject();
  host.Frames(1);  // original starts; spawner starts and copies during its Update
  ASSERT_NE(spawner.made, nullptr);
  // Starts for this frame had already run when Update made the copy, so the copy waits for the
  // next frame.
  EXPECT_FALSE(spawner.made->GetComponent<Enemy>()->started());
  host.Frames(1);
  EXPECT_TRUE(spawner.made->GetComponent<Enemy>()->started());
}

TEST_F(InstantiateTest, UnderAParentAndAtAPosition) {
  TestHost host;
  Enemy& original = MakeEnemy();
  GameObject& holder = GameObject::Create("Holder");
  holder.transform().SetLocalPosition({10, 0, 0});

  GameObject& under = GameObject::Instantiate(original.gameObject(), &holder.transform());
  EXPECT_EQ(under.transform().parent(), &holder.transform());
  EXPECT_TRUE(Vec3::Approximately(under.transform().localPosition(), {1, 2, 3}));  // local values kept
  // The holder stands at (10, 0, 0) with no turn or scale, so the kept local (1, 2, 3) gives 11 on
  // x in world space.
  EXPECT_TRUE(Vec3::Approximately(under.transform().position(), {11, 2, 3}));
  EXPECT_EQ(holder.transform().childCount(), 1);

  Quaternion turn = Quaternion::Euler({0, 45, 0});
  // The position and rotation given here are world values even though a parent is passed: the copy
  // lands at (0, 0, 5), not at the holder's offset of 10 plus that.
  GameObject& placed = GameObject::Instantiate(original.gameObject(), Vec3{0, 0, 5}, turn, &holder.transform());
  EXPECT_EQ(placed.transform().parent(), &holder.transform());
  EXPECT_TRUE(Vec3::Approximately(placed.transform().position(), {0, 0, 5}));
  EXPECT_TRUE(Quaternion::Approximately(placed.transform().rotation(), turn));
  EXPECT_TRUE(Vec3::Approximately(placed.transform().localScale(), {2, 2, 2}));
  // The child keeps its place relative to the placed root.
  EXPECT_TRUE(Vec3::Approximately(placed.transform().GetChild(0)->position(), placed.transform().TransformPoint({0.5f, 0, 0})));

  // The component form answers the matching component of the copy.
  Hand& originalLeft = *original.transform().GetChild(1)->gameObject().GetComponent<Hand>();
  Hand& leftCopy = GameObject::Instantiate(originalLeft, Vec3{0, 1, 0}, Quaternion::identity());
  EXPECT_NE(&leftCopy, &originalLeft);
  EXPECT_EQ(leftCopy.gameObject().name(), "LeftHand");
  // No parent was passed, so the copy is a root although its original hangs under the enemy.
  EXPECT_EQ(leftCopy.transform().parent(), nullptr);
  EXPECT_EQ(leftCopy.grip, 7);
  EXPECT_EQ(leftCopy.owner.get(), &original);  // the enemy lies outside this copied tree
}

TEST_F(InstantiateTest, InactiveOriginalGivesAnInactiveCopyThatAwakesOnActivation) {
  TestHost host;
  Enemy& original = MakeEnemy();
  original.gameObject().SetActive(false);
  // The original awoke while it was being built, before it was deactivated; those entries are
  // dropped so that the checks below see the copy alone.
  Take();

  GameObject& copy = GameObject::Instantiate(original.gameObject());
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(Take().empty());
  host.Frames(1);
  EXPECT_TRUE(Take().empty());

  copy.SetActive(true);
  // The order matches that of an active copy, so activation just delays the callbacks.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Enemy.Awake", "Enemy.OnEnable", "RightHand.Awake", "LeftHand.Awake"}));
  EXPECT_TRUE(copy.GetComponent<Enemy>()->awakeSawOwnHand);
  EXPECT_FALSE(original.gameObject().activeSelf());
}

TEST_F(InstantiateTest, ChildDestroyedThisFrameIsNotRevivedInTheCopy) {
  TestHost host;
  Enemy& original = MakeEnemy();
  // Destroy marks the child at once but removal waits for the end of the frame, so the child is
  // still attached when the tree is copied.
  GameObject::Destroy(original.transform().GetChild(0)->gameObject());
  GameObject& copy = GameObject::Instantiate(original.gameObject());
  ASSERT_EQ(copy.transform().childCount(), 1);
  EXPECT_EQ(copy.transform().GetChild(0)->gameObject().name(), "LeftHand");
  EXPECT_FALSE(copy.GetComponent<Enemy>()->rightHand);  // its target is gone, as in the original
  // Finishes the pending removal in the original and shows that it takes nothing from the copy.
  host.Frames(1);
  EXPECT_EQ(copy.transform().childCount(), 1);
}

TEST_F(InstantiateTest, ComponentThatCannotBeCopiedFailsLoudlyAndBuildsNothing) {
  TestHost host;
  Enemy& original = MakeEnemy();
  // Placed on a child so that the copy must look beyond the root to find the problem, and the
  // message must name that child.
  original.transform().GetChild(0)->gameObject().AddComponent<NotCopyable>();
  size_t before = GameObject::AllObjects().size();
  try {
    GameObject::Instantiate(original.gameObject());
    FAIL() << "copied a tree holding a non-copyable component";
  } catch (const std::logic_error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("NotCopyable"), std::string::npos) << what;
    EXPECT_NE(what.find("RightHand"), std::string::npos) << what;
  }
  // An equal count means that not even the root object was created before the error was raised.
  EXPECT_EQ(GameObject::AllObjects().size(), before);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

TEST_F(InstantiateTest, ThrowingCopyConstructorLeavesNoLiveHalfCopy) {
  TestHost host;
  Enemy& original = MakeEnemy();
  // Placed on the last child, which the copy reaches after the root and the right hand.
  original.transform().GetChild(1)->gameObject().AddComponent<ThrowsOnCopy>();
  host.Frames(1);
  Take();
  EXPECT_THROW(GameObject::Instantiate(original.gameObject()), std::runtime_error);
  // Nothing of the partial copy woke up, none of it can be found, and it is gone after the frame.
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_EQ(GameObject::FindObjectsOfType<Enemy>().size(), 1u);
  host.Frames(1);
  EXPECT_TRUE(Take().empty());
  // After the frame's end no object marked as destroyed may remain in the list.
  for (const auto& o : GameObject::AllObjects()) EXPECT_FALSE(o->destroyed());
  EXPECT_EQ(GameObject::FindObjectsOfType<Hand>().size(), 2u);  // the original's two hands only
}

TEST_F(InstantiateTest, CopyOwnsNoRoutinesOrTweensAndOutlivesItsOriginal) {
  TestHost host;
  Enemy& original = MakeEnemy();
  host.Frames(1);
  original.routine = original.StartRoutine(Forever());
  original.tween = host.tweens().Move(original.transform(), {0, 0, 9}, 10.0f);
  ASSERT_TRUE(original.IsRoutineRunning(original.routine));

  GameObject& copy = GameObject::Instantiate(original.gameObject());
  auto* enemy = copy.GetComponent<Enemy>();
  EXPECT_FALSE(enemy->routine);
  EXPECT_FALSE(enemy->tween.IsActive());
  EXPECT_TRUE(original.tween.IsActive());
  // Taken before the frames run; the copy must still be here after the original's tween has
  // advanced for three frames.
  Vec3 start = copy.transform().position();
  host.Frames(3);
  EXPECT_TRUE(Vec3::Approximately(copy.transform().position(), start));  // the original's tween moves only it

  // With the original gone, a copied link that still pointed into its tree would read as null, so
  // the checks below prove the redirect once more.
  GameObject::Destroy(original.gameObject());
  host.Frames(1);
  Hand* lh = copy.transform().GetChild(1)->gameObject().GetComponent<Hand>();
  EXPECT_EQ(enemy->leftHand.get(), lh);
  EXPECT_EQ(enemy->rightHand.get(), copy.transform().GetChild(0));
  EXPECT_EQ(lh->owner.get(), enemy);
  EXPECT_EQ(enemy->player.get(), player);
  host.Frames(1);
  EXPECT_EQ(enemy->health, 42);
}

}  // namespace
}  // namespace vexa::host
