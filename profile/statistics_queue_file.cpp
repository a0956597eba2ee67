/*
 * Keeps the statistics records that wait to be sent in a text file that survives a crash at any of
 * its simulated crash points. Memory mirrors the file: lines_ holds the text of its records in
 * order, records_ their number and sent_ how many at the front are already sent. Append adds a
 * line at the end, MarkSent overwrites the count in the preamble, and Compact writes the file anew
 * without the sent lines. Load reads the waiting records back and has the file rewritten through
 * Replace when it holds anything else.
 */
#include "profile/statistics_queue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <type_traits>

#include "profile/profile_store.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

// The file: a header line, the sent count as ten digits, then one record a line.
constexpr std::string_view kHeader = "VEXA statistics queue 1\n";
constexpr std::string_view kSentLabel = "sent ";
constexpr std::size_t kSentDigits = 10;
// The header takes 24 bytes and the label 5, so the digits start at offset 29 and the first record
// at offset 40.
constexpr std::size_t kSentOffset = kHeader.size() + kSentLabel.size();
constexpr std::size_t kPreambleSize = kSentOffset + kSentDigits + 1;

std::string Errno(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Pads to a fixed width, 7 giving 0000000007, so that a new count can overwrite the old one
// without moving the records behind it.
std::string SentField(std::size_t sent) {
  char digits[kSentDigits + 1];
  std::snprintf(digits, sizeof digits, "%010zu", sent);
  return std::string(digits, kSentDigits);
}

uint32_t Checksum(std::string_view text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Carries on after a short write and retries one interrupted by a signal. On false, part of the
// text may already be in the file.
bool WriteAll(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Visits every number of a record in declaration order, nested records flattened.
template <class Record, class F>
void ForEachNumber(Record& record, F&& f) {
  // The order of VisitFields is the order of the numbers on a line, for writing and reading alike.
  // Adding or moving a field therefore changes the file format, and a line with too few numbers is
  // refused.
  record.VisitFields([&](std::string_view, auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_arithmetic_v<Field>) {
      f(field);
    } else {
      ForEachNumber(field, f);
    }
  });
}

}  // namespace

StatisticsQueueFile::StatisticsQueueFile(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {}

// Simulates the process dying at the chosen point: once dead_ is set, Append and Compact refuse to
// write.
bool StatisticsQueueFile::Crashes(CrashPoint point) {
  if (crashPoint_ != point) return false;
  dead_ = true;
  return true;
}

bool StatisticsQueueFile::exists() const {
  std::error_code ec;
  return fs::exists(file_, ec);
}

std::string StatisticsQueueFile::FormatRecord(const Statistics& record) {
  std::string line;
  line.reserve(256);
  ForEachNumber(record, [&](const auto& value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (!line.empty()) line += ' ';
    line.append(buffer, result.ptr);
  });
  char sum[16];
  std::snprintf(sum, sizeof sum, " #%08x", static_cast<unsigned>(Checksum(line)));
  return line + sum;
}

bool StatisticsQueueFile::ParseRecord(std::string_view line, Statistics& out) {
  const std::size_t mark = line.rfind(" #");
  // The mark is two characters and the checksum eight hex digits, so exactly 10 characters must
  // remain from the mark on.
  if (mark == std::string_view::npos || line.size() - mark != 10) return false;
  unsigned sum = 0;
  const char* sumBegin = line.data() + mark + 2;
  if (std::from_chars(sumBegin, sumBegin + 8, sum, 16).ptr != sumBegin + 8) return false;
  const std::string_view fields = line.substr(0, mark);
  if (Checksum(fields) != sum) return false;
  Statistics record;
  const char* p = fields.data();
  const char* end = fields.data() + fields.size();
  bool ok = true;
  bool first = true;
  ForEachNumber(record, [&](auto& value) {
    // The visitor cannot be stopped early, so after a bad number the rest are skipped.
    if (!ok) return;
    if (!first) {
      if (p == end || *p != ' ') {
        ok = false;
        return;
      }
      ++p;
    }
    first = false;
    const auto result = std::from_chars(p, end, value);
    ok = result.ec == std::errc() && result.ptr != p;
    p = result.ptr;
  });
  // Text left over after the last number also refuses the line. out is assigned only after this,
  // so a refused line leaves it as it was.
  if (!ok || p != end) return false;
  out = record;
  return true;
}

bool StatisticsQueueFile::Load(std::deque<Statistics>& out, std::string* warning, std::string* error) {
  out.clear();
  lines_.clear();
  records_ = sent_ = 0;
  if (!exists()) return true;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    if (error) *error = Errno("cannot open", file_);
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = Errno("cannot read", file_);
    return false;
  }
  std::size_t sent = 0;
  const std::string_view view(text);
  const bool preambleGood = view.size() >= kPreambleSize && view.substr(0, kHeader.size()) == kHeader &&
                            view.substr(kHeader.size(), kSentLabel.size()) == kSentLabel &&
                            view[kPreambleSize - 1] == '\n' &&
                            std::from_chars(view.data() + kSentOffset, view.data() + kSentOffset + kSentDigits, sent).ptr ==
                                view.data() + kSentOffset + kSentDigits;
  bool damaged = !preambleGood && !view.empty();
  bool torn = false;
  std::size_t position = 0;  // index of the line among the file's records
  // With a bad preamble it is not known which records were sent, so no line is read.
  std::size_t at = preambleGood ? kPreambleSize : view.size();
  while (at < view.size()) {
    const std::size_t newline = view.find('\n', at);
    if (newline == std::string_view::npos) {
      // The tail of an append the process did not live to finish: it was never reported queued.
      torn = true;
      break;
    }
    const std::string_view line = view.substr(at, newline - at);
    at = newline + 1;
    const bool wasSent = position++ < sent;
    Statistics record;
    if (!ParseRecord(line, record)) {
      // A damaged line that was already sent loses nothing, so it raises no warning.
      if (!wasSent) damaged = true;
      continue;
    }
    if (wasSent) continue;
    out.push_back(record);
    lines_.emplace_back(line);
  }
  records_ = lines_.size();
  sent_ = 0;
  if (damaged) {
    // Keep what could not be read for whoever looks into it, then go on with the good records.
    std::error_code ec;
    fs::copy_file(file_, fs::path(file_.string() + ".damaged"), fs::copy_options::overwrite_existing, ec);
    if (warning) {
      *warning = "the statistics queue " + file_.string() + " had damaged records; kept the " +
                 std::to_string(out.size()) + " good ones (the file was copied to " + file_.filename().string() +
                 ".damaged)";
    }
  }
  // The file is written again when it said anything but exactly these records.
  if (damaged || torn || position != sent + out.size() || sent > 0) return Replace(out, error);
  return true;
}

bool StatisticsQueueFile::Append(const Statistics& record, std::string* error) {
  if (dead_) return false;
  // The open below does not create the file, so one with a preamble must be there first.
  if (!exists() && !Replace({}, error)) return false;
  const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Errno("cannot open", file_);
    return false;
  }
  const std::string line = FormatRecord(record) + '\n';
  if (Crashes(CrashPoint::DuringAppend)) {
    // The process dies half-way through the line.
    WriteAll(fd, std::string_view(line).substr(0, line.size() / 2));
    ::close(fd);
    return false;
  }
  const bool written = WriteAll(fd, line) && ::fsync(fd) == 0;
  // The message is built before close, which could change errno.
  if (!written && error) *error = Errno("cannot write", file_);
  ::close(fd);
  if (!written) return false;
  // Memory follows only once the line is on disk. The line break is left off because Compact adds
  // its own.
  lines_.push_back(line.substr(0, line.size() - 1));
  records_ += 1;
  return true;
}

// The count goes to disk before any compaction, so a failed rewrite does not bring sent records
// back. With 10 records, 4 sent only updates the count (8 < 10), while 5 sent rewrites the file
// with the 5 that wait.
bool StatisticsQueueFile::MarkSent(std::size_t count, std::string* error) {
  if (count > unsent()) count = unsent();
  if (count == 0) return true;
  if (dead_ || Crashes(CrashPoint::BeforeSentCount)) return false;
  // Raised first because WriteSentCount writes sent_ itself; taken back if that fails.
  sent_ += count;
  if (!WriteSentCount(error)) {
    sent_ -= count;
    return false;
  }
  // Once half the file is sent it is written again without them, so it never grows past twice the
  // records that wait.
  if (sent_ * 2 >= records_) return Compact(error);
  return true;
}

bool StatisticsQueueFile::WriteSentCount(std::string* error) {
  // O_APPEND must stay out here: with it, Linux ignores the offset given to pwrite and adds the
  // digits at the end.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Errno("cannot open", file_);
    return false;
  }
  const std::string digits = SentField(sent_);
  const bool written = ::pwrite(fd, digits.data(), digits.size(), static_cast<off_t>(kSentOffset)) ==
                           static_cast<ssize_t>(digits.size()) &&
                       ::fsync(fd) == 0;
  if (!written && error) *error = Errno("cannot write", file_);
  ::close(fd);
  return written;
}

bool StatisticsQueueFile::Compact(std::string* error) {
  std::string text(kHeader);
  text += kSentLabel;
  text += SentField(0);
  text += '\n';
  for (std::size_t i = sent_; i < lines_.size(); ++i) {
    text += lines_[i];
    text += '\n';
  }
  // Load gets here through Replace without testing dead_ itself.
  if (dead_) return false;
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (Crashes(CrashPoint::DuringCompaction)) {
    // The process dies with the new file half written beside the old one.
    std::ofstream(file_.string() + ".tmp", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size() / 2));
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!ProfileStore::WriteAtomically(file_, data, error)) return false;
  // The sent lines leave memory only after the new file is in place, so a failure leaves the old
  // state matching the old file.
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(sent_));
  records_ = lines_.size();
  sent_ = 0;
  return true;
}

// Compact writes from lines_ and sent_, so the new records are put there first and the former
// state is restored if the write fails.
bool StatisticsQueueFile::Replace(const std::deque<Statistics>& records, std::string* error) {
  std::deque<std::string> lines;
  for (const Statistics& record : records) lines.push_back(FormatRecord(record));
  const std::deque<std::string> before = std::move(lines_);
  const std::size_t recordsBefore = records_, sentBefore = sent_;
  lines_ = std::move(lines);
  records_ = lines_.size();
  sent_ = 0;
  if (Compact(error)) return true;
  lines_ = before;
  records_ = recordsBefore;
  sent_ = sentBefore;
  return false;
}

}  // namespace vexa
