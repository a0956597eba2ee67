// The hero's combat pieces of the Level scene, built by code after the rest of the scene and its
// interface: the weapons' effects wired to the hero's part, the rocket model, the grenades, the ram,
// the EMP field, the air unit, the effect profiles, the mesh lines, the drone's pad and engines, the
// generator's colours, and the combat controls placed in the interface's slots (the reload button,
// the ability buttons' drag and cooldown, the mesh button and its ring).
#pragma once

namespace vexa {
class UniverseManager;
}

namespace vexa::scenes {

struct LevelInterface;

void BuildLevelCombatObjects(UniverseManager& universe, const LevelInterface& places);

}  // namespace vexa::scenes
