// Builds the Level scene: the battlefield (ground, barrier, the hero's deck), the hero, the main
// camera, the universe at the barrier's x, the level flow, the spawner with the enemy templates, the
// equipment and effects, and the battle interface's managers. Tuning values are set here, once.
#pragma once

namespace vexa::scenes {

void BuildLevelScene();

}  // namespace vexa::scenes
