// The event hub: delivery at once and in subscription order, questions answered by listeners, and
// subscriptions that end with their handle, even while the event is being delivered.
#include "host/event_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa::host {
namespace {

struct Said {
  std::string words;
};
// Listeners take events by non-const reference, so one can write its reply into answer; 0 is what
// the asker reads if nobody does.
struct Asked {
  int answer = 0;
};

TEST(EventHubTest, DeliversAtOnceInSubscriptionOrderAndOnlyToItsType) {
  EventHub hub;
  std::vector<std::string> heard;
  // The handles are kept in locals because a subscription lasts only as long as its handle.
  HookHandle a = hub.Subscribe<Said>([&](Said& e) { heard.push_back("a:" + e.words); });
  HookHandle b = hub.Subscribe<Said>([&](Said& e) { heard.push_back("b:" + e.words); });
  HookHandle c = hub.Subscribe<Asked>([&](Asked&) { heard.push_back("asked"); });
  hub.Raise(Said{"one"});
  // This marker would land ahead of "a:one" if Raise queued events instead of calling listeners
  // before it returns.
  heard.push_back("between");
  hub.Raise(Said{"two"});
  EXPECT_EQ(heard, (std::vector<std::string>{"a:one", "b:one", "between", "a:two", "b:two"}));
}

TEST(EventHubTest, AQuestionCarriesTheListenersAnswerBackAndKeepsItsDefaultWithNobodyListening) {
  EventHub hub;
  Asked unheard;
  hub.Raise(unheard);
  EXPECT_EQ(unheard.answer, 0);
  HookHandle h = hub.Subscribe<Asked>([](Asked& e) { e.answer = 42; });
  Asked asked;
  // A named object is raised, not a temporary, so the answer can be read afterwards.
  hub.Raise(asked);
  EXPECT_EQ(asked.answer, 42);
}

TEST(EventHubTest, ASubscriptionEndsWithItsHandleEvenInsideADelivery) {
  EventHub hub;
  std::vector<std::string> heard;
  // Declared ahead of the first listener, which captures both by reference and uses them before
  // the test body assigns late.
  HookHandle second;
  HookHandle late;
  HookHandle first = hub.Subscribe<Said>([&](Said& e) {
    heard.push_back("first:" + e.words);
    second.Cancel();  // dropped before its turn: not called for this event
    if (!late.active()) late = hub.Subscribe<Said>([&](Said& l) { heard.push_back("late:" + l.words); });
  });
  second = hub.Subscribe<Said>([&](Said& e) { heard.push_back("second:" + e.words); });
  hub.Raise(Said{"x"});
  EXPECT_EQ(heard, (std::vector<std::string>{"first:x"})) << "a listener added during delivery hears the next event";
  heard.clear();
  { HookHandle gone = std::move(first); }
  // The moved-to handle died at the end of its block, taking the first listener with it, so only
  // late hears "y".
  hub.Raise(Said{"y"});
  EXPECT_EQ(heard, (std::vector<std::string>{"late:y"}));
  EXPECT_EQ(hub.ListenerCount<Said>(), 1u);
}

TEST(EventHubTest, AListenerMayRaiseAgainWithoutLosingOrRepeatingListeners) {
  EventHub hub;
  std::vector<std::string> heard;
  HookHandle dropped;
  HookHandle a = hub.Subscribe<Said>([&](Said& e) {
    heard.push_back("a:" + e.words);
    // The nested event reaches this listener too; without the check it would raise "inner"
    // endlessly.
    if (e.words == "outer") {
      dropped.Cancel();
      hub.Raise(Said{"inner"});
    }
  });
  dropped = hub.Subscribe<Said>([&](Said& e) { heard.push_back("dropped:" + e.words); });
  HookHandle c = hub.Subscribe<Said>([&](Said& e) { heard.push_back("c:" + e.words); });
  hub.Raise(Said{"outer"});
  // The nested delivery runs to its end, a then c, before the outer one resumes at c; dropped
  // hears neither.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:outer", "a:inner", "c:inner", "c:outer"}));
}

}  // namespace
}  // namespace vexa::host
