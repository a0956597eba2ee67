// Where the game's analytics events go: one named event with a map of values at a time.
// A sink never throws and never blocks the frame for long; losing an event is never the game's failure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vexa {

// A value of an analytics event: a flag, a whole number, a real number or a text.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
using AnalyticsValues = std::map<std::string, AnalyticsValue, std::less<>>;

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void SendEvent(std::string_view eventName, const AnalyticsValues& values) = 0;
};

}  // namespace vexa
