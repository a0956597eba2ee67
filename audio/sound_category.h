// The twelve groups of sound effects; each has its own small pool of audio sources.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexa {

enum class SoundCategory : int32_t {
  Undefined = 0,
  Menu = 1,
  Player = 2,
  Weapon = 3,
  Adrenaline = 4,
  Speech = 5,
  Ambient = 6,
  Enemy = 7,
  Reload = 8,
  ShockGuns = 9,
  Drone = 10,
  Dialogue = 11,
  Boss = 12,
};

// The member's name; "Music" for Undefined, which only the music tracks are logged with.
constexpr std::string_view SoundCategoryName(SoundCategory category) {
  switch (category) {
    case SoundCategory::Menu: return "Menu";
    case SoundCategory::Player: return "Player";
    case SoundCategory::Weapon: return "Weapon";
    case SoundCategory::Adrenaline: return "Adrenaline";
    case SoundCategory::Speech: return "Speech";
    case SoundCategory::Ambient: return "Ambient";
    case SoundCategory::Enemy: return "Enemy";
    case SoundCategory::Reload: return "Reload";
    case SoundCategory::ShockGuns: return "ShockGuns";
    case SoundCategory::Drone: return "Drone";
    case SoundCategory::Dialogue: return "Dialogue";
    case SoundCategory::Boss: return "Boss";
    case SoundCategory::Undefined: break;
  }
  return "Music";
}

}  // namespace vexa
