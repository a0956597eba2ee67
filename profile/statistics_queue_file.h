// The statistics records waiting for the backend, in a file of their own beside the profile, so that
// saving the profile never rewrites them. A record is appended (and flushed) when it is queued; one the
// backend took is only counted off, in a fixed-width "sent" field rewritten in place, and the file is
// compacted once half of it is sent. A kill at any point loses no record that was queued and repeats
// at most the one the backend had just taken (it counts records at least once).
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "profile/statistics.h"

namespace vexa {

class StatisticsQueueFile {
 public:
  static constexpr std::string_view kFileName = "statistics.queue";
  // Where a write can stop as if the process died there; tests use it to prove what survives. Once
  // it has struck, the object writes nothing more, as a dead process would not.
  enum class CrashPoint { None, DuringAppend, BeforeSentCount, DuringCompaction };

  explicit StatisticsQueueFile(std::filesystem::path folder);

  const std::filesystem::path& file() const { return file_; }
  bool exists() const;
  // The records not yet sent, oldest first. A line cut short by a kill is dropped (it was never
  // reported queued) and the file mended; a damaged line elsewhere is skipped, the file copied aside
  // first, and `warning` says so. False (with `error`) only when the file cannot be read at all.
  bool Load(std::deque<Statistics>& out, std::string* warning = nullptr, std::string* error = nullptr);
  // Appends one record, flushed to disk before it answers.
  bool Append(const Statistics& record, std::string* error = nullptr);
  // Counts the oldest `count` unsent records as sent.
  bool MarkSent(std::size_t count = 1, std::string* error = nullptr);
  // Writes exactly these records as the unsent queue, atomically (an old profile's queue moved over,
  // a queue restored from a backup).
  bool Replace(const std::deque<Statistics>& records, std::string* error = nullptr);

  // Records in the file, sent ones included, and those still to be sent, as of the last operation.
  std::size_t records() const { return records_; }
  std::size_t unsent() const { return records_ - sent_; }

  void SetCrashPointForTests(CrashPoint point) { crashPoint_ = point; }

  // One record as a line of the file (its fields in declaration order and a checksum), and back.
  static std::string FormatRecord(const Statistics& record);
  static bool ParseRecord(std::string_view line, Statistics& out);

 private:
  bool Compact(std::string* error);
  bool WriteSentCount(std::string* error);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::size_t records_ = 0;
  std::size_t sent_ = 0;
  // Lines already sent, kept so that a compaction can skip them without reading the file again.
  std::deque<std::string> lines_;
  bool Crashes(CrashPoint point);

  CrashPoint crashPoint_ = CrashPoint::None;
  bool dead_ = false;
};

}  // namespace vexa
