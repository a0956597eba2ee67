/*
 * Blends colours with a clamped factor and writes them as hex digits, leaving alpha out.
 */
#include "host/color.h"

#include <cmath>

#include "host/mathf.h"

namespace vexa::host {

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

std::string Color::ToHexRGB() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (float c : {r, g, b}) {
    // A channel of 0.5 gives 127.5, rounded to 128 and written as 80.
    int v = static_cast<int>(std::nearbyint(Mathf::Clamp01(c) * 255.0f));
    out += kDigits[(v >> 4) & 0xF];
    out += kDigits[v & 0xF];
  }
  return out;
}

}  // namespace vexa::host
