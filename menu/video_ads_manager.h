// A screen reserved for video offers: no screen opens it yet; the bonus confirmation popup shows
// its rewarded video through its own button.
#pragma once

#include <string_view>

#include "menu/base_menu_manager.h"

namespace vexa {

class VideoAdsManager : public BaseMenuManager<VideoAdsManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.VideoAdsManager";
};

}  // namespace vexa
