/*
 * Builds the game's whole sound rig in code: a mixer with groups and snapshots, pools of audio
 * sources routed into those groups, and one object carrying the sound controllers with their
 * clips. BuildSoundManager drives it all: it stores the mixer and the pools on the manager, then
 * fills in each controller's category, clips and tuning values. Clip paths go through SceneClip,
 * which reports a missing file and lets the build go on with an empty handle. Groups, parameters
 * and snapshots are tied together by plain string names, so a rename has to be made at every place
 * that spells the name.
 */
#include "scenes/sound_setup.h"

#include <memory>
#include <vector>

#include "audio/adrenaline_sound_controller.h"
#include "audio/air_support_ability_sound_controller.h"
#include "audio/audio_sources.h"
#include "audio/barrier_sound_controller.h"
#include "audio/battering_ram_ability_sound_controller.h"
#include "audio/dialogue_sound_controller.h"
#include "audio/drone_sound_controller.h"
#include "audio/emp_field_ability_sound_controller.h"
#include "audio/emp_grenade_sound_controller.h"
#include "audio/enemy_sound_controller.h"
#include "audio/explosion_grenade_sound_controller.h"
#include "audio/gun_reload_sound_controller.h"
#include "audio/gun_sound_controller.h"
#include "audio/mesh_glasses_sound_controller.h"
#include "audio/rifle_reload_sound_controller.h"
#include "audio/rifle_sound_controller.h"
#include "audio/rocket_reload_sound_controller.h"
#include "audio/rocket_sound_controller.h"
#include "audio/shock_guns_sound_controller.h"
#include "audio/level_sound_controller.h"
#include "audio/menu_sound_controller.h"
#include "audio/music_controller.h"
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
// Nine of the twelve pools play into this group, 36 of the 42 pooled sources, so one parameter
// moves nearly the whole battle at once. It is also the only group created with a reverb send.
constexpr const char* kGameSounds = "GameSounds";
constexpr const char* kSpeech = "Speech";
// Kept apart from the other voice group so that the stage dialogue snapshots can hold it at 0
// while they lower the battle and the music.
constexpr const char* kDialogue = "Dialogue";

// Parameters come first, then the groups that name them, then the snapshots that set them, and
// last the switch to the opening snapshot. The result is shared: the manager keeps it, and
// BuildSoundManager later looks up snapshots in it by the names given here.
std::shared_ptr<host::AudioMixer> BuildMixer() {
  auto mixer = host::AudioMixer::Create("Main");
  // The three music levels begin at -80, the same values the Start snapshot sets, so no track is
  // heard before another snapshot raises it. The reverb send also begins at -80, and no snapshot
  // below sets it, so its level has to be changed by other means.
  mixer->AddParameter("MenuSoundsVolume", 0.0f)
      .AddParameter("GameSoundsVolume", 0.0f)
      .AddParameter("SoundGroup1SendReverb", -80.0f)
      .AddParameter("SpeechVolume", 0.0f)
      .AddParameter("DialogueVolume", 0.0f)
      .AddParameter("MenuMusicVolume", -80.0f)
      .AddParameter("GameMainMusicVolume", -80.0f)
      .AddParameter("GameBossMusicVolume", -80.0f);
  // Each group is bound to its volume parameter by name; the third argument, given for the battle
  // group alone, names its send parameter. The three music groups are spelled as literals here and
  // again in the MusicTrack calls, and both spellings must agree.
  mixer->AddGroup(kMenuSounds, "MenuSoundsVolume")
      .AddGroup(kGameSounds, "GameSoundsVolume", "SoundGroup1SendReverb")
      .AddGroup(kSpeech, "SpeechVolume")
      .AddGroup(kDialogue, "DialogueVolume")
      .AddGroup("MenuMusic", "MenuMusicVolume")
      .AddGroup("GameMainMusic", "GameMainMusicVolume")
      .AddGroup("GameBossMusic", "GameBossMusicVolume");
  // The music's balance in each part of the game; the voice mixes duck the music and the battle.
  mixer->AddSnapshot("Start").Set("MenuMusicVolume", -80).Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -80);
  // Menu music plays at -4 rather than 0, which leaves room for the interface sounds and the
  // speech, both set to 0.
  mixer->AddSnapshot("Menu").Set("MenuMusicVolume", -4).Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -80)
      .Set("MenuSoundsVolume", 0).Set("SpeechVolume", 0);
  // While the story is told, the menu music goes from -4 to -16 and the interface sounds from 0 to
  // -10, so the voice at 0 stands 16 above the music.
  mixer->AddSnapshot("MenuGameStory").Set("MenuMusicVolume", -16).Set("MenuSoundsVolume", -10).Set("SpeechVolume", 0);
  // GameMain and GameBoss mirror each other: one stage track at -6, the other at -80, the menu at
  // -80. Since both tracks keep running, changing between the two snapshots swaps the music by
  // level alone.
  mixer->AddSnapshot("GameMain").Set("MenuMusicVolume", -80).Set("GameMainMusicVolume", -6).Set("GameBossMusicVolume", -80)
      .Set("GameSoundsVolume", 0).Set("DialogueVolume", 0);
  mixer->AddSnapshot("GameBoss").Set("MenuMusicVolume", -80).Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -6)
      .Set("GameSoundsVolume", 0).Set("DialogueVolume", 0);
  // Names only the two stage tracks. The menu track's level is not part of this snapshot; the Menu
  // snapshot is the one that raises it.
  mixer->AddSnapshot("GameExit").Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -80);
  // Against GameMain the music drops by 10, from -6 to -16, and the battle by 8, from 0 to -8,
  // while the dialogue stays at 0. The boss version below uses the same steps, so a change to one
  // balance normally belongs in both.
  mixer->AddSnapshot("GameMainDialog").Set("GameMainMusicVolume", -16).Set("GameBossMusicVolume", -80)
      .Set("GameSoundsVolume", -8).Set("DialogueVolume", 0);
  mixer->AddSnapshot("GameBossDialog").Set("GameMainMusicVolume", -80).Set("GameBossMusicVolume", -16)
      .Set("GameSoundsVolume", -8).Set("DialogueVolume", 0);
  // Has to follow the AddSnapshot calls, as it picks the snapshot by name. The zero duration makes
  // the change immediate instead of a fade.
  mixer->TransitionTo("Start", 0.0f);
  return mixer;
}

// A category's pool: `count` sources on the pool object, playing into `group`. The sizes hold a
// busy boss stage: eight enemy weapons and barrier hits at once, eight of the hero's shots, grenades
// and ability impacts; the voice plays one line at a time.
SoundManager::Sources Pool(GameObject& holder, const char* name, int count, const char* group) {
  // Each pool gets its own named child under the holder, so the sources of one category sit
  // together on one object and move or go with the holder.
  GameObject& pool = GameObject::Create(name);
  pool.transform().SetParent(&holder.transform());
  SoundManager::Sources sources;
  for (int i = 0; i < count; ++i) {
    auto& source = pool.AddComponent<host::AudioSource>();
    // The group name must be one that BuildMixer added; here it comes from the shared constants,
    // which keeps the two sides in step.
    source.SetOutputGroup(group);
    sources.emplace_back(source);
  }
  return sources;
}

// One music track on its own looping source in its own group; a missing file is reported and
// leaves the source without a clip (silent).
host::Ref<host::AudioSource> MusicTrack(GameObject& pool, std::string_view path, const char* group) {
  // Unlike Pool, this adds a single source to an object the caller supplies, so the three tracks
  // can share one object while each has its own group and level.
  auto& source = pool.AddComponent<host::AudioSource>();
  source.SetOutputGroup(group);
  source.SetLoop(true);
  // SceneClip serves as the presence test and the report here; the clip that is set comes from
  // LoadClip. When the test fails, the source is still returned, routed and looping, so the caller
  // always gets a source to assign.
  if (SceneClip(path)) source.SetClip(host::Engine::Current().resources().LoadClip(path));
  return host::Ref<host::AudioSource>(source);
}

}  // namespace

// Looks up a clip by its resource path, written without an extension. The caller may get an empty
// handle and has to accept that: the build never stops here, and controllers are given the empty
// handle like any other.
host::ClipHandle SceneClip(std::string_view resourcePath) {
  const host::Resources& resources = host::Engine::Current().resources();
  host::ClipHandle clip = resources.Clip(resourcePath);
  if (!clip) {
    // The resources object decides how serious a gap is, so the same lookup can log an error in
    // one setup and a mere warning in another. The handle returned is the same either way.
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

// Creates two top-level objects: one holding every source, one holding the manager and its
// controllers. Each call makes a complete new set. The engine's resources must be ready
// beforehand, as clips are looked up during the build.
void BuildSoundManager() {
  auto clip = [](std::string_view path) { return SceneClip(path); };

  GameObject& holder = GameObject::Create("AudioSources");
  holder.AddComponent<AudioSources>();

  // The controllers go on the manager's object: the manager takes them when it wakes, after the
  // scene is built.
  GameObject& object = GameObject::Create("SoundManager");
  // These references are used much further down, after many more AddComponent calls on the same
  // object, so the code relies on components keeping their address as others are added.
  auto& menu = object.AddComponent<MenuSoundController>();
  auto& player = object.AddComponent<PlayerSoundController>();
  auto& level = object.AddComponent<LevelSoundController>();
  auto& barrier = object.AddComponent<BarrierSoundController>();
  auto& speech = object.AddComponent<SpeechSoundController>();
  auto& music = object.AddComponent<MusicController>();
  auto& manager = object.AddComponent<SoundManager>();
  // Must be set before the dialogue, speech and music controllers are filled in below, since they
  // reach their snapshots through this pointer.
  manager.audioMixer = BuildMixer();
  // The pool size is the number of sources its category can sound on side by side. Speech, ambient
  // and dialogue have a single source each, while weapons and enemies have eight.
  manager.menuSources = Pool(holder, "MenuSources", 4, kMenuSounds);
  manager.playerSources = Pool(holder, "PlayerSources", 4, kGameSounds);
  manager.weaponSources = Pool(holder, "WeaponSources", 8, kGameSounds);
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
  // Several takes of one event go into a list, numbered from 1 in the file names; a missing take
  // leaves an empty handle in its place, so the list keeps its length.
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

  // The hero's weapons: shots and the empty click in the weapon category, draws and reloads in
  // their own. The three weapons share the one empty click.
  auto& gun = object.AddComponent<GunSoundController>();
  auto& rifle = object.AddComponent<RifleSoundController>();
  auto& rocket = object.AddComponent<RocketSoundController>();
  // Looked up once and handed to all three weapons, so a missing file is reported once and not
  // three times.
  const host::ClipHandle noAmmo = clip("Audio/Weapons/gun_no_ammo");
  gun.soundCategory = rifle.soundCategory = rocket.soundCategory = SoundCategory::Weapon;
  gun.shootAudioClip = clip("Audio/Weapons/gun_shot");
  rifle.shootAudioClip = clip("Audio/Weapons/rifle_shot_loop");
  rifle.endingAudioClip = clip("Audio/Weapons/rifle_ending");
  rocket.shootAudioClip = clip("Audio/Weapons/rocket_shot");
  rocket.shotExplosionAudioClip = clip("Audio/Weapons/rocket_explosion");
  gun.noAmmoAudioClip = rifle.noAmmoAudioClip = rocket.noAmmoAudioClip = noAmmo;
  // Takes the gun's reload type by reference, and the rifle and rocket reload controllers are
  // passed as that type. The weapon name builds all five paths: "gun" gives
  // Audio/Weapons/gun_draw, then gun_reload_start and so on, so files for a new weapon must follow
  // the same pattern.
  auto reloads = [&](GunReloadSoundController& reload, const std::string& weapon) {
    reload.soundCategory = SoundCategory::Reload;
    reload.drawAudioClip = clip("Audio/Weapons/" + weapon + "_draw");
    reload.reloadStartAudioClip = clip("Audio/Weapons/" + weapon + "_reload_start");
    reload.reloadFinishAudioClip = clip("Audio/Weapons/" + weapon + "_reload_finish");
    reload.reloadFailedAudioClip = clip("Audio/Weapons/" + weapon + "_reload_failed");
    reload.reloadTryAudioClip = clip("Audio/Weapons/" + weapon + "_reload_try");
  };
  reloads(object.AddComponent<GunReloadSoundController>(), "gun");
  reloads(object.AddComponent<RifleReloadSoundController>(), "rifle");
  reloads(object.AddComponent<RocketReloadSoundController>(), "rocket");

  // Grenades and abilities sound with the weapons.
  auto grenade = [&](GrenadeSoundController& g, const char* explosion) {
    // Both grenades share the select, throw and refusal sounds; only the explosion differs. The
    // shared files are looked up for each grenade, so a missing one is logged twice.
    g.soundCategory = SoundCategory::Weapon;
    g.selectAudioClip = clip("Audio/Battle/grenade_select");
    g.throwAudioClip = clip("Audio/Battle/grenade_throw");
    g.shotExplosionAudioClip = clip(explosion);
    g.abilityNotAvailableAudioClip = clip("Audio/Battle/grenade_not_available");
  };
  grenade(object.AddComponent<ExplosionGrenadeSoundController>(), "Audio/Battle/explosion_grenade_explosion");
  grenade(object.AddComponent<EMPGrenadeSoundController>(), "Audio/Battle/emp_grenade_explosion");
  auto ability = [&](AbilitySoundController& a, const char* launch) {
    a.soundCategory = SoundCategory::Weapon;
    a.launchAudioClip = clip(launch);
    a.notAvailableAudioClip = clip("Audio/Battle/ability_not_available");
  };
  ability(object.AddComponent<BatteringRamAbilitySoundController>(), "Audio/Battle/battering_ram_launch");
  ability(object.AddComponent<EMPFieldAbilitySoundController>(), "Audio/Battle/emp_field_launch");
  // Kept in a variable, unlike the two abilities above, because the shared lambda sets only the
  // launch and refusal sounds and this controller also needs its explosions.
  auto& air = object.AddComponent<AirSupportAbilitySoundController>();
  ability(air, "Audio/Battle/air_support_launch");
  air.explosionAudioClips = {clip("Audio/Battle/air_support_explosion_1"), clip("Audio/Battle/air_support_explosion_2"),
                             clip("Audio/Battle/air_support_explosion_3")};

  auto& enemy = object.AddComponent<EnemySoundController>();
  enemy.soundCategory = SoundCategory::Enemy;
  enemy.criticalHitAudioClips = {clip("Audio/Enemies/critical_hit_1"), clip("Audio/Enemies/critical_hit_2")};
  enemy.gunShotsAudioClips = {clip("Audio/Enemies/gun_shot_1"), clip("Audio/Enemies/gun_shot_2")};
  enemy.rifleShotsAudioClips = {clip("Audio/Enemies/rifle_shot_1"), clip("Audio/Enemies/rifle_shot_2")};
  enemy.rocketShotsAudioClips = {clip("Audio/Enemies/rocket_shot_1")};
  enemy.rocketExplosionAudioClips = {clip("Audio/Enemies/rocket_explosion_1"), clip("Audio/Enemies/rocket_explosion_2")};
  // Strikes come from the whole width of the barrier: a little pan keeps them apart.
  barrier.maxHitBarrierStereoPan = 0.3f;

  auto& drone = object.AddComponent<DroneSoundController>();
  drone.soundCategory = SoundCategory::Drone;
  drone.flyUpAudioClip = clip("Audio/Battle/drone_fly_up");
  drone.flyDownAudioClip = clip("Audio/Battle/drone_fly_down");
  drone.noAmmoAudioClip = clip("Audio/Battle/drone_no_ammo");
  drone.shootAudioClips = {clip("Audio/Battle/drone_shot_1"), clip("Audio/Battle/drone_shot_2")};

  auto& shockGuns = object.AddComponent<ShockGunsSoundController>();
  shockGuns.soundCategory = SoundCategory::ShockGuns;
  shockGuns.shockGunsAttackAudioClip = clip("Audio/Battle/shock_guns_attack");

  auto& mesh = object.AddComponent<MeshGlassesSoundController>();
  mesh.soundCategory = SoundCategory::Player;
  mesh.turnOnClip = clip("Audio/Battle/mesh_on");
  mesh.turnOffClip = clip("Audio/Battle/mesh_off");

  // Adrenaline: the battle sinks by 6 dB, slows by 15 % and gets a room around it.
  auto& adrenaline = object.AddComponent<AdrenalineSoundController>();
  adrenaline.soundCategory = SoundCategory::Adrenaline;
  adrenaline.activationAudioClip = clip("Audio/Battle/adrenaline_activation");
  adrenaline.adrenalineAudioClip = clip("Audio/Battle/adrenaline_heartbeat");
  adrenaline.deactivationAudioClip = clip("Audio/Battle/adrenaline_deactivation");
  // Both deltas are written as positive amounts for a drop, so a normal pitch of 1.0 would come
  // down to 0.85. The reverb level is a level, not a delta, on the scale where the mixer's send
  // starts at -80.
  adrenaline.adrenalineDeltaVolume = 6.0f;
  adrenaline.adrenalineDeltaPitch = 0.15f;
  adrenaline.adrenalineReverbLevel = -6.0f;

  auto& dialogue = object.AddComponent<DialogueSoundController>();
  dialogue.soundCategory = SoundCategory::Dialogue;
  // All four names must match the snapshots added in BuildMixer. The plain and dialogue versions
  // are given in pairs, one pair for the main stage music and one for the boss music.
  dialogue.gameMainSnapshot = manager.audioMixer->FindSnapshot("GameMain");
  dialogue.gameBossSnapshot = manager.audioMixer->FindSnapshot("GameBoss");
  dialogue.gameMainDialogSnapshot = manager.audioMixer->FindSnapshot("GameMainDialog");
  dialogue.gameBossDialogSnapshot = manager.audioMixer->FindSnapshot("GameBossDialog");

  speech.soundCategory = SoundCategory::Speech;
  // A borrowed reference, used for the rest of this function; the manager's shared pointer keeps
  // the mixer alive meanwhile.
  host::AudioMixer& mixer = *manager.audioMixer;
  speech.menuSnapshot = mixer.FindSnapshot("Menu");
  speech.menuGameStorySnapshot = mixer.FindSnapshot("MenuGameStory");
  speech.gameStoryAudioClip = clip("Audio/Speech/game_story");
  // Builds a numbered list: lines("level_start", 3) looks up Audio/Speech/level_start_1,
  // level_start_2 and level_start_3. A missing file still adds its empty handle, which keeps every
  // later line at its index and so with its own subtitle. Raising a count needs both the new file
  // and a matching subtitle.
  auto lines = [&](const std::string& event, int count) {
    SpeechSoundController::Lines out;
    for (int i = 1; i <= count; ++i) out.push_back(clip("Audio/Speech/" + event + "_" + std::to_string(i)));
    return out;
  };
  // The line lists; index n - 1 of a list is the subtitle of its n-th line.
  speech.levelStartNoCourageAudioClips = lines("level_start_no_courage", 3);
  speech.purchaseNoExperienceAudioClips = lines("purchase_no_experience", 3);
  speech.clipUpgradeAudioClips = lines("clip_upgrade", 2);
  speech.damageUpgradeAudioClips = lines("damage_upgrade", 2);
  speech.minerUpgradeAudioClips = lines("miner_upgrade", 2);
  speech.explosiveGrenadesRefillAudioClips = lines("explosive_grenades_refill", 2);
  speech.EMPGrenadesRefillAudioClips = lines("emp_grenades_refill", 2);
  speech.levelStartAudioClips = lines("level_start", 3);
  speech.outOfAmmoAudioClips = lines("out_of_ammo", 3);
  speech.hotReloadAudioClips = lines("hot_reload", 3);
  speech.reloadFailureAudioClips = lines("reload_failure", 3);
  speech.experiencePickupAudioClips = lines("experience_pickup", 2);
  speech.tokensPickupAudioClips = lines("tokens_pickup", 2);
  speech.criticalHitAudioClips = lines("critical_hit", 2);
  speech.enemyStartsAttackingFenceAudioClips = lines("enemy_starts_attacking_fence", 3);
  speech.killEnemyAttackingFenceAudioClips = lines("kill_enemy_attacking_fence", 2);
  speech.adrenalineModeAudioClips = lines("adrenaline_mode", 2);
  speech.kill5EnemiesSingleShotAudioClips = lines("kill5_enemies_single_shot", 3);
  speech.airSupportAbilityRequestAudioClips = lines("air_support_ability_request", 2);
  speech.meshMode5KillsAudioClips = lines("mesh_mode5_kills", 3);
  speech.deathAudioClips = lines("death", 2);
  speech.bossArrivesAudioClips = lines("boss_arrives", 3);

  // The three tracks loop on sources of their own; the two stage tracks have the same length and
  // start together, and the snapshots set their balance.
  GameObject& musicPool = GameObject::Create("MusicSources");
  musicPool.transform().SetParent(&holder.transform());
  // These sources go straight to the music controller and are not in any of the manager's pools,
  // so ordinary sounds cannot take a track's source. Each needs its own group because the
  // snapshots balance the tracks through separate parameters.
  music.menuAudioSource = MusicTrack(musicPool, "Audio/Music/menu", "MenuMusic");
  music.gameMainAudioSource = MusicTrack(musicPool, "Audio/Music/game_main", "GameMainMusic");
  music.gameBossAudioSource = MusicTrack(musicPool, "Audio/Music/game_boss", "GameBossMusic");
  // The music controller gets the five snapshots without a voice mix; the dialogue and story ones
  // belong to the dialogue and speech controllers. Menu, GameMain and GameBoss are shared with
  // those controllers, so an edit to one of them in BuildMixer affects both users.
  music.startSnapshot = mixer.FindSnapshot("Start");
  music.menuSnapshot = mixer.FindSnapshot("Menu");
  music.gameMainSnapshot = mixer.FindSnapshot("GameMain");
  music.gameBossSnapshot = mixer.FindSnapshot("GameBoss");
  music.gameExitSnapshot = mixer.FindSnapshot("GameExit");
}

}  // namespace vexa::scenes
