#include "server/request_framing.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace vexa::server {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The line that starts at `from`, without its line break; nullopt when its end has not arrived.
// `next` is where the following line starts.
std::optional<std::string_view> LineAt(std::string_view bytes, std::size_t from, std::size_t& next) {
  const std::size_t nl = bytes.find('\n', from);
  if (nl == std::string_view::npos) return std::nullopt;
  next = nl + 1;
  std::string_view line = bytes.substr(from, nl - from);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A chunked body starting at `at`: Complete with its end, Partial, or Malformed; `tooLarge` when
// its chunks add up to more than `maxBody`.
RequestFrame::State ScanChunks(std::string_view bytes, std::size_t at, std::size_t maxBody, std::size_t& end,
                               bool& tooLarge) {
  constexpr std::size_t kMaxChunkLine = 1024;
  uint64_t total = 0;
  for (;;) {
    std::size_t next = 0;
    const auto line = LineAt(bytes, at, next);
    if (!line) return bytes.size() - at > kMaxChunkLine ? RequestFrame::State::Malformed : RequestFrame::State::Partial;
    if (line->size() > kMaxChunkLine) return RequestFrame::State::Malformed;
    const std::string_view digits = Trim(line->substr(0, line->find(';')));
    uint64_t size = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
    if (digits.empty() || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
      return RequestFrame::State::Malformed;
    }
    at = next;
    if (size == 0) break;
    if (size > maxBody || total + size > maxBody) {
      tooLarge = true;
      end = at;
      return RequestFrame::State::Complete;
    }
    total += size;
    if (bytes.size() - at < size + 2) return RequestFrame::State::Partial;
    at += static_cast<std::size_t>(size);
    if (bytes.substr(at, 2) == "\r\n") {
      at += 2;
    } else if (bytes[at] == '\n') {
      at += 1;
    } else {
      return RequestFrame::State::Malformed;
    }
  }
  // Trailer fields, then the blank line that ends the body.
  for (;;) {
    std::size_t next = 0;
    const auto line = LineAt(bytes, at, next);
    if (!line) return bytes.size() - at > kMaxChunkLine ? RequestFrame::State::Malformed : RequestFrame::State::Partial;
    at = next;
    if (line->empty()) break;
  }
  end = at;
  return RequestFrame::State::Complete;
}

}  // namespace

RequestFrame RequestFraming::Scan(std::string_view bytes, std::size_t maxHeaderBytes, std::size_t maxBodyBytes) {
  RequestFrame frame;
  std::optional<uint64_t> length;
  bool chunked = false;
  bool expect = false;
  std::size_t at = 0;
  bool first = true;
  for (;;) {
    std::size_t next = 0;
    const auto line = LineAt(bytes, at, next);
    if (!line) {
      frame.state = bytes.size() > maxHeaderBytes ? RequestFrame::State::HeadersTooLarge : RequestFrame::State::Partial;
      return frame;
    }
    if (next > maxHeaderBytes) {
      frame.state = RequestFrame::State::HeadersTooLarge;
      return frame;
    }
    at = next;
    if (first) {
      // A request line, whatever it holds, is the parser's to judge; only an empty one cannot start a request.
      if (line->empty()) {
        frame.state = RequestFrame::State::Malformed;
        return frame;
      }
      first = false;
      continue;
    }
    if (line->empty()) break;
    const std::size_t colon = line->find(':');
    if (colon == std::string_view::npos) continue;  // the parser refuses it
    const std::string_view name = line->substr(0, colon);
    const std::string_view value = Trim(line->substr(colon + 1));
    if (SameLetters(name, "Content-Length")) {
      uint64_t n = 0;
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), n);
      if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() ||
          (length && *length != n)) {
        frame.state = RequestFrame::State::Malformed;
        return frame;
      }
      length = n;
    } else if (SameLetters(name, "Transfer-Encoding")) {
      // Only a plain "chunked" is a coding the parser frames the same way; anything else would
      // leave the two disagreeing on where the body ends.
      if (chunked || !SameLetters(value, "chunked")) {
        frame.state = RequestFrame::State::Malformed;
        return frame;
      }
      chunked = true;
    } else if (SameLetters(name, "Expect")) {
      expect = SameLetters(value, "100-continue");
    }
  }
  frame.headerSize = at;
  frame.size = at;
  frame.chunked = chunked;
  if (chunked) {
    // A length beside a chunked coding is ignored by the rules, but a request with both is suspect.
    frame.closeAfter = length.has_value();
    std::size_t end = 0;
    frame.state = ScanChunks(bytes, at, maxBodyBytes, end, frame.bodyTooLarge);
    if (frame.state == RequestFrame::State::Complete) frame.size = end;
    if (frame.bodyTooLarge) frame.closeAfter = true;
    frame.expectsContinue = expect && frame.state == RequestFrame::State::Partial && bytes.size() == at;
    return frame;
  }
  const uint64_t body = length.value_or(0);
  if (body > maxBodyBytes) {
    // Not waited for: the refusal goes out at once and whatever follows is never a request.
    frame.bodyTooLarge = true;
    frame.closeAfter = true;
    frame.state = RequestFrame::State::Complete;
    return frame;
  }
  if (bytes.size() - at < body) {
    frame.state = RequestFrame::State::Partial;
    frame.expectsContinue = expect && bytes.size() == at;
    return frame;
  }
  frame.size = at + static_cast<std::size_t>(body);
  frame.state = RequestFrame::State::Complete;
  return frame;
}

}  // namespace vexa::server
