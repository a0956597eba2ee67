// An analytics sink for tests: every event the game sends is kept, in order, with its values, and
// can be counted or looked up by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/analytics_sink.h"

namespace vexa::testing {

struct RecordedEvent {
  std::string name;
  AnalyticsValues values;
};

class RecordingAnalyticsSink : public AnalyticsSink {
 public:
  explicit RecordingAnalyticsSink(std::vector<RecordedEvent>& events) : events_(events) {}
  void SendEvent(std::string_view eventName, const AnalyticsValues& values) override {
    events_.push_back({std::string(eventName), values});
  }

 private:
  std::vector<RecordedEvent>& events_;
};

inline int CountEvents(const std::vector<RecordedEvent>& events, std::string_view name) {
  int n = 0;
  for (const auto& e : events) n += e.name == name ? 1 : 0;
  return n;
}

// The newest event of that name, or null.
inline const RecordedEvent* LastEvent(const std::vector<RecordedEvent>& events, std::string_view name) {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

}  // namespace vexa::testing
