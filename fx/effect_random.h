// The random source of a cosmetic effect: seeded from the engine's seed and the component's
// creation, never drawn from the engine's own generator, so adding or removing a lamp or a shake
// leaves every random draw of the battle as it was. A seed still gives the same effects every run.
#pragma once

#include "host/component.h"
#include "host/engine.h"
#include "host/random.h"

namespace vexa {

inline host::Random EffectRandom(const host::Component& component) {
  const uint64_t index = component.creationIndex();
  return host::Random(host::Engine::Current().config().seed * 0x9E3779B97F4A7C15ULL + index, 0xEFFEC7ULL + 2 * index);
}

}  // namespace vexa
