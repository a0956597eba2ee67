/*
 * Cuts marked-up text into lines of styled runs in one pass from left to right. A stack holds the
 * open tags, each with the style in force before it; a tag that parses and fits the stack changes
 * the current style, and any other stays in the text as written. Builder collects the pieces, and
 * PlainText runs the same pass and drops the styles.
 */
#include "host/rich_text.h"

#include <charconv>
#include <optional>

namespace vexa::host {

namespace {

enum class TagKind { Color, Size, Bold, Italic };

// The colour and the size carry a value only in an opening tag of their own kind.
struct Tag {
  TagKind kind;
  bool closing = false;
  Color color;
  int size = 0;
};

std::optional<int> Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''))) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::optional<Color> ParseColor(std::string_view v) {
  v = Unquote(v);
  // A '#' with six or eight hex digits; with six, alpha stays at 1. Colour names are refused,
  // which leaves their tag visible as text.
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  // "#FF8000" reads the pairs at i = 0, 2 and 4 as 255, 128 and 0. The odd length checked above
  // keeps v[i + 2] inside the text.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    auto hi = Hex(v[i + 1]), lo = Hex(v[i + 2]);
    if (!hi || !lo) return std::nullopt;
    channel[i / 2] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

// `body` is what stands between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag{};
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (body == "color") tag.kind = TagKind::Color;
    else if (body == "size") tag.kind = TagKind::Size;
    else if (body == "b") tag.kind = TagKind::Bold;
    else if (body == "i") tag.kind = TagKind::Italic;
    else return std::nullopt;
    return tag;
  }
  if (body == "b" || body == "i") {
    tag.kind = body == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (body.starts_with("color=")) {
    auto c = ParseColor(body.substr(6));
    if (!c) return std::nullopt;
    tag.kind = TagKind::Color;
    tag.color = *c;
    return tag;
  }
  if (body.starts_with("size=")) {
    std::string_view v = Unquote(body.substr(5));
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be a number from 1 to 1000: "24" passes, while "24px", "0" and a number
    // too large for int fail.
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > 1000) return std::nullopt;
    tag.kind = TagKind::Size;
    tag.size = n;
    return tag;
  }
  return std::nullopt;
}

class Builder {
 public:
  // Starts with one line, so Append has a line to write to and an empty text still yields one
  // empty line.
  Builder() { lines_.emplace_back(); }

  void Append(std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    auto& runs = lines_.back().runs;
    // Joins pieces that a tag pair without content has split: "a<b></b>c" becomes the single run
    // "ac".
    if (!runs.empty() && runs.back().style == style) {
      runs.back().text.append(text);
    } else {
      runs.push_back({std::string(text), style});
    }
  }
  void Break() { lines_.emplace_back(); }
  std::vector<TextLine> Take() { return std::move(lines_); }

 private:
  std::vector<TextLine> lines_;
};

// The longest tag body worth trying; anything longer is text with a '<' in it.
constexpr size_t kMaxTagLength = 32;

}  // namespace

std::vector<TextLine> RichText::Parse(std::string_view text, const TextStyle& base, bool rich) {
  Builder out;
  struct Open {
    TagKind kind;
    TextStyle before;
  };
  std::vector<Open> open;
  TextStyle style = base;
  size_t i = 0;
  size_t literalStart = 0;
  auto flush = [&](size_t end) {
    out.Append(text.substr(literalStart, end - literalStart), style);
  };
  while (i < text.size()) {
    char c = text[i];
    // A '\r' is dropped and only '\n' breaks the line, so "a\r\nb" gives two lines. Open tags
    // carry on across the break.
    if (c == '\n' || c == '\r') {
      flush(i);
      if (c == '\n') out.Break();
      ++i;
      literalStart = i;
      continue;
    }
    if (rich && c == '<') {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' makes this one literal: in "1 < 2 <b>x</b>" the first stays as
      // text and the bold tag still applies.
      if (close != std::string_view::npos && close - i - 1 <= kMaxTagLength && (nextOpen == std::string_view::npos || nextOpen > close)) {
        std::optional<Tag> tag = ParseTag(text.substr(i + 1, close - i - 1));
        // A closing tag must match the innermost open one. In "<b><i>x</b>" the "</b>" is kept as
        // text and both styles stay on.
        const bool applied = tag && (!tag->closing || (!open.empty() && open.back().kind == tag->kind));
        if (applied) {
          // The text in front of the tag keeps the style it was written in.
          flush(i);
          if (tag->closing) {
            // The whole earlier style can be put back because only the innermost tag closes: after
            // a size 30 nested in a size 20, the text returns to 20.
            style = open.back().before;
            open.pop_back();
          } else {
            open.push_back({tag->kind, style});
            switch (tag->kind) {
              case TagKind::Color: style.color = tag->color; break;
              case TagKind::Size: style.size = tag->size; break;
              case TagKind::Bold: style.bold = true; break;
              case TagKind::Italic: style.italic = true; break;
            }
          }
          i = close + 1;
          literalStart = i;
          continue;
        }
      }
    }
    // Steps past a single character, so a rejected '<' joins the literal text and what follows it
    // is still searched for tags.
    ++i;
  }
  // Writes the text after the last tag or break; a tag never closed applies up to here.
  flush(text.size());
  return out.Take();
}

std::string RichText::PlainText(std::string_view text, bool rich) {
  std::string out;
  std::vector<TextLine> lines = Parse(text, TextStyle{}, rich);
  for (size_t l = 0; l < lines.size(); ++l) {
    // Breaks go only between lines, so "a\r\nb" comes back as "a\nb", whether or not tags are
    // read.
    if (l > 0) out.push_back('\n');
    for (const TextRun& run : lines[l].runs) out += run.text;
  }
  return out;
}

}  // namespace vexa::host
