#include "host/text.h"

namespace vexa::host {

std::string Text::plainText() const { return RichText::PlainText(text_, richText_); }

std::vector<TextLine> Text::lines() const {
  TextStyle base;
  base.color = color();
  base.size = fontSize_;
  return RichText::Parse(text_, base, richText_);
}

}  // namespace vexa::host
