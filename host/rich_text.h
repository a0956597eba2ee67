// Rich-text markup of text widgets: <color=#RRGGBB> (or #RRGGBBAA), <size=N>, <b>, <i> and their
// closing tags, nested; "\n" breaks a line. The parser turns a string into lines of styled runs for
// the window and strips the markup for tests. A malformed or unknown tag is shown as plain text,
// an unclosed tag runs to the end and a stray closing tag is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/color.h"

namespace vexa::host {

struct TextStyle {
  Color color = Color::white();
  int size = 14;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextStyle&) const = default;
};

// A stretch of one line with one style; adjacent text of equal style is one run.
struct TextRun {
  std::string text;  // UTF-8, no line breaks
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

struct TextLine {
  std::vector<TextRun> runs;  // empty for an empty line
};

class RichText {
 public:
  // `base` is the style outside any tag (the widget's colour and font size). Without `rich` the
  // markup is kept as literal text and only the line breaks count.
  static std::vector<TextLine> Parse(std::string_view text, const TextStyle& base, bool rich = true);
  // The text without markup, lines joined by "\n".
  static std::string PlainText(std::string_view text, bool rich = true);
};

}  // namespace vexa::host
