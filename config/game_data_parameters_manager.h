// Development aid: on its first frame, writes the derived values of the configuration at the
// current profile to "GameDataParameters.csv" in the persistent data folder.
#pragma once

#include <string_view>

#include "host/singleton.h"

namespace vexa {

class GameDataParametersManager : public host::Singleton<GameDataParametersManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.GameDataParametersManager";

  void Start() override;
};

}  // namespace vexa
