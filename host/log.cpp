/*
 * Sends each diagnostic line to one destination. The level methods funnel into Write, which
 * applies the switch and picks the sink or stderr. The free functions look up the current engine
 * on every call and, without one, write straight to stderr, where neither switch nor sink applies.
 */
#include "host/log.h"

#include <cstdio>

#include "host/engine.h"

namespace vexa::host {

namespace {
void WriteStderr(LogLevel level, std::string_view message) {
  // A string_view need not end in a null character, so the int precision bounds the read.
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
}
}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

Log::Log(bool toStderr) : toStderr_(toStderr) {}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Info && !enabled_) return;
  // A sink replaces stderr; a line never goes to both.
  if (sink_) {
    sink_(level, message);
  } else if (toStderr_) {
    WriteStderr(level, message);
  }
}

void LogInfo(std::string_view message) {
  if (Engine* e = Engine::TryCurrent()) e->log().Info(message);
  else WriteStderr(LogLevel::Info, message);
}

void LogWarning(std::string_view message) {
  if (Engine* e = Engine::TryCurrent()) e->log().Warning(message);
  else WriteStderr(LogLevel::Warning, message);
}

void LogError(std::string_view message) {
  if (Engine* e = Engine::TryCurrent()) e->log().Error(message);
  else WriteStderr(LogLevel::Error, message);
}

}  // namespace vexa::host
