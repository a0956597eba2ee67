/*
 * Adds up frame times until the wait is over, then reveals the plate, while Complete reveals it at
 * once. Reveal only sets fixed states, so running it twice gives the same look.
 */
#include "menu/question_sign_show_fx.h"

#include "host/button.h"
#include "host/engine.h"
#include "host/image.h"
#include "menu/bonus_plate.h"
#include "menu/menu_ui.h"

namespace vexa {

QuestionSignShowFX::QuestionSignShowFX(BonusPlate& p) : plate(&p) {}

void QuestionSignShowFX::Update() {
  dt += host::Engine::Current().time().deltaTime();
  if (dt < openTime) return;
  Reveal();
  state = State::Finished;
}

void QuestionSignShowFX::Complete() { Reveal(); }

void QuestionSignShowFX::Reveal() {
  if (!plate) return;
  menu_ui::SetAlpha(plate->ButtonImage(), 1.0f);
  menu_ui::Show(plate->bonusQuestionSign, true);
  if (plate->bonusButton) menu_ui::Show(&plate->bonusButton->gameObject(), true);
}

}  // namespace vexa
