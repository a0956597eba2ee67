// Rich-text colour markup for the text renderer: "<color=#RRGGBB>" + text + "</color>".
#pragma once

#include <string>
#include <string_view>

#include "host/color.h"

namespace vexa {

class StringExtension {
 public:
  static std::string HtmlForColor(std::string_view str, const host::Color& color);
};

}  // namespace vexa
