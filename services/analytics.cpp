/*
 * Passes events to one owned sink, which is created on first use if none was installed, so SetSink
 * before the first event keeps the default file sink from being made.
 */
#include "services/analytics.h"

#include "host/application.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/utc_clock.h"
#include "services/file_analytics_sink.h"

namespace vexa {

void Analytics::Awake() { host::GameObject::DontDestroyOnLoad(gameObject()); }

// The previous sink is destroyed here; a null one makes the next sink() call build the default
// again.
void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }

AnalyticsSink& Analytics::sink() {
  if (!sink_) {
    host::Engine& engine = host::Engine::Current();
    auto file = engine.application().persistentDataPath() / std::string(FileAnalyticsSink::kFileName);
    host::UtcClock* clock = &engine.clock();
    // The clock belongs to the engine, which outlives every component and so this sink.
    sink_ = std::make_unique<FileAnalyticsSink>(std::move(file), [clock] { return clock->NowUnixSeconds(); });
  }
  return *sink_;
}

void Analytics::SendEvent(std::string_view eventName, const AnalyticsValues& values) {
  sink().SendEvent(eventName, values);
}

}  // namespace vexa
