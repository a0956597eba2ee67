// The frontend benchmarks' battle-sized field, built in the current engine: 60 animated bodies with
// their weapons, paint, flashes and bars, 200 particles, mesh links, post-processing and a HUD of
// 40 labels and 8 radial bars. The desktop bench and the browser's bench draw the same field.
#pragma once

namespace vexa::bench {

// post: 0 none, 1 the adrenaline look with a red lift (blended over the scene), 2 the mesh mode's
// darkening lift (the scene copied through a texture).
void BuildBattleField(int post);

}  // namespace vexa::bench
