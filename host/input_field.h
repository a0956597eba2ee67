// A one-line text entry. A click selects and activates it; typed text (from the window, or from
// tests through TypeText/Backspace/Submit) changes the text while it is focused. Every change of
// the text, also one made by a value-changed listener, is reported again, so a listener that trims
// the text sees its own change; an unchanged text is not reported. Leaving the field (Submit, a
// press elsewhere, DeactivateInputField) reports onEndEdit with the text.
#pragma once

#include <string>
#include <string_view>

#include "host/pointer_handlers.h"
#include "host/ref.h"
#include "host/selectable.h"
#include "host/widget_event.h"

namespace vexa::host {

class Graphic;
class Text;

class InputField : public Selectable, public PointerClickReceiver, public SelectReceiver {
 public:
  // Listeners that keep changing the text stop being re-run at this depth (an error is logged).
  static constexpr int kMaxChangeDepth = 32;

  InputField() = default;
  // A copy is not being edited, whatever the original was doing.
  InputField(const InputField& other)
      : Selectable(other),
        text_(other.text_),
        characterLimit_(other.characterLimit_),
        textComponent_(other.textComponent_),
        placeholder_(other.placeholder_) {}

  WidgetEvent<std::string> onValueChanged;
  WidgetEvent<std::string> onEndEdit;
  // Enter (or a typed line break) while editing: after onEndEdit, so a form can act on it as its
  // confirm button; a press elsewhere ends the edit without it.
  WidgetEvent<std::string> onSubmit;

  const std::string& text() const { return text_; }
  // Cut to characterLimit (whole UTF-8 characters); reported through onValueChanged when it changed.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  // Characters (not bytes) allowed; 0 is no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int value);

  // Makes it the selected widget of the event system (it does not start editing by itself).
  void Select();
  // Starts editing; typed text goes here until it is deactivated.
  void ActivateInputField();
  // Ends editing and reports onEndEdit (only when it was editing).
  void DeactivateInputField();
  bool isFocused() const { return focused_; }

  // Keyboard input while focused (ignored otherwise, or when not interactable): appends UTF-8
  // text, removes the last character, or ends editing as the Enter key does.
  void TypeText(std::string_view utf8);
  void Backspace();
  void Submit();

  // The text widget that shows the text, and the placeholder shown while the text is empty.
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* graphic);

  // The caret's half period, seconds of real time: lit this long, then dark as long.
  static constexpr float kCaretBlinkSeconds = 0.5f;

  void Update() override;
  void OnPointerClick(const PointerEventData& event) override;
  void OnDeselect() override;
  void OnDisable() override;

 private:
  void Show();
  void Change(std::string value, bool notify);
  // Lights the caret from the start of its period (on focus and after each edit).
  void RestartCaret();
  void ShowCaret();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  int changeDepth_ = 0;
  float caretTime_ = 0.0f;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace vexa::host
