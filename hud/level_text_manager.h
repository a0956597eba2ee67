// The large two-line stage banners (start, boss, complete, failed). Shape only: the universe, the level
// flow and the spawner ask for a banner; the banner's panel comes with the in-level interface code.
#pragma once

#include <string_view>

#include "host/singleton.h"
#include "hud/level_text.h"

namespace vexa {

class LevelTextManager : public host::Singleton<LevelTextManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.LevelTextManager";

  void ShowLevelText(LevelText /*text*/) {}
};

}  // namespace vexa
