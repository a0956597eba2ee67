// One drawn primitive as the lit mesh shader reads it: its model matrix and the material values
// the battle changes (body colour, paint, hit flash, dissolve), packed as vec4 instance attributes.
#pragma once

namespace vexa::frontend {

struct SceneInstance {
  static constexpr int kVec4Count = 9;
  float model[16];    // column-major
  float base[4];      // body colour ("_Color"), alpha below 1 draws see-through
  float mask[4];      // paint ("_MaskColor"); a = 0 leaves the body colour everywhere
  float flash[4];     // hit flash ("_LuminanceColor"), added to the lit colour
  float params[4];    // x: "_Level" (dissolve or damage), y: 1 unlit, z: 1 dissolves (animated body), w: 1 shadow disc
  float edge[4];      // the dissolve's glowing edge ("_EdgeColour2")
};

}  // namespace vexa::frontend
