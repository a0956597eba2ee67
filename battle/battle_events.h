// What the battle tells the interface above it, as typed events on the engine's event hub: the battle
// raises them and never names who listens; the HUD, the dialogue panel, the banners, the tutorials
// and the finish screen subscribe while they live. Each event is delivered at once, in the order
// raised, so the battle's call order is the interface's order. The few "...Asked" events are
// questions: a listener fills in the answer before Raise returns (nobody listening leaves the default).
#pragma once

#include <string_view>

#include "battle/level/ability.h"
#include "config/level_result.h"
#include "config/stage_outcome.h"
#include "battle/level/level_text.h"
#include "battle/level/tutorial_type.h"
#include "host/event_hub.h"

namespace vexa {

// The hero's remarks in battle: each has its own voice lines and subtitles.
enum class Remark {
  LevelStart,
  OutOfAmmo,
  HotReload,
  ReloadFailure,
  ExperiencePickup,
  TokensPickup,
  CriticalHit,
  EnemyStartsAttackingFence,
  KillEnemyAttackingFence,
  AdrenalineMode,
  Kill5EnemiesSingleShot,
  AirSupportAbilityRequest,
  MeshMode5Kills,
  BossArrives,
};

// The universe has set the stage up (health, energy, grenades): the interface builds itself.
struct StageStarted {};
// The opening (camera, dialogue) is over and the battle is about to be played.
struct OpeningFinished {};
// The barrier's health as a share of its maximum, 0 to 1.
struct BarrierHealthChanged {
  float fill = 0.0f;
};
struct EnergyChanged {};
struct GrenadeCountChanged {};
// Energy or a cooldown changed what the ability buttons allow.
struct AbilitiesChanged {};
// The stage's experience, tokens or the player's batteries changed.
struct ResourcesChanged {};
// The hero said a remark: the voice line with this index of the remark's list is playing.
struct RemarkSaid {
  Remark remark = Remark::LevelStart;
  int line = -1;
};
// A grenade drag was tried with an empty stock.
struct GrenadesRanOut {};
// A stage banner went up (start, boss, failed, complete).
struct BannerRaised {
  LevelText text = LevelText::levelStart;
};
// A scripted dialogue begins; the battle is paused by whoever shows it.
struct DialogueBegan {
  std::string_view id;
};
// The application went to the background while the battle was being played.
struct BattleInterrupted {};
// The stage is over: the battle stops taking input.
struct StageEnded {
  LevelResult result = LevelResult::none;
};
// Then the rewards are paid and the statistics queued: StageOutcome (config/stage_outcome.h) is raised.

// Questions.
struct DialogueShownAsked {
  bool shown = false;
};
struct AbilityUsableAsked {
  Ability ability = Ability::ram;
  bool usable = false;
};
// A tutorial is due: shown is set when one is shown now (and the battle paused for it).
struct TutorialDueAsked {
  TutorialType type{};
  bool shown = false;
};

// Raises a battle event on the running engine's hub.
template <class Event>
void RaiseBattleEvent(Event&& event) {
  host::Events().Raise(std::forward<Event>(event));
}

}  // namespace vexa
