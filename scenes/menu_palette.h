#pragma once
// The menus' one palette: steel blue ground and tiles with an amber accent. Every menu screen
// builder draws from these, so a screen added later matches the ones already there.

#include "host/color.h"

namespace vexa::scenes {

inline constexpr host::Color kBackground{0.07f, 0.09f, 0.13f, 1.0f};
inline constexpr host::Color kPanel{0.13f, 0.17f, 0.24f, 1.0f};
inline constexpr host::Color kTile{0.18f, 0.23f, 0.32f, 1.0f};
inline constexpr host::Color kAccent{0.96f, 0.62f, 0.12f, 1.0f};
inline constexpr host::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr host::Color kLock{0.05f, 0.06f, 0.09f, 0.92f};
inline constexpr host::Color kSoftText{0.75f, 0.8f, 0.88f, 1.0f};
inline constexpr host::Color kTabOn{0.93f, 0.95f, 0.98f, 1.0f};
inline constexpr host::Color kSelectedTile{0.42f, 0.32f, 0.14f, 1.0f};  // the amber accent, dimmed under white text
inline constexpr host::Color kActionTile{0.24f, 0.3f, 0.42f, 1.0f};     // white, grey and red captions all read on it

}  // namespace vexa::scenes
