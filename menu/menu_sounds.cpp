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
    case MenuSound::kCount: break;
  }
}

void MenuSounds::Speak(MenuSpeech line) {
  ++Instance().spoken_[static_cast<std::size_t>(line)];
  SoundManager* sounds = SoundManager::TryInstance();
  if (!sounds) return;
  SpeechSoundController& speech = sounds->speechSoundController();
  switch (line) {
    case MenuSpeech::DamageUpgrade: speech.DamageUpgrade(); break;
    case MenuSpeech::ClipUpgrade: speech.ClipUpgrade(); break;
    case MenuSpeech::MinerUpgrade: speech.MinerUpgrade(); break;
    case MenuSpeech::PurchaseNoExperience: speech.PurchaseNoExperience(); break;
    case MenuSpeech::LevelStartNoCourage: speech.LevelStartNoCourage(); break;
    case MenuSpeech::ExplosiveGrenadesRefill: speech.ExplosiveGrenadesRefill(); break;
    case MenuSpeech::EMPGrenadesRefill: speech.EMPGrenadesRefill(); break;
    case MenuSpeech::kCount: break;
  }
}

std::string_view MenuSounds::Subtitle(MenuSpeech line) {
  switch (line) {
    case MenuSpeech::ExplosiveGrenadesRefill: return "Fresh grenades. Let them come.";
    case MenuSpeech::EMPGrenadesRefill: return "EMP charged. Lights out for them.";
    default: return {};
  }
}

void MenuSounds::MenuEntered() {
  ++Instance().menuEntered_;
  if (SoundManager* sounds = SoundManager::TryInstance()) sounds->musicController().OnMenuEnter();
}

}  // namespace vexa
