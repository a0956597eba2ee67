/*
 * Takes a plate from face down through turned over to claimed. For each deal BonusManager calls
 * Reset and then InitPlate; a tap goes through TryOpenPlate, which enforces the limit and sets the
 * opened flag, and a claim hands the stored prize to the confirmation popup. Separately, Update
 * runs a random timer for the glitch, and the effects share one MenuFXQueue with the other plates.
 */
#include "menu/bonus_plate.h"

#include <string>

#include "fx/plane_distortion_fx.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/text.h"
#include "host/transform.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_manager.h"
#include "menu/menu_fx_queue.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/open_plate_fx.h"
#include "menu/question_sight_distortion_fx.h"
#include "menu/question_sign_show_fx.h"

namespace vexa {
namespace {

void SetScale(host::GameObject* object) {
  if (object) object->transform().SetLocalScale({1, 1, 1});
}

}  // namespace

void BonusPlate::Awake() { rnd = host::Engine::Current().random().Fork(); }

void BonusPlate::Start() {
  CaptureMaterials();
  // The first wait is 0 to 4.99 seconds, a draw of 137 giving 1.37, so the plates do not glitch in
  // step. Later waits are 2 to 4.99 seconds.
  distortionStartDt = static_cast<float>(rnd.Range(0, 500)) / 100.0f;
  menu_ui::OnClick(bonusButton, [this] { OnClickBonusButton(); });
  menu_ui::OnClick(claimButton, [this] { OnClickClaimButton(); });
}

void BonusPlate::CaptureMaterials() {
  // Both Start and Reset call this, whichever comes first. Only the first call may capture: later
  // the materials could be the grey ones that TryOpenPlate puts on, and Reset would then restore
  // grey.
  if (materialsCaptured_) return;
  materialsCaptured_ = true;
  if (host::Image* image = ButtonImage()) initialButtonMaterial = image->material();
  if (bonusImage) initialImageMaterial = bonusImage->material();
  if (bonusName) initialTextMaterial = bonusName->material();
}

host::Image* BonusPlate::ButtonImage() const {
  return bonusButton ? bonusButton->gameObject().GetComponent<host::Image>() : nullptr;
}

PlaneDistortionFX* BonusPlate::Distortion() const {
  return bonusQuestionSign ? bonusQuestionSign->GetComponent<PlaneDistortionFX>() : nullptr;
}

void BonusPlate::Update() {
  distortionDt += host::Engine::Current().time().deltaTime();
  if (distortionDt < distortionStartDt) return;
  distortionDt = 0.0f;
  distortionStartDt = static_cast<float>(rnd.Range(200, 500)) / 100.0f;
  // Only a face-down plate whose sign is showing glitches.
  if (rnd.Range(0, 100) > probability || opened || !menu_ui::IsShown(bonusQuestionSign)) return;
  MenuFXQueue& queue = MenuFXQueue::Instance();
  queue.AddTask(std::make_shared<QuestionSightDistortionFX>(*this), true);
  queue.StartTasks();
}

void BonusPlate::Reset() {
  // Must precede the SetMaterial calls below; if Start has not run yet, they would otherwise put
  // back empty materials.
  CaptureMaterials();
  if (bonusName) menu_ui::Show(&bonusName->gameObject(), false);
  if (bonusImage) menu_ui::Show(&bonusImage->gameObject(), false);
  if (claimButton) menu_ui::Show(&claimButton->gameObject(), false);
  if (bonusButton) menu_ui::Show(&bonusButton->gameObject(), true);
  menu_ui::Show(bonusQuestionSign, false);
  if (PlaneDistortionFX* fx = Distortion()) fx->SetActive(false);
  opened = false;
  if (bonusName) SetScale(&bonusName->gameObject());
  if (bonusImage) SetScale(&bonusImage->gameObject());
  if (claimButton) SetScale(&claimButton->gameObject());
  if (bonusButton) SetScale(&bonusButton->gameObject());
  if (host::Image* image = ButtonImage()) image->SetMaterial(initialButtonMaterial);
  if (bonusImage) bonusImage->SetMaterial(initialImageMaterial);
  if (bonusName) bonusName->SetMaterial(initialTextMaterial);
  menu_ui::SetAlpha(ButtonImage(), 0.5f);
  // Only queued here; InitPlates starts the queue once all plates are reset.
  MenuFXQueue::Instance().AddTask(std::make_shared<QuestionSignShowFX>(*this), false);
}

std::string BonusPlate::NameText(BonusInfoDTO& prize) {
  if (prize.type == BonusType::FullCourage) return "+ Full";
  return "+" + std::to_string(prize.Value());
}

void BonusPlate::InitPlate(const BonusInfoDTO& prize) {
  bonusInfoDTO = prize;
  if (bonusName) menu_ui::Show(&bonusName->gameObject(), false);
  menu_ui::SetSprite(bonusImage, bonusInfoDTO.sprite);
  // Built from the stored copy, because NameText takes a prize it may modify and the parameter is
  // const.
  menu_ui::SetText(bonusName, NameText(bonusInfoDTO));
}

void BonusPlate::OnClickBonusButton() {
  if (opened) return;
  // Asked before the queue is touched, so a refused tap leaves the running effects alone.
  if (!BonusManager::Instance().TryOpenPlate(*this)) return;
  MenuFXQueue& queue = MenuFXQueue::Instance();
  // Drops waiting sign and glitch effects, on the other plates too, so the opening effect does not
  // share the queue with them.
  queue.RemoveAllTasks();
  if (bonusName) menu_ui::Show(&bonusName->gameObject(), true);
  if (bonusImage) menu_ui::Show(&bonusImage->gameObject(), true);
  // Shown only here, so plates revealed in grey at the limit get no claim button.
  if (claimButton) menu_ui::Show(&claimButton->gameObject(), true);
  queue.AddTask(std::make_shared<OpenPlateFX>(*this), true);
  queue.StartTasks();
}

void BonusPlate::OnClickClaimButton() {
  if (!opened) return;
  MenuSounds::Play(MenuSound::ButtonClick);
  Claim();
}

void BonusPlate::Claim() {
  MenuSounds::Play(MenuSound::FanfaresPopUp);
  if (bonusName) menu_ui::Show(&bonusName->gameObject(), false);
  if (bonusImage) menu_ui::Show(&bonusImage->gameObject(), false);
  if (bonusButton) menu_ui::Show(&bonusButton->gameObject(), false);
  BonusConfirmationPopupManager::Instance().OpenPanelWithBonus(bonusInfoDTO);
}

}  // namespace vexa
