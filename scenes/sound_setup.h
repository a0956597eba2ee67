// Builds the sound manager's objects for the first scene: the mixer with its groups, exposed
// parameters and snapshots, the fixed source pools of the twelve categories, and the clips of every
// controller by resource path. A clip path with no file is reported by name: an error when the
// resources say so (the tests), a warning for players; the game goes on without that sound.
#pragma once

#include <string>
#include <string_view>

#include "host/resources.h"

namespace vexa::scenes {

void BuildSoundManager();

// The clip at a resource path, reported when missing (see above).
host::ClipHandle SceneClip(std::string_view resourcePath);

}  // namespace vexa::scenes
