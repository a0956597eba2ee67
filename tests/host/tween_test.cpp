/*
 * Checks single tweens and sequences: timing, pausing, killing, looping, easing and what ends them
 * early. Tests build tweens through the host's tween manager, step whole frames and then compare a
 * value, or the number of the frame in which a callback fired. A frame is 1/60 s, so 0.5 s is 30
 * frames at normal time scale. The manager keeps tweens running without a handle, and a handle is
 * needed only to change, query or kill one later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/test_host.h"

namespace vexa::host {
namespace {

// Lets a test run its own code inside Start, so that what is created there counts as made by this
// behaviour.
struct Owner : Behaviour {
  std::function<void(Owner&)> onStart;
  void Start() override {
    if (onStart) onStart(*this);
  }
};

// Called inside callbacks to note the frame in which they fired.
int Frame() { return Engine::Current().time().frameCount(); }

TEST(TweenTest, SequencesInGameTimeSlowDownUnderTimeScaleRealTimeOnesDoNot) {
  TestHost host;
  host.time().SetTimeScale(0.5f);
  int gameDone = -1, realDone = -1;
  host.tweens().CreateSequence().AppendInterval(1.0f).AppendCallback([&] { gameDone = Frame(); });
  auto real = host.tweens().CreateSequence();
  real.AppendInterval(1.0f).AppendCallback([&] { realDone = Frame(); });
  // Applies to the sequence as a whole, so its interval ignores the time scale: 60 frames for one
  // second, against 120 for the one in game time.
  real.SetRealTime();
  host.Frames(130);
  // Built before frame 1, so frame 1 is their first step.
  EXPECT_EQ(realDone, 60);
  EXPECT_EQ(gameDone, 120);
}

TEST(TweenTest, IntervalThenCallbackFinishWithinOneFrameAndLeftoverCarriesOn) {
  TestHost host;
  int fired = -1;
  float value = 0.0f;
  auto seq = host.tweens().CreateSequence();
  seq.AppendInterval(0.005f).AppendCallback([&] { fired = Frame(); });
  // Follows a callback that takes no time, so it starts in the very frame that ended the interval
  // and reaches about 0.117 there.
  seq.Append(host.tweens().To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f));
  host.Frames(1);
  EXPECT_EQ(fired, 1);
  // The 1/60 s frame spent 0.005 s on the interval; the rest went into the value tween.
  EXPECT_NEAR(value, (1.0f / 60.0f - 0.005f) / 0.1f, 1e-4f);
}

TEST(TweenTest, JoinRunsBesideTheLastElementAndCallbackWaitsForBoth) {
  TestHost host;
  float a = 0, b = 0;
  int done = -1;
  auto seq = host.tweens().CreateSequence();
  // The joined tween starts together with the first one. After 30 frames a is halfway at 0.5 and b
  // has reached 2, but the callback waits for the longer of the two and fires in frame 60.
  seq.Append(host.tweens().To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f))
      .Join(host.tweens().To([&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.5f))
      .AppendCallback([&] { done = Frame(); });
  host.Frames(30);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_NEAR(b, 2.0f, 1e-6f);
  EXPECT_EQ(done, -1);
  host.Frames(30);
  EXPECT_EQ(done, 60);
  EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST(TweenTest, StartValueIsTakenWhenTheTweenStartsNotWhenBuilt) {
  TestHost host;
  GameObject& o = GameObject::Create("defender");
  auto seq = host.tweens().CreateSequence();
  seq.AppendInterval(0.5f).Append(host.tweens().Move(o.transform(), {10, 0, 0}, 0.5f));
  host.Frames(10);
  o.transform().SetPosition({5, 0, 0});  // moved while the sequence is still waiting
  host.Frames(35);                       // 0.75 s: halfway through the move
  // The move starts from x = 5, where the object was when the interval ended, so halfway to 10 is
  // 7.5. A start taken when the sequence was built would give 5.
  EXPECT_NEAR(o.transform().position().x, 7.5f, 1e-3f);
  host.Frames(20);
  EXPECT_EQ(o.transform().position(), (Vec3{10, 0, 0}));
}

TEST(TweenTest, PausedTweensHoldAndResumeWhereTheyStopped) {
  TestHost host;
  int done = -1;
  host.tweens().CreateSequence().AppendInterval(1.0f).AppendCallback([&] { done = Frame(); });
  host.Frames(30);
  host.tweens().PauseAll();
  host.Frames(60);
  EXPECT_EQ(done, -1);
  host.tweens().PlayAll();
  host.Frames(40);
  // 30 frames before the pause, 60 held and the remaining 30 after it: the paused time does not
  // count.
  EXPECT_EQ(done, 120);
}

TEST(TweenTest, KillAllInsideACallbackStopsEverythingAndCompletesNothing) {
  TestHost host;
  std::vector<std::string> fired;
  Tween survivor;
  auto first = host.tweens().CreateSequence();
  first.AppendInterval(0.5f)
      .AppendCallback([&] {
        fired.push_back("first");
        // The kill comes from a callback of a sequence that is being stepped. That sequence must
        // not go on to its next callback or report completion, and the manager has to cope with
        // its tweens changing in the middle of a step.
        host.tweens().KillAll();
        // Made after the kill: it lives on.
        survivor = host.tweens().DelayedCall(0.1f, [&] { fired.push_back("survivor"); });
      })
      .AppendCallback([&] { fired.push_back("same-time"); });
  first.OnComplete([&] { fired.push_back("first-complete"); });
  // Due in frame 30 like the first sequence, but created after it, so the kill gets there before
  // it can fire.
  Tween other = host.tweens().DelayedCall(0.5f, [&] { fired.push_back("other"); });
  // -1 loops without end, so only a kill can stop this one.
  Tween pulse = host.tweens().To([] { return 0.0f; }, [](float) {}, 1.0f, 0.25f).SetLoops(-1);
  host.Frames(60);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "survivor"}));
  EXPECT_FALSE(other.IsActive());
  EXPECT_FALSE(pulse.IsActive());
  pulse.Kill();  // a dead handle: no-op
  first.Kill();
  // The survivor's 0.1 s also ran out within the 60 frames, so nothing is left active.
  EXPECT_EQ(host.tweens().activeCount(), 0);
}

TEST(TweenTest, SequenceDiesWithTheBehaviourThatMadeIt) {
  TestHost host;
  int fired = 0;
  GameObject& menu = GameObject::Create("menu");
  Owner& owner = menu.AddComponent<Owner>();
  owner.onStart = [&](Owner&) {
    // No link is set here: being created inside the behaviour's Start is enough to tie the
    // sequence to it.
    Engine::Current().tweens().CreateSequence().AppendInterval(0.5f).AppendCallback([&] { ++fired; });
  };
  GameObject& other = GameObject::Create("other");
  // Made outside any behaviour, so it needs an explicit link to end with an object.
  Tween linked = host.tweens().DelayedCall(0.5f, [&] { ++fired; }).SetLink(other);
  // Long enough for Start to run and create the sequence, but short of the 30 frames after which
  // either callback would be due.
  host.Frames(10);
  GameObject::Destroy(menu);
  GameObject::Destroy(other);
  host.Frames(60);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(linked.IsActive());
}

TEST(TweenTest, TransformTweenStopsWhenItsTargetIsDestroyed) {
  TestHost host;
  GameObject& body = GameObject::Create("body");
  int after = -1;
  auto seq = host.tweens().CreateSequence();
  seq.Append(host.tweens().Move(body.transform(), {0, 5, 0}, 1.0f)).AppendCallback([&] { after = Frame(); });
  host.Frames(10);
  GameObject::Destroy(body);
  host.Frames(60);  // the move is skipped; the rest of the sequence goes on
  // The skipped move still takes up its full second, so the callback fires in frame 60 and not
  // right after the object is destroyed.
  EXPECT_EQ(after, 60);
}

TEST(TweenTest, LoopsReplayFromTheCapturedStartAndInfiniteLoopsNeverComplete) {
  TestHost host;
  float v = 0.0f;
  int completes = 0;
  host.tweens().To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetLoops(2).OnComplete([&] { ++completes; });
  host.Frames(45);
  // 45 frames are 0.75 s, halfway through the second 0.5 s loop. The value went back to the
  // captured 0 to get here; reading the start again would have found 1.
  EXPECT_NEAR(v, 0.5f, 1e-3f);
  host.Frames(30);
  EXPECT_FLOAT_EQ(v, 1.0f);
  // Completion is reported once after the last loop, not once per loop.
  EXPECT_EQ(completes, 1);

  int cycles = 0;
  Sequence forever = host.tweens().CreateSequence();
  forever.AppendInterval(0.1f).AppendCallback([&] { ++cycles; });
  forever.SetLoops(-1);
  host.Frames(60);
  // Each cycle lasts 0.1 s or 6 frames, so 60 frames give 10 of them.
  EXPECT_EQ(cycles, 10);
  EXPECT_TRUE(forever.IsActive());
  forever.Kill();
  host.Frames(30);
  EXPECT_EQ(cycles, 10);
}

TEST(TweenTest, EasingAndSnapping) {
  TestHost host;
  float eased = 0.0f, snapped = 0.0f;
  host.tweens().To([&] { return eased; }, [&](float x) { eased = x; }, 1.0f, 1.0f).SetEase(Ease::OutQuad);
  host.tweens().To([&] { return snapped; }, [&](float x) { snapped = x; }, 10.0f, 1.0f).SetSnapping();
  host.Frames(30);
  // At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(eased, 0.75f, 1e-3f);
  // Snapping rounds to whole numbers, which is why an exact comparison holds although the frame
  // times are added up in floating point.
  EXPECT_EQ(snapped, 5.0f);
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    // Two sample points check that each curve rises on its way from 0 to 1.
    EXPECT_LT(Evaluate(e, 0.3f), Evaluate(e, 0.6f));
  }
}

TEST(TweenTest, ShakeReturnsToItsStartAndScaleTweenReachesItsEnd) {
  TestHost host;
  GameObject& cam = GameObject::Create("cam");
  cam.transform().SetLocalPosition({1, 2, 3});
  host.tweens().ShakePosition(cam.transform(), 0.4f, {0.5f, 0.5f, 0}, 40, 90, true);
  // Runs beside the shake on the same transform; one writes the position and the other the scale,
  // so they do not disturb each other.
  host.tweens().Scale(cam.transform(), {2, 2, 1}, 0.3f);
  // 6 frames are 0.1 s, well inside the 0.4 s shake. The offset must be at work by now, within 0.5
  // on x and absent on z, where the strength is 0.
  host.Frames(6);
  Vec3 mid = cam.transform().localPosition();
  EXPECT_NE(mid, (Vec3{1, 2, 3}));
  EXPECT_LE(std::fabs(mid.x - 1), 0.5f + 1e-4f);
  EXPECT_FLOAT_EQ(mid.z, 3.0f);
  host.Frames(30);
  // The shake is over after 24 frames and has to leave no drift behind, or repeated shakes would
  // move the camera away bit by bit.
  EXPECT_TRUE(Vec3::Approximately(cam.transform().localPosition(), {1, 2, 3}));
  EXPECT_EQ(cam.transform().localScale(), (Vec3{2, 2, 1}));
}

}  // namespace
}  // namespace vexa::host
