// The menu's sound cues and speech lines, reached through one door so the screens never depend on
// how the sound manager holds its controllers. Every cue is counted (the scene tests read the
// counts) and handed to the sound manager when one runs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "host/singleton.h"

namespace vexa {

enum class MenuSound : int32_t {
  ButtonClick,
  StageStartClick,
  UpgradePurchase,
  BonusAvailable,
  DeniedAction,
  FanfaresPopUp,
  BonusSelection,
  ResourcePopup,
  kCount,
};

enum class MenuSpeech : int32_t {
  DamageUpgrade,
  ClipUpgrade,
  MinerUpgrade,
  PurchaseNoExperience,
  LevelStartNoCourage,
  ExplosiveGrenadesRefill,
  EMPGrenadesRefill,
  kCount,
};

class MenuSounds : public host::Singleton<MenuSounds> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.MenuSounds";

  static void Play(MenuSound sound);
  static void Speak(MenuSpeech line);
  // The words of the line of this kind last spoken, which the screen shows as its subtitle; empty
  // for a line that is heard only, and when the voice stayed silent (another line was playing).
  static std::string_view Subtitle(MenuSpeech line);
  // Tells the music player that the menu was entered.
  static void MenuEntered();

  int PlayedCount(MenuSound sound) const { return played_[static_cast<std::size_t>(sound)]; }
  int SpokenCount(MenuSpeech line) const { return spoken_[static_cast<std::size_t>(line)]; }
  int MenuEnteredCount() const { return menuEntered_; }

 private:
  std::array<int, static_cast<std::size_t>(MenuSound::kCount)> played_{};
  std::array<int, static_cast<std::size_t>(MenuSpeech::kCount)> spoken_{};
  // 1 + the index of the voice line last spoken per kind; 0 when it stayed silent.
  std::array<int, static_cast<std::size_t>(MenuSpeech::kCount)> lastLine_{};
  int menuEntered_ = 0;
};

}  // namespace vexa
