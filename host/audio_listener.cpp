/*
 * Searches the current engine's world on each call, so a change of enabled listener shows at once.
 */
#include "host/audio_listener.h"

#include "host/engine.h"

namespace vexa::host {

AudioListener* AudioListener::active() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  for (AudioListener* l : engine->world().ComponentsOf<AudioListener>()) {
    if (l->isActiveAndEnabled()) return l;
  }
  return nullptr;
}

}  // namespace vexa::host
