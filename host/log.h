// The diagnostic log: info, warning and error lines to a replaceable sink (stderr by default, a
// capture in tests). Switching it off silences info lines only; warnings and errors always reach
// the sink, so a fault is never hidden by a development switch.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vexa::host {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  explicit Log(bool toStderr = true);

  void Info(std::string_view message);
  void Warning(std::string_view message);
  void Error(std::string_view message);
  void Write(LogLevel level, std::string_view message);

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  // An empty sink falls back to stderr (or to nothing when the log was built without stderr).
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  bool enabled_ = true;
  bool toStderr_;
  Sink sink_;
};

// For game code: the current engine's log, or stderr when there is no engine.
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace vexa::host
