#include "host/text.h"

namespace vexa::host {

std::string Text::plainText() const { return RichText::PlainText(text_, richText_); }

std::vector<TextLine> Text::lines() const {
  TextStyle base;
  base.color = color();
  base.size = fontSize_;
  std::vector<TextLine> lines = RichText::Parse(text_, base, richText_);
  if (caret_ == Caret::none) return lines;
  // The caret follows the last character in that character's style (so it is as tall as it).
  if (lines.empty()) lines.emplace_back();
  std::vector<TextRun>& runs = lines.back().runs;
  TextStyle style = runs.empty() ? base : runs.back().style;
  if (caret_ == Caret::blinkedOff) style.color.a = 0.0f;
  if (!runs.empty() && runs.back().style == style) {
    runs.back().text += kCaretGlyph;
  } else {
    runs.push_back(TextRun{std::string(kCaretGlyph), style});
  }
  return lines;
}

}  // namespace vexa::host
