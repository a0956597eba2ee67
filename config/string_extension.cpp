/*
 * Wraps text in a colour tag; the text itself goes in unchanged.
 */
#include "config/string_extension.h"

namespace vexa {

std::string StringExtension::HtmlForColor(std::string_view str, const host::Color& color) {
  return "<color=#" + color.ToHexRGB() + ">" + std::string(str) + "</color>";
}

}  // namespace vexa
