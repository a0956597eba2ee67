// Where the game hears from: one component, usually on the main camera. Sound output comes later;
// the listener is here so the game can enable and disable it (the scene switcher turns it on
// after a load) and the audio side can find the enabled one.
#pragma once

#include "host/behaviour.h"

namespace vexa::host {

class AudioListener : public Behaviour {
 public:
  // The first active and enabled listener of the current engine, or nullptr.
  static AudioListener* active();
};

}  // namespace vexa::host
