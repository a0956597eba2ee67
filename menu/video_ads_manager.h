// The rewarded video that doubles a claimed bonus. Comes with the bonus screen.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class VideoAdsManager : public BaseMenuManager<VideoAdsManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.VideoAdsManager";

  // Its content comes with the next piece of the menus; until then nothing opens it.
  bool IsBuilt() const override { return false; }
};

}  // namespace vexa
