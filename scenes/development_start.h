// The development start's stage: once the profile has loaded, the profile's stage is set to the
// stage asked for on the command line (`--stage N`), before any scene reads it.
#pragma once

#include <optional>

#include "host/behaviour.h"

namespace vexa::scenes {

class DevelopmentStart : public host::Behaviour {
 public:
  // After the profile manager (-90) has loaded the profile.
  static constexpr int kExecutionOrder = -80;

  std::optional<int> stage;

  void Start() override;
};

}  // namespace vexa::scenes
