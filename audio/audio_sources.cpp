/*
 * Start keeps the owning object, not just this component, through scene changes.
 */
#include "audio/audio_sources.h"

#include "host/game_object.h"

namespace vexa {

void AudioSources::Start() { host::GameObject::DontDestroyOnLoad(gameObject()); }

}  // namespace vexa
