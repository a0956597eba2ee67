/*
 * Edits go through Change, which cuts the text to the limit, drops it if nothing differs, then
 * stores it, updates the widgets and finally tells listeners. Typing and Backspace build a whole
 * new string and hand it to SetText, so they follow the same path. The focused_ flag gates
 * keyboard input and the caret, and it is cleared before onEndEdit goes out, so one edit ends
 * once.
 */
#include "host/input_field.h"

#include <cmath>

#include "host/engine.h"
#include "host/event_system.h"
#include "host/game_object.h"
#include "host/graphic.h"
#include "host/text.h"

namespace vexa::host {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Keeps at most `limit` whole UTF-8 characters (0 keeps everything).
std::string CutToCharacters(std::string value, int limit) {
  if (limit <= 0) return value;
  int count = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (IsContinuation(value[i])) continue;
    // Tested only on a character's first byte, so the cut never splits one: with limit 2, "aéb" (4
    // bytes) reaches count 2 at 'b', index 3, and keeps "aé".
    if (count == limit) {
      value.resize(i);
      break;
    }
    ++count;
  }
  return value;
}
}  // namespace

void InputField::SetText(std::string value) { Change(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Change(std::move(value), false); }

void InputField::SetCharacterLimit(int value) {
  characterLimit_ = value < 0 ? 0 : value;
  // Runs the present text through the new limit: a lower one may cut and report it, a higher one
  // leaves it equal and reports nothing.
  Change(text_, true);
}

void InputField::Change(std::string value, bool notify) {
  value = CutToCharacters(std::move(value), characterLimit_);
  // Compared after the cut, so typing into a full field counts as no change and raises no event.
  if (value == text_) return;
  text_ = std::move(value);
  Show();
  RestartCaret();
  if (!notify) return;
  // Depth counts the onValueChanged calls now nested in one another. At the limit the new text is
  // already stored and shown; only its report is dropped.
  if (changeDepth_ >= kMaxChangeDepth) {
    // A listener that answers every change with another change would recurse for ever.
    if (Engine* engine = Engine::TryCurrent()) {
      engine->log().Error("InputField " + gameObject().name() + ": value-changed listeners keep changing the text; stopped");
    }
    return;
  }
  ++changeDepth_;
  // Lowers the depth on scope exit, also when a listener throws.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{changeDepth_};
  // Listeners get a copy, since one of them may replace text_ during the call.
  std::string reported = text_;
  onValueChanged.Invoke(reported);
}

void InputField::Show() {
  if (Text* t = textComponent_.get()) t->SetText(text_);
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::SetTextComponent(Text* text) {
  // The old widget would otherwise keep the caret it last showed.
  if (Text* old = textComponent_.get(); old && old != text) old->SetCaret(Text::Caret::none);
  textComponent_ = Ref<Text>(text);
  // What a player types is shown as typed: "<b>" in a name is three characters, not markup.
  if (text) text->SetSupportRichText(false);
  Show();
  ShowCaret();
}

void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = Ref<Graphic>(graphic);
  Show();
}

void InputField::Select() { EventSystem::Current().SetSelectedGameObject(&gameObject()); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  RestartCaret();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  ShowCaret();
  std::string reported = text_;
  onEndEdit.Invoke(reported);
}

void InputField::TypeText(std::string_view utf8) {
  if (!focused_ || !IsInteractable() || utf8.empty()) return;
  std::string next = text_;
  for (char c : utf8) {
    // One line only: a line break from the keyboard ends editing as Enter does.
    if (c == '\n' || c == '\r') {
      // What came before the break is stored first, so Submit reports it; whatever follows the
      // break is discarded.
      SetText(next);
      Submit();
      return;
    }
    next.push_back(c);
  }
  SetText(std::move(next));
}

void InputField::Backspace() {
  if (!focused_ || !IsInteractable() || text_.empty()) return;
  std::string next = text_;
  size_t i = next.size();
  while (i > 0 && IsContinuation(next[i - 1])) --i;
  // The loop has passed the continuation bytes, and the extra 1 takes the lead byte: "aé" is 3
  // bytes, i stops at 2, and 1 byte remains.
  next.resize(i > 0 ? i - 1 : 0);
  SetText(std::move(next));
}

void InputField::Submit() {
  if (!focused_) return;
  DeactivateInputField();
  // Read after onEndEdit, so onSubmit carries any correction its listeners made.
  std::string reported = text_;
  onSubmit.Invoke(reported);
}

void InputField::OnPointerClick(const PointerEventData& /*event*/) {
  if (!IsInteractable()) return;
  Select();
  ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  // Clears focus directly, so disabling a field raises no onEndEdit.
  focused_ = false;
  ShowCaret();
}

void InputField::Update() {
  if (!focused_) return;
  caretTime_ += Engine::Current().time().unscaledDeltaTime();
  // Kept within one period, so a field left focused for hours blinks as evenly as at first.
  caretTime_ = std::fmod(caretTime_, 2.0f * kCaretBlinkSeconds);
  ShowCaret();
}

void InputField::RestartCaret() {
  caretTime_ = 0.0f;
  ShowCaret();
}

void InputField::ShowCaret() {
  Text* t = textComponent_.get();
  if (t == nullptr) return;
  if (!focused_) {
    t->SetCaret(Text::Caret::none);
  } else {
    // With a 0.5 s half period, 0.3 is lit, 0.7 is dark, and 1.2 has wrapped to 0.2, lit again.
    t->SetCaret(caretTime_ < kCaretBlinkSeconds ? Text::Caret::shown : Text::Caret::blinkedOff);
  }
}

}  // namespace vexa::host
