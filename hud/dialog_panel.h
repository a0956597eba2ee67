// The shuttered dialogue panel of the battle interface: the battle pauses and the interface hides
// while Jack and Matt talk, line after line with the speaker's portrait, name and voice; skip moves
// on one line; the end closes the shutters, resumes the battle and shows the interface, once.
// The voices play through the sound manager's dialogue sound, which also switches to the dialogue
// mix while the panel talks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/behaviour.h"
#include "host/game_object.h"
#include "host/ref.h"
#include "host/resources.h"
#include "host/routine.h"
#include "hud/speech_data.h"

namespace vexa::host {
class AudioClip;
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class DialogPanel : public host::Behaviour {
 public:
  static constexpr std::string_view kShowShuttersFlag = "showShutters";
  // Where the voice clips are looked up (the "audioName" of a line follows).
  static constexpr std::string_view kVoiceFolder = "Audio/Dialogues/";
  static constexpr float kLineLead = 0.3f;
  static constexpr float kLineTail = 0.5f;
  static constexpr float kSilentLine = 3.5f;
  static constexpr float kShutterTime = 0.5f;

  host::Ref<host::Image> firstPerson;
  host::Ref<host::Image> secondPerson;
  host::Ref<host::Text> namePerson;
  host::Ref<host::Text> text;
  host::Ref<host::Button> skipButton;
  std::string activeJack, inactiveJack, activeMatt, inactiveMatt;

  void OnEnable() override;
  void Update() override;

  void PlayDialog(std::string_view condition);
  void SkipDialog();
  void CancelDialog();

  // The panel is shown while its object is active.
  bool IsShown() const { return gameObject().activeInHierarchy(); }
  const std::string& dialogCondition() const { return dialogCondition_; }
  int currentDialogId() const { return currentDialogId_; }
  bool lineShowing() const { return lineShowing_; }
  bool closing() const { return closing_; }
  // The voice of the line being spoken; empty between voices.
  const host::ClipHandle& currentAudioClip() const { return currentAudioClip_; }

 private:
  host::Routine ShowLine(SpeechData line);
  host::Routine CloseShutters();
  void StopLine();
  const std::vector<SpeechData>& Lines() const;

  std::string dialogCondition_;
  int currentDialogId_ = 0;
  host::RoutineHandle line_;
  bool lineShowing_ = false;
  bool closing_ = false;
  bool bound_ = false;
  host::ClipHandle currentAudioClip_;
};

}  // namespace vexa
