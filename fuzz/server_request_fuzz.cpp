// Feeds arbitrary bytes to what the server reads from a client before any handler runs: the
// framing of a request (where its headers and body end), the request's identifying headers, a
// form body and the posted statistics document. The first byte picks the reader, the rest is its
// input. Each must refuse what it cannot read and keep its own promises on what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/form_fields.h"
#include "server/leaderboard_statistics.h"
#include "server/request_framing.h"
#include "server/request_guard.h"

namespace {

using namespace vexa::server;

void Framing(std::string_view bytes) {
  const RequestFrame f = RequestFraming::Scan(bytes, 4096, 65536);
  if (f.state != RequestFrame::State::Complete) return;
  if (f.size > bytes.size() || f.headerSize > f.size || f.headerSize == 0) std::abort();
  // Bytes after a whole request (the next pipelined one) never move where this one ends.
  const std::string longer = std::string(bytes) + "GET / HTTP/1.1\r\n\r\n";
  const RequestFrame again = RequestFraming::Scan(longer, 4096, 65536);
  if (again.state != RequestFrame::State::Complete || again.size != f.size) std::abort();
}

// "Name: value" lines, as a parser hands them on.
void Headers(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    at = end + 1;
  }
  const RequestGuard guard("vexa", 4242, 300);
  const auto refusal = guard.Check(
      [&](const char* name) {
        std::vector<std::string> values;
        for (const auto& [k, v] : headers) {
          if (k == name) values.push_back(v);
        }
        return values;
      },
      1700000000);
  if (refusal && (refusal->status < 400 || refusal->status > 499 || refusal->message.empty())) std::abort();
  for (const auto& [k, v] : headers) (void)RequestGuard::IsDeviceId(v);
}

void Form(std::string_view bytes) {
  std::string error;
  const auto form = FormFields::Parse(bytes, error);
  if (!form) {
    if (error.empty()) std::abort();
    return;
  }
  // Every value read back escapes to text that reads as the same value.
  std::string text;
  for (const char* key : {"Profile", "Leaderboards", "UserID", "SecretCode", "Counter", "Offset"}) {
    if (const std::string* value = form->Find(key)) {
      const std::string once = FormFields::Escape(*value);
      const auto reread = FormFields::Parse("k=" + once, error);
      if (!reread || !reread->Find("k") || *reread->Find("k") != *value) std::abort();
    }
  }
}

void Statistics(std::string_view bytes) {
  const auto caps = LeaderboardStatistics::DefaultCaps();
  const auto parsed = LeaderboardStatistics::Parse(bytes, caps);
  if (!parsed.values) {
    if (parsed.error.empty()) std::abort();
    return;
  }
  for (std::size_t i = 0; i < caps.size(); ++i) {
    const double v = (*parsed.values)[i];
    if (v != 0 && (!(v >= caps[i].least) || !(v <= caps[i].most))) std::abort();  // out of range reads as 0
  }
  LeaderboardStatistics::Totals totals;
  LeaderboardStatistics::Apply(*parsed.values, totals);
  LeaderboardStatistics::Apply(*parsed.values, totals);
  // The answer built from it is always a document the game can read.
  if (!nlohmann::json::accept(LeaderboardStatistics::AnswerDocument(totals, {}))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: Framing(input); break;
    case 1: Headers(input); break;
    case 2: Form(input); break;
    default: Statistics(input); break;
  }
  return 0;
}
