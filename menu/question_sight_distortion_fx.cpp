/*
 * Runs one timed distortion. The constructor switches the plate's effect on, Update adds up frame
 * times until FXTime and then switches it off and finishes, and Complete switches it off without
 * waiting.
 */
#include "menu/question_sight_distortion_fx.h"

#include "fx/plane_distortion_fx.h"
#include "host/engine.h"
#include "menu/bonus_plate.h"

namespace vexa {

QuestionSightDistortionFX::QuestionSightDistortionFX(BonusPlate& p) : plate(&p) { Switch(true); }

void QuestionSightDistortionFX::Update() {
  dt += host::Engine::Current().time().deltaTime();
  if (dt < FXTime) return;
  Switch(false);
  state = State::Finished;
}

void QuestionSightDistortionFX::Complete() { Switch(false); }

void QuestionSightDistortionFX::Switch(bool on) {
  if (!plate) return;
  if (PlaneDistortionFX* fx = plate->Distortion()) fx->SetActive(on);
}

}  // namespace vexa
