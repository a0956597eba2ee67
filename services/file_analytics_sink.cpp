/*
 * Turns each event into a line of JSON and appends it to a file that is opened on the first event,
 * not at construction. The first failure to open or write sets a flag, after which events are
 * dropped silently, so the warning is logged once.
 */
#include "services/file_analytics_sink.h"

#include <nlohmann/json.hpp>

#include "host/log.h"

namespace vexa {

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file, std::function<int64_t()> now)
    : file_(std::move(file)), now_(std::move(now)) {}

std::string FileAnalyticsSink::FormatLine(std::string_view eventName, const AnalyticsValues& values,
                                          std::optional<int64_t> unixSeconds) {
  nlohmann::ordered_json line;
  line["event"] = std::string(eventName);
  if (unixSeconds) line["time"] = *unixSeconds;
  // Starts as an object so that an event without values is written with {} and not null.
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    // The visit stores each value under its own JSON type: true stays a flag, 3 a whole number and
    // 3.0 a real one.
    std::visit([&fields, &name = key](const auto& v) { fields[name] = v; }, value);
  }
  line["values"] = std::move(fields);
  // Event texts can come from player input (a name); bad UTF-8 must not cost the line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalyticsSink::SendEvent(std::string_view eventName, const AnalyticsValues& values) {
  if (failed_) return;
  if (!out_.is_open()) {
    std::error_code ec;
    // The error code overload does not throw on a file system error; a missing folder shows up as
    // the failed open below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
      failed_ = true;
      host::LogWarning("analytics: cannot open " + file_.string() + "; events are dropped");
      return;
    }
  }
  std::optional<int64_t> stamp;
  if (now_) stamp = now_();
  std::string text = FormatLine(eventName, values, stamp);
  text += '\n';
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.flush();
  if (!out_) {
    failed_ = true;
    host::LogWarning("analytics: cannot write " + file_.string() + "; events are dropped");
  }
}

}  // namespace vexa
