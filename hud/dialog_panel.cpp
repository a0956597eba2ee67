/*
 * Plays a scripted dialogue over the paused battle, one line at a time. PlayDialog looks up the
 * lines, pauses the battle, hides the HUD and opens the shutters; from then on Update starts a
 * ShowLine routine whenever none is running. ShowLine clears lineShowing_ when its wait ends, and
 * StopLine does so early on a skip, so both lead to the next line on a later Update. Past the last
 * line, CancelDialog sets closing_ and starts CloseShutters, which undoes the pause and the
 * hiding.
 */
#include "hud/dialog_panel.h"

#include "audio/dialogue_sound_controller.h"
#include "audio/menu_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/level/universe_manager.h"
#include "host/animator.h"
#include "host/audio_clip.h"
#include "host/audio_source.h"
#include "host/button.h"
#include "host/image.h"
#include "host/log.h"
#include "host/text.h"
#include "hud/dialog_data_manager.h"
#include "hud/hud_manager.h"

namespace vexa {

namespace {

void SetShutters(host::GameObject& panel, bool shown) {
  if (auto* animator = panel.GetComponent<host::Animator>()) animator->SetBool(DialogPanel::kShowShuttersFlag, shown);
}

}  // namespace

// Returns a reference, so an unknown identifier needs an empty list that outlives the call; the
// static one serves. Update then sees zero lines and closes the dialogue at once.
const std::vector<SpeechData>& DialogPanel::Lines() const {
  static const std::vector<SpeechData> kNone;
  const std::vector<SpeechData>* lines = DialogDataManager::Instance().Find(dialogCondition_);
  return lines ? *lines : kNone;
}

namespace {

DialogueSoundController* DialogueSound() {
  SoundManager* sound = SoundManager::TryInstance();
  return sound ? &sound->dialogueSoundController() : nullptr;
}

// Bosses on the field keep the boss music's balance under the dialogue.
bool BossFight() {
  const UniverseManager* universe = UniverseManager::TryInstance();
  if (universe == nullptr) return false;
  for (const auto& boss : universe->bossObjects)
    if (boss) return true;
  return false;
}

}  // namespace

void DialogPanel::OnEnable() {
  // The object is activated for each dialogue, so without this flag every activation could add
  // another listener and one press would run SkipDialog several times.
  if (bound_) return;
  bound_ = true;
  if (skipButton) skipButton->onClick.AddListener(*this, [this] { SkipDialog(); });
}

void DialogPanel::PlayDialog(std::string_view condition) {
  if (UniverseManager* universe = UniverseManager::TryInstance()) universe->Pause();
  dialogCondition_ = std::string(condition);
  const std::vector<SpeechData>* lines = DialogDataManager::Instance().Find(condition);
  if (lines == nullptr) host::LogError("Dialogues: no dialogue \"" + dialogCondition_ + "\"; it closes at once");
  bool matt = false;
  if (lines) {
    // One line by Matt is enough to show the second portrait for the whole dialogue; a dialogue
    // without any hides it.
    for (const SpeechData& line : *lines) matt = matt || line.character == "Matt";
  }
  if (secondPerson) secondPerson->gameObject().SetActive(matt);
  if (HUDManager* hud = HUDManager::TryInstance()) hud->HideHUD();
  // A dialogue may start while an earlier one is still speaking; its routine and voice must end
  // before the counters are reset.
  StopLine();
  // Every dialogue, not only the panel's first: each one is heard over the lowered battle.
  if (DialogueSoundController* sound = DialogueSound()) sound->DialogStarted(BossFight());
  closing_ = false;
  currentDialogId_ = 0;
  gameObject().SetActive(true);
  SetShutters(gameObject(), true);
}

void DialogPanel::Update() {
  if (lineShowing_ || closing_) return;
  const std::vector<SpeechData>& lines = Lines();
  // currentDialogId_ is the index of the next line to show. With three lines, 0, 1 and 2 are
  // played and the value 3 closes the panel.
  if (currentDialogId_ >= static_cast<int>(lines.size())) {
    CancelDialog();
    return;
  }
  lineShowing_ = true;
  line_ = StartRoutine(ShowLine(lines[static_cast<size_t>(currentDialogId_)]));
  currentDialogId_ += 1;
}

// The line is taken by value because the coroutine reads it again after its first wait, when the
// caller's reference may no longer hold.
host::Routine DialogPanel::ShowLine(SpeechData line) {
  const bool jack = line.character != "Matt";
  if (namePerson) namePerson->SetText(line.character + ":");
  if (text) text->SetText(line.speech);
  // The listener's portrait is also dimmed, so the speaker reads at a glance whatever the pictures.
  constexpr host::Color kListening{0.45f, 0.45f, 0.5f, 1.0f};
  if (firstPerson) {
    firstPerson->SetSprite(jack ? activeJack : inactiveJack);
    firstPerson->SetColor(jack ? host::Color::white() : kListening);
  }
  if (secondPerson) {
    secondPerson->SetSprite(jack ? inactiveMatt : activeMatt);
    secondPerson->SetColor(jack ? kListening : host::Color::white());
  }
  co_await host::WaitRealtime(kLineLead);

  currentAudioClip_ = {};
  if (DialogueSoundController* sound = DialogueSound(); sound != nullptr && !line.audioSource.empty())
    currentAudioClip_ = sound->PlayDialog(line.audioSource);
  // A voice of 2.0 s holds its line for 2.5 s; a line without a clip stays for 3.5 s. Both come
  // after the 0.3 s lead.
  const float wait = currentAudioClip_ ? currentAudioClip_.length + kLineTail : kSilentLine;
  co_await host::WaitRealtime(wait);
  currentAudioClip_ = {};
  lineShowing_ = false;
}

void DialogPanel::StopLine() {
  if (lineShowing_) StopRoutine(line_);
  lineShowing_ = false;
  if (currentAudioClip_) {
    if (DialogueSoundController* sound = DialogueSound()) sound->StopDialog(currentAudioClip_);
    currentAudioClip_ = {};
  }
}

void DialogPanel::SkipDialog() {
  if (SoundManager* sound = SoundManager::TryInstance()) sound->menuSoundController().ButtonClick();
  // While the shutters close, a press still clicks but no longer touches the dialogue.
  if (closing_) return;
  // The next frame shows the next line: one press skips one line.
  StopLine();
}

void DialogPanel::CancelDialog() {
  // Once per dialogue: the close waits for the shutters, and the frames of that wait must not close
  // it again (resuming the battle and showing the interface every frame).
  if (closing_) return;
  closing_ = true;
  if (DialogueSoundController* sound = DialogueSound()) sound->DialogFinished(BossFight());
  StopLine();
  SetShutters(gameObject(), false);
  if (gameObject().activeInHierarchy()) {
    StartRoutine(CloseShutters());
  }
}

host::Routine DialogPanel::CloseShutters() {
  co_await host::WaitRealtime(kShutterTime);
  if (UniverseManager* universe = UniverseManager::TryInstance()) universe->UnPause();
  if (HUDManager* hud = HUDManager::TryInstance()) hud->ShowHUD();
  gameObject().SetActive(false);
}

}  // namespace vexa
