// How game code reaches the current analytics sink: `Analytics::Send("stage_launch", {...})`.
// The manager owns the sink; until one is installed it opens the default file sink in the persistent
// data folder on the first event. It survives scene loads so that an installed sink stays in force.
#pragma once

#include <memory>
#include <string_view>

#include "host/singleton.h"
#include "services/analytics_sink.h"

namespace vexa {

class Analytics : public host::Singleton<Analytics> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.Analytics";

  void Awake() override;

  // Replaces the sink (tests install a recording one; the app may install another service).
  void SetSink(std::unique_ptr<AnalyticsSink> sink);
  AnalyticsSink& sink();

  void SendEvent(std::string_view eventName, const AnalyticsValues& values);

  // The usual entry point from game code.
  static void Send(std::string_view eventName, const AnalyticsValues& values) {
    Instance().SendEvent(eventName, values);
  }

 private:
  std::unique_ptr<AnalyticsSink> sink_;
};

}  // namespace vexa
