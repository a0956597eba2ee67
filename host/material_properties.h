// The material properties the game and the window share: each name spelt once, with its id. A
// material takes only these (it refuses any other and says so once), so a misspelt property is an
// error in the log, not a new property that nothing reads.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "host/name_hash.h"

namespace vexa::host::MaterialProperty {

inline constexpr std::string_view kColor = "_Color";                  // the body colour (tint)
inline constexpr std::string_view kBaseColor = "_BaseColor";          // the material's own tone
inline constexpr std::string_view kMaskColor = "_MaskColor";          // the paint of the masked parts
inline constexpr std::string_view kLuminanceColor = "_LuminanceColor";  // the hit flash, added to the lit colour
inline constexpr std::string_view kEdgeColour2 = "_EdgeColour2";      // the dissolve's glowing edge
inline constexpr std::string_view kLevel = "_Level";                  // the dissolve (or damage) level, 0 to 1
inline constexpr std::string_view kIntensity = "_Intensity";          // a widget's glitch strength
inline constexpr std::string_view kOffsetColor = "_OffsetColor";      // the glitch's colour split
inline constexpr std::string_view kOffsetDistortion = "_OffsetDistortion";
inline constexpr std::string_view kOffsetNoiseX = "_OffsetNoiseX";
inline constexpr std::string_view kOffsetPosY = "_OffsetPosY";
inline constexpr std::string_view kOffsetNoiseY = "_OffsetNoiseY";  // the glitch's drifting noise seed

inline constexpr int kColorId = NameHash(kColor);
inline constexpr int kBaseColorId = NameHash(kBaseColor);
inline constexpr int kMaskColorId = NameHash(kMaskColor);
inline constexpr int kLuminanceColorId = NameHash(kLuminanceColor);
inline constexpr int kEdgeColour2Id = NameHash(kEdgeColour2);
inline constexpr int kLevelId = NameHash(kLevel);
inline constexpr int kIntensityId = NameHash(kIntensity);
inline constexpr int kOffsetColorId = NameHash(kOffsetColor);
inline constexpr int kOffsetDistortionId = NameHash(kOffsetDistortion);
inline constexpr int kOffsetNoiseXId = NameHash(kOffsetNoiseX);
inline constexpr int kOffsetPosYId = NameHash(kOffsetPosY);
inline constexpr int kOffsetNoiseYId = NameHash(kOffsetNoiseY);

inline constexpr std::array<std::string_view, 12> kAll = {kColor, kBaseColor, kMaskColor, kLuminanceColor,
                                                          kEdgeColour2, kLevel, kIntensity, kOffsetColor,
                                                          kOffsetDistortion, kOffsetNoiseX, kOffsetPosY, kOffsetNoiseY};

inline constexpr std::array<int, kAll.size()> kAllIds = {
    kColorId, kBaseColorId, kMaskColorId, kLuminanceColorId, kEdgeColour2Id, kLevelId,
    kIntensityId, kOffsetColorId, kOffsetDistortionId, kOffsetNoiseXId, kOffsetPosYId, kOffsetNoiseYId};

// The declared name of an id, or "" for an id outside the vocabulary (a few compares: materials are
// set every frame).
constexpr std::string_view NameOf(int id) {
  for (size_t i = 0; i < kAllIds.size(); ++i) {
    if (kAllIds[i] == id) return kAll[i];
  }
  return {};
}
constexpr bool IsDeclared(int id) { return !NameOf(id).empty(); }

}  // namespace vexa::host::MaterialProperty
