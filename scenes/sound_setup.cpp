#include "scenes/sound_setup.h"

#include <memory>
#include <vector>

#include "audio/audio_sources.h"
#include "audio/barrier_sound_controller.h"
#include "audio/level_sound_controller.h"
#include "audio/menu_sound_controller.h"
#include "audio/player_sound_controller.h"
#include "audio/sound_manager.h"
#include "audio/speech_sound_controller.h"
#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"

namespace vexa::scenes {

namespace {

using host::GameObject;

// The mixer's groups: the interface's sounds, the battle's sounds (whose send feeds the room
// reverb), the hero's voice, the dialogues and the three music tracks.
constexpr const char* kMenuSounds = "MenuSounds";
constexpr const char* kGameSounds = "GameSounds";
constexpr const char* kSpeech = "Speech";
constexpr const char* kDialogue = "Dialogue";

std::shared_ptr<host::AudioMixer> BuildMixer() {
  auto mixer = host::AudioMixer::Create("Main");
  mixer->AddParameter("MenuSoundsVolume", 0.0f)
      .AddParameter("GameSoundsVolume", 0.0f)
      .AddParameter("SoundGroup1SendReverb", -80.0f)
      .AddParameter("SpeechVolume", 0.0f)
      .AddParameter("DialogueVolume", 0.0f)
      .AddParameter("MenuMusicVolume", -80.0f)
      .AddParameter("GameMainMusicVolume", -80.0f)
      .AddParameter("GameBossMusicVolume", -80.0f);
  mixer->AddGroup(kMenuSounds, "MenuSoundsVolume")
      .AddGroup(kGameSounds, "GameSoundsVolume", "SoundGroup1SendReverb")
      .AddGroup(kSpeech, "SpeechVolume")
      .AddGroup(kDialogue, "DialogueVolume")
      .AddGroup("MenuMusic", "MenuMusicVolume")
      .AddGroup("GameMainMusic", "GameMainMusicVolume")
      .AddGroup("GameBossMusic", "GameBossMusicVolume");
  // The music's balance in each part of the game; the voice mixes duck the music and the battle.
  mixer->AddSnapshot("Start").Set("MenuMusicVolume", -80).Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -80);
  mixer->AddSnapshot("Menu").Set("MenuMusicVolume", -4).Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -80)
      .Set("MenuSoundsVolume", 0).Set("SpeechVolume", 0);
  mixer->AddSnapshot("MenuGameStory").Set("MenuMusicVolume", -16).Set("MenuSoundsVolume", -10).Set("SpeechVolume", 0);
  mixer->AddSnapshot("GameMain").Set("MenuMusicVolume", -80).Set("GameMainMusicVolume", -6).Set("GameBossMusicVolume", -80)
      .Set("GameSoundsVolume", 0).Set("DialogueVolume", 0);
  mixer->AddSnapshot("GameBoss").Set("MenuMusicVolume", -80).Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -6)
      .Set("GameSoundsVolume", 0).Set("DialogueVolume", 0);
  mixer->AddSnapshot("GameExit").Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -80);
  mixer->AddSnapshot("GameMainDialog").Set("GameMainMusicVolume", -16).Set("GameBossMusicVolume", -80)
      .Set("GameSoundsVolume", -8).Set("DialogueVolume", 0);
  mixer->AddSnapshot("GameBossDialog").Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -16)
      .Set("GameSoundsVolume", -8).Set("DialogueVolume", 0);
  mixer->TransitionTo("Start", 0.0f);
  return mixer;
}

// A category's pool: `count` sources on the pool object, playing into `group`. The sizes hold a
// busy boss stage: eight enemy weapons and barrier hits at once, six of the hero's shots and
// impacts; the voice plays one line at a time.
SoundManager::Sources Pool(GameObject& holder, const char* name, int count, const char* group) {
  GameObject& pool = GameObject::Create(name);
  pool.transform().SetParent(&holder.transform());
  SoundManager::Sources sources;
  for (int i = 0; i < count; ++i) {
    auto& source = pool.AddComponent<host::AudioSource>();
    source.SetOutputGroup(group);
    sources.emplace_back(source);
  }
  return sources;
}

}  // namespace

host::ClipHandle SceneClip(std::string_view resourcePath) {
  const host::Resources& resources = host::Engine::Current().resources();
  host::ClipHandle clip = resources.Clip(resourcePath);
  if (!clip) {
    const bool missingIsError = resources.missingClipsAreErrors();
    const std::string message = "sound clip missing: " + std::string(resourcePath) + " (no .ogg or .wav file)";
    if (missingIsError) {
      host::LogError(message);
    } else {
      host::LogWarning(message);
    }
  }
  return clip;
}

void BuildSoundManager() {
  auto clip = [](std::string_view path) { return SceneClip(path); };

  GameObject& holder = GameObject::Create("AudioSources");
  holder.AddComponent<AudioSources>();

  // The controllers go on the manager's object first: the manager takes them when it wakes.
  GameObject& object = GameObject::Create("SoundManager");
  auto& menu = object.AddComponent<MenuSoundController>();
  auto& player = object.AddComponent<PlayerSoundController>();
  auto& level = object.AddComponent<LevelSoundController>();
  auto& barrier = object.AddComponent<BarrierSoundController>();
  auto& speech = object.AddComponent<SpeechSoundController>();
  auto& manager = object.AddComponent<SoundManager>();
  manager.audioMixer = BuildMixer();
  manager.menuSources = Pool(holder, "MenuSources", 4, kMenuSounds);
  manager.playerSources = Pool(holder, "PlayerSources", 4, kGameSounds);
  manager.weaponSources = Pool(holder, "WeaponSources", 6, kGameSounds);
  manager.adrenalineSources = Pool(holder, "AdrenalineSources", 2, kGameSounds);
  manager.speechSources = Pool(holder, "SpeechSources", 1, kSpeech);
  manager.ambientSources = Pool(holder, "AmbientSources", 1, kGameSounds);
  manager.enemySources = Pool(holder, "EnemySources", 8, kGameSounds);
  manager.reloadSources = Pool(holder, "ReloadSources", 3, kGameSounds);
  manager.shockGunsSources = Pool(holder, "ShockGunsSources", 3, kGameSounds);
  manager.droneSources = Pool(holder, "DroneSources", 3, kGameSounds);
  manager.dialogueSources = Pool(holder, "DialogueSources", 1, kDialogue);
  manager.bossSources = Pool(holder, "BossSources", 4, kGameSounds);

  menu.soundCategory = SoundCategory::Menu;
  menu.buttonClickAudioClip = clip("Audio/Menu/button_click");
  menu.stageStartAudioClip = clip("Audio/Menu/stage_start");
  menu.fanfaresPopUpAudioClip = clip("Audio/Menu/fanfares_popup");
  menu.upgradePurchaseAudioClip = clip("Audio/Menu/upgrade_purchase");
  menu.bonusAvailableAudioClip = clip("Audio/Menu/bonus_available");
  menu.bonusSelectionAudioClip = clip("Audio/Menu/bonus_selection");
  menu.abilityAvailableAudioClip = clip("Audio/Menu/ability_available");
  menu.weaponPanelButtonClip = clip("Audio/Menu/weapon_panel_open");
  menu.batteryUseClip = clip("Audio/Menu/battery_use");
  menu.levelCompleteAudioClip = clip("Audio/Menu/level_complete");
  menu.levelCompleteBossAudioClip = clip("Audio/Menu/level_complete_boss");
  menu.levelFailedAudioClip = clip("Audio/Menu/level_failed");
  menu.deniedActionAudioClip = clip("Audio/Menu/denied_action");
  menu.resourcePopupAudioClip = clip("Audio/Menu/resource_popup");
  menu.levelBarFillAudioClip = clip("Audio/Menu/level_bar_fill");
  menu.levelUpAudioClip = clip("Audio/Menu/level_up");
  menu.finishScreenCountUpAudioClip = clip("Audio/Menu/finish_count_up");
  menu.finishScreenCountBatteryAudioClip = clip("Audio/Menu/finish_count_battery");
  menu.finishScreenBonusPopupAudioClip = clip("Audio/Menu/finish_bonus_popup");
  menu.finishScreenButtonPopupAudioClip = clip("Audio/Menu/finish_button_popup");

  player.soundCategory = SoundCategory::Player;
  player.coinPickupAudioClips = {clip("Audio/Player/coin_pickup_1"), clip("Audio/Player/coin_pickup_2"),
                                 clip("Audio/Player/coin_pickup_3")};
  player.experiencePickupAudioClip = clip("Audio/Player/experience_pickup");
  player.hotReloadAudioClip = clip("Audio/Player/hot_reload");

  level.soundCategory = SoundCategory::Ambient;
  level.ambientStartAudioClips = {clip("Audio/Battle/ambient_bed")};

  barrier.soundCategory = SoundCategory::Enemy;
  barrier.enemyHitBarrierAudioClips = {clip("Audio/Battle/barrier_hit_1"), clip("Audio/Battle/barrier_hit_2"),
                                       clip("Audio/Battle/barrier_hit_3")};
  barrier.barrierFallAudioClip = clip("Audio/Battle/barrier_fall");

  speech.soundCategory = SoundCategory::Speech;
  auto lines = [&](const std::string& event, int count) {
    SpeechSoundController::Lines out;
    for (int i = 1; i <= count; ++i) out.push_back(clip("Audio/Speech/" + event + "_" + std::to_string(i)));
    return out;
  };
  speech.kill5EnemiesSingleShotAudioClips = lines("kill5_enemies_single_shot", 3);
  speech.meshMode5KillsAudioClips = lines("mesh_mode5_kills", 3);
  speech.deathAudioClips = lines("death", 2);
  speech.bossArrivesAudioClips = lines("boss_arrives", 3);
}

}  // namespace vexa::scenes
