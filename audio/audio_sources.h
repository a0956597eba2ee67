// Marks the object that holds the sound manager's audio sources as kept across scene loads, so the
// pools live as long as the manager that plays on them.
#pragma once

#include <string_view>

#include "host/behaviour.h"

namespace vexa {

class AudioSources : public host::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "VEXA.AudioSources";
  void Start() override;
};

}  // namespace vexa
