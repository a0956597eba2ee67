/*
 * Passes menu clicks, spoken lines and the entry into the menu on to the sound manager's
 * controllers, and keeps a tally of each request. The tally is raised before the sound manager is
 * looked up, so it grows even when nothing can be heard. Speak also remembers which clip of a
 * refill line was played, and Subtitle turns that into words, so it has to be asked after Speak
 * for the same line.
 */
#include "menu/menu_sounds.h"

#include "audio/menu_sound_controller.h"
#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"

namespace vexa {

void MenuSounds::Play(MenuSound sound) {
  ++Instance().played_[static_cast<std::size_t>(sound)];
  // The sound manager lives with the splash scene; a menu without it stays silent.
  SoundManager* sounds = SoundManager::TryInstance();
  if (!sounds) return;
  MenuSoundController& menu = sounds->menuSoundController();
  switch (sound) {
    case MenuSound::ButtonClick: menu.ButtonClick(); break;
    case MenuSound::StageStartClick: menu.StageStartClick(); break;
    case MenuSound::UpgradePurchase: menu.UpgradePurchase(); break;
    case MenuSound::BonusAvailable: menu.BonusAvailable(); break;
    case MenuSound::DeniedAction: menu.DeniedAction(); break;
    case MenuSound::FanfaresPopUp: menu.FanfaresPopUp(); break;
    case MenuSound::BonusSelection: menu.BonusSelection(); break;
    case MenuSound::ResourcePopup: menu.ResourcePopup(); break;
    case MenuSound::kCount: break;
  }
}

void MenuSounds::Speak(MenuSpeech line) {
  MenuSounds& self = Instance();
  ++self.spoken_[static_cast<std::size_t>(line)];
  int spokenLine = -1;
  // Cleared before the early return below, so a line that could not be played does not keep the
  // subtitle of an earlier one.
  self.lastLine_[static_cast<std::size_t>(line)] = 0;
  SoundManager* sounds = SoundManager::TryInstance();
  if (!sounds) return;
  SpeechSoundController& speech = sounds->speechSoundController();
  switch (line) {
    case MenuSpeech::DamageUpgrade: speech.DamageUpgrade(); break;
    case MenuSpeech::ClipUpgrade: speech.ClipUpgrade(); break;
    case MenuSpeech::MinerUpgrade: speech.MinerUpgrade(); break;
    case MenuSpeech::PurchaseNoExperience: speech.PurchaseNoExperience(); break;
    case MenuSpeech::LevelStartNoCourage: speech.LevelStartNoCourage(); break;
    // The refills show their words: the list is played as its operation does, keeping the index.
    case MenuSpeech::ExplosiveGrenadesRefill: spokenLine = speech.PlaySFX(speech.explosiveGrenadesRefillAudioClips, false); break;
    case MenuSpeech::EMPGrenadesRefill: spokenLine = speech.PlaySFX(speech.EMPGrenadesRefillAudioClips, false); break;
    case MenuSpeech::kCount: break;
  }
  // Stored one above the clip index, so 0 means nothing to show: clip 1 is kept as 2, and the -1
  // of a line without an index becomes 0.
  self.lastLine_[static_cast<std::size_t>(line)] = spokenLine + 1;
}

std::string_view MenuSounds::Subtitle(MenuSpeech line) {
  // The words of the recorded lines, in the order of their lists.
  static constexpr std::array<std::string_view, 2> kExplosive{"Grenades packed.", "Fresh grenades. Let them bunch up."};
  static constexpr std::array<std::string_view, 2> kEmp{"EMP charges ready.", "These will fry their circuits."};
  // Undoes that shift: for the EMP refill a stored 2 gives index 1, its second text, while a
  // stored 0 gives -1 and an empty result.
  const int index = Instance().lastLine_[static_cast<std::size_t>(line)] - 1;
  // The limit 2 is the length of both tables above and has to grow with them; a clip past it gets
  // no subtitle.
  if (index < 0 || index >= 2) return {};
  switch (line) {
    case MenuSpeech::ExplosiveGrenadesRefill: return kExplosive[static_cast<std::size_t>(index)];
    case MenuSpeech::EMPGrenadesRefill: return kEmp[static_cast<std::size_t>(index)];
    default: return {};
  }
}

void MenuSounds::MenuEntered() {
  ++Instance().menuEntered_;
  if (SoundManager* sounds = SoundManager::TryInstance()) sounds->musicController().OnMenuEnter();
}

}  // namespace vexa
