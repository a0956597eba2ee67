/*
 * Turns the hero's remarks into timed subtitles on the battle interface. A remark event carries a
 * kind and a line index; RemarkSaidNow picks the method for the kind, and most of these pass their
 * own table to Show, which builds the text and hands it to HUDManager. Air support and the grenade
 * notice build their text themselves and go to HUDManager directly. The tables are constant, so
 * the event's index alone decides which variant appears.
 */
#include "hud/speech_text_controller.h"

#include "hud/hud_manager.h"

namespace vexa {

namespace {

using Subtitles = std::vector<SpeechTextController::Subtitle>;

// The subtitles follow the recorded lines of the same index; the times are those of the recordings.
const Subtitles kLevelStart{{"Here they come. Hold the line!", 1.7f},
                            {"Another day behind the barrier. Let's make it count, Matt is watching.", 5.0f},
                            {"Time to get to work.", 2.0f}};
const Subtitles kOutOfAmmo{{"I'm empty!", 1.7f}, {"Out of ammo! Reload!", 2.0f}, {"Click... nothing.", 1.7f}};
const Subtitles kHotReload{{"Smooth!", 1.7f}, {"Hot and ready!", 1.7f}, {"Now that's a reload!", 1.7f}};
const Subtitles kReloadFailure{{"Damn!", 0.6f}, {"Jammed!", 0.6f}, {"Come on, come on...", 1.7f}};
// The tables hold two or three variants, so an index that fits one can be past the end of another:
// 2 is valid for kReloadFailure but not here.
const Subtitles kExperiencePickup{{"I'm learning fast.", 1.7f}, {"Getting better.", 1.5f}};
const Subtitles kTokensPickup{{"Tokens! Matt will like that.", 1.7f}, {"Payday.", 1.7f}};
const Subtitles kCriticalHit{{"Right in the core!", 1.7f}, {"Critical!", 1.5f}};
const Subtitles kEnemyAtFence{{"They're at the barrier!", 1.2f},
                              {"Get off my fence!", 1.7f},
                              {"They're hitting the barrier!", 1.7f}};
const Subtitles kKillAtFence{{"Barrier's clear.", 1.7f}, {"Gone.", 0.6f}};
const Subtitles kAdrenaline{{"Slow down...", 1.3f}, {"Everything's so slow now!", 1.7f}};
const Subtitles kKill5{{"Five with one shot!", 1.7f}, {"Did you see that, Matt?", 1.7f}, {"Clean sweep!", 1.7f}};
const Subtitles kMeshKills{{"The whole network went down!", 1.5f}, {"Chain reaction!", 1.5f}, {"One colour, one shot!", 1.5f}};
const Subtitles kBossArrives{{"That's a big one.", 1.2f}, {"Here comes the boss.", 1.2f}, {"Matt, are you seeing this?", 1.8f}};

}  // namespace

void SpeechTextController::Awake() {
  host::EventHub& events = host::Events();
  subscriptions_.push_back(events.Subscribe<RemarkSaid>([this](RemarkSaid& remark) { RemarkSaidNow(remark); }));
  subscriptions_.push_back(events.Subscribe<GrenadesRanOut>([this](GrenadesRanOut&) { OutOfGrenages(); }));
}

// The index is passed on unchecked; the range test sits where the line is looked up. A remark
// without a case here shows nothing.
void SpeechTextController::RemarkSaidNow(const RemarkSaid& said) {
  const int i = said.line;
  switch (said.remark) {
    case Remark::LevelStart: LevelStart(i); break;
    case Remark::OutOfAmmo: OutOfAmmo(i); break;
    case Remark::HotReload: HotReload(i); break;
    case Remark::ReloadFailure: ReloadFailure(i); break;
    case Remark::ExperiencePickup: ExperiencePickup(i); break;
    case Remark::TokensPickup: TokensPickup(i); break;
    case Remark::CriticalHit: CriticalHit(i); break;
    case Remark::EnemyStartsAttackingFence: EnemyStartsAttackingFence(i); break;
    case Remark::KillEnemyAttackingFence: KillEnemyAttackingFence(i); break;
    case Remark::AdrenalineMode: AdrenalineMode(i); break;
    case Remark::Kill5EnemiesSingleShot: Kill5EnemiesSingleShot(i); break;
    case Remark::AirSupportAbilityRequest: AirSupportAbilityRequest(i); break;
    case Remark::MeshMode5Kills: MeshMode5Kills(i); break;
    case Remark::BossArrives: BossArrives(i); break;
  }
}

// The colour tag closes after the colon, so just the name is tinted and the spoken words keep the
// label's own colour.
std::string SpeechTextController::Speaker(std::string_view name) {
  return "<color=#FFC600>" + std::string(name) + ":</color> ";
}

// An empty result means the index is out of range. A valid index can't give one, since the
// speaker's name is put in front. The size is cast to int so that a negative index is compared as
// a signed number.
std::string SpeechTextController::SubtitleOf(const std::vector<Subtitle>& variants, int index) {
  if (index < 0 || index >= static_cast<int>(variants.size())) return {};
  return Speaker("Jack") + std::string(variants[static_cast<size_t>(index)].words);
}

void SpeechTextController::Show(const std::vector<Subtitle>& variants, int index) {
  const std::string text = SubtitleOf(variants, index);
  // This also guards the table access below, which has no range test of its own. For example,
  // kKillAtFence with index 2 stops here, while index 1 shows "Gone." for 0.6 s between the two
  // fades.
  if (text.empty()) return;
  if (HUDManager* hud = HUDManager::TryInstance()) {
    hud->DisplayInfoText(text, kFade, variants[static_cast<size_t>(index)].displayTime, kFade);
  }
}

// Each of these ties one remark to its table. The index must be the one used for the recording, or
// the words and the voice would differ.
void SpeechTextController::LevelStart(int index) { Show(kLevelStart, index); }
void SpeechTextController::OutOfAmmo(int index) { Show(kOutOfAmmo, index); }
void SpeechTextController::HotReload(int index) { Show(kHotReload, index); }
void SpeechTextController::ReloadFailure(int index) { Show(kReloadFailure, index); }
void SpeechTextController::ExperiencePickup(int index) { Show(kExperiencePickup, index); }
void SpeechTextController::TokensPickup(int index) { Show(kTokensPickup, index); }
void SpeechTextController::CriticalHit(int index) { Show(kCriticalHit, index); }
void SpeechTextController::EnemyStartsAttackingFence(int index) { Show(kEnemyAtFence, index); }
void SpeechTextController::KillEnemyAttackingFence(int index) { Show(kKillAtFence, index); }
void SpeechTextController::AdrenalineMode(int index) { Show(kAdrenaline, index); }
void SpeechTextController::Kill5EnemiesSingleShot(int index) { Show(kKill5, index); }
void SpeechTextController::MeshMode5Kills(int index) { Show(kMeshKills, index); }
void SpeechTextController::BossArrives(int index) { Show(kBossArrives, index); }

// Show can't serve here, because it puts Jack's name in front and knows one speaker per line. The
// texts are static, so they are put together on the first call and reused afterwards.
void SpeechTextController::AirSupportAbilityRequest(int index) {
  // Jack calls it in and Matt answers on the same line.
  static const std::string kLines[] = {
      Speaker("Jack") + "Matt, I need air support! " + Speaker("Matt") + "On its way!",
      Speaker("Jack") + "Light them up from above! " + Speaker("Matt") + "Strike inbound, keep your head down!"};
  // Matched to the texts above by index: 0 stays for 3 s and 1 for 4 s. A further variant needs an
  // entry in both arrays and a higher limit in the test below.
  static const float kTimes[] = {3.0f, 4.0f};
  // Must come before either array is read, as plain arrays have no bounds check.
  if (index < 0 || index > 1) return;
  if (HUDManager* hud = HUDManager::TryInstance()) hud->DisplayInfoText(kLines[index], kFade, kTimes[index], kFade);
}

// This is a hint to the player and not a spoken line, so it has no speaker name and no variants.
// It sets its own fades in place of kFade: 0.2 s in, 3.0 s held and 0.4 s out, 3.6 s in all.
void SpeechTextController::OutOfGrenages() {
  if (HUDManager* hud = HUDManager::TryInstance()) {
    hud->DisplayInfoText(
        "No more grenades! They can be refilled in <color=#FFC600>Equipment</color> -> <color=#FFC600>Battle "
        "Gear</color> menu.",
        0.2f, 3.0f, 0.4f);
  }
}

}  // namespace vexa
