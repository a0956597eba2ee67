// A text widget: a UTF-8 string with optional rich-text markup, a font size, an alignment inside
// its rectangle and a colour. It answers the parsed lines of styled runs the window draws and the
// plain text (markup removed) that tests compare. An input field can add its caret after the last
// character: a run of its own in the drawn lines, never part of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/graphic.h"
#include "host/rich_text.h"

namespace vexa::host {

class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  Text() = default;
  Text(const Text&) = default;

  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  // The text as shown, markup removed, lines joined by "\n".
  std::string plainText() const;
  // The lines of styled runs; colours outside tags are the widget's colour, sizes its font size.
  std::vector<TextLine> lines() const;

  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool value) { richText_ = value; }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int value) { fontSize_ = value; }
  // A font's resource path; empty is the window's default font.
  const std::string& font() const { return font_; }
  void SetFont(std::string value) { font_ = std::move(value); }
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment value) { alignment_ = value; }

  // The insertion mark an input field shows while it takes typing. `blinkedOff` keeps the mark's
  // place without ink, so a blink never moves a centred or right-aligned text.
  enum class Caret { none, shown, blinkedOff };
  static constexpr std::string_view kCaretGlyph = "|";
  Caret caret() const { return caret_; }
  void SetCaret(Caret value) { caret_ = value; }

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  Alignment alignment_ = Alignment::UpperLeft;
  bool richText_ = true;
  Caret caret_ = Caret::none;
};

}  // namespace vexa::host
