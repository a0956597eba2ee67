// The default analytics sink: appends one JSON object per event, one line each, to a file
// ("analytics.jsonl" in the persistent data folder). A line is written whole and flushed at once,
// so a crash loses at most the event being written; a file that cannot be opened is reported once.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "services/analytics_sink.h"

namespace vexa {

class FileAnalyticsSink : public AnalyticsSink {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // `now` gives the UTC seconds stamped on each line; absent, lines carry no time.
  explicit FileAnalyticsSink(std::filesystem::path file, std::function<int64_t()> now = {});

  void SendEvent(std::string_view eventName, const AnalyticsValues& values) override;

  // One event as the line written to the file, without the line break.
  static std::string FormatLine(std::string_view eventName, const AnalyticsValues& values,
                                std::optional<int64_t> unixSeconds);

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::function<int64_t()> now_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace vexa
