// The menu palette: the caption and price colours, the message emphasis colours and the three
// opacity curves of blinking markers and locked tiles. The scene sets every value; the screens
// only read them.
#pragma once

#include <string_view>

#include "host/color.h"
#include "host/keyed_curve.h"
#include "host/singleton.h"

namespace vexa {

class VisualsAndColorManager : public host::Singleton<VisualsAndColorManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.VisualsAndColorManager";

  host::Color normalColorTextButton = host::Color::white();
  host::Color disableColorTextButton = host::Color::grey();
  host::Color notAvailableTextColor = host::Color::red();
  host::Color tokensTextColor = host::Color::white();
  host::Color strongTextColor = host::Color::white();
  host::Color kiwiColor = host::Color::green();
  host::Color lightAquamarineColor = host::Color::white();
  host::KeyedCurve triangleAlphaCurve;
  host::KeyedCurve lockPanelAlphaCurve;
  host::KeyedCurve internalLockPanelAlphaCurve;
};

}  // namespace vexa
