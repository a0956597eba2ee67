/*
 * Drives one bar through idle, reloading and outcome, with isReloading deciding what a tap and a
 * frame mean. ActivateReloadingMode empties the bar and places the hot zone, Update fills it, and
 * either a full bar or a tap ends the reload. Both ends clear isReloading before telling the hero,
 * so one reload reports one result. The hot zone's bounds must be set before the reload starts,
 * because they are turned into a position only then. Init may be reached from several methods and
 * does its work once.
 */
#include "battle/combat/reload_button_controller.h"

#include <string>

#include "battle/combat/player_controller.h"
#include "battle/combat/reload_text_fx_controller.h"
#include "battle/combat/weapon_controller.h"
#include "battle/level/level_play_manager.h"
#include "config/game_data.h"
#include "fx/object_scaler_controller.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/text.h"

namespace vexa {

namespace {

// Accepts null, so a scene may leave out a label or image without breaking the rest of the
// control.
void SetShown(host::Component* widget, bool shown) {
  if (widget != nullptr) widget->gameObject().SetActive(shown);
}

bool Shown(const host::Component* widget) { return widget != nullptr && widget->gameObject().activeSelf(); }

}  // namespace

// Gives the first button in the world's list, or null without an engine or a button; callers must
// test it.
ReloadButtonController* ReloadButtonController::Current() {
  host::Engine* engine = host::Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  const auto& all = engine->world().ComponentsOf<ReloadButtonController>();
  return all.empty() ? nullptr : all.front();
}

std::string_view ReloadButtonController::TextOf(ReloadText text) {
  switch (text) {
    case ReloadText::reloading: return "RELOADING...";
    case ReloadText::taptoreload: return "TAP TO RELOAD";
    case ReloadText::failedreload: return "FAILED RELOAD";
    case ReloadText::lowammo: return "LOW AMMO";
  }
  return "";
}

host::Button* ReloadButtonController::button() const { return gameObject().GetComponent<host::Button>(); }

void ReloadButtonController::Start() { Init(); }

void ReloadButtonController::Init() {
  // The hero may refresh the bar before this object's Start has run, so other methods call Init
  // too. The guard also keeps the resting colours from being read again in the middle of a flash
  // or pulse.
  if (isInit_) return;
  isInit_ = true;
  flow_.Resolve(*this);
  hero_.Resolve(*this);
  isReloading = false;
  if (fillImage) fillColor_ = fillImage->color();
  if (bgImage) bgColor_ = bgImage->color();
  if (hotZone) hotZoneColor_ = hotZone->color();
  SetShown(hotZone.get(), false);
  if (host::Button* b = button()) {
    b->SetInteractable(true);
    // Clearing first leaves a single handler, so one tap cannot start a reload and end it at once.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(*this, [this] { ReloadButtonTap(); });
  }
  minHotZone_ = maxHotZone_ = 0.0f;
  SetShown(topReloadText.get(), false);
  SetShown(reloadText.get(), false);
}

// The bounds are fractions of the bar, on the same scale as the fill amount they are compared
// with.
void ReloadButtonController::SetReloadHotZone(float min, float max) {
  minHotZone_ = min;
  maxHotZone_ = max;
}

void ReloadButtonController::UpdateReloadButton(int current, int max, int stockAmmo) {
  Init();
  host::Button* b = button();
  // Any stock other than zero allows a reload, including a negative one, which is displayed as
  // endless.
  if (stockAmmo != 0 && current < max) {
    if (b) b->SetInteractable(true);
    ChangeReloadBottomLabelText(ReloadText::taptoreload);
  } else {
    if (b) b->SetInteractable(false);
    // Reached with an empty stock or a full clip. The half is an integer division: for a clip of 7
    // the limit is 3, so 2 rounds show the warning and 3 do not.
    if (current < max / 2 && current >= 0) {
      ChangeReloadBottomLabelText(ReloadText::lowammo);
    } else {
      SetShown(reloadText.get(), false);
    }
  }
  SetShown(hotZone.get(), false);
  if (host::Text* stock = remainingBullets.get()) stock->SetText(stockAmmo < 0 ? "/ ∞" : "/" + std::to_string(stockAmmo));
  if (host::Text* clip = currentBullets.get()) clip->SetText(current < 0 ? "∞" : std::to_string(current));
  SetShown(remainingBullets.get(), true);
  SetShown(currentBullets.get(), true);
  if (host::Image* fill = fillImage.get()) {
    // The casts keep the fraction, so 3 of 12 gives 0.25 instead of 0; a clip size of zero shows
    // an empty bar.
    fill->SetFillAmount(max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f);
  }
}

// Prepares the bar for a reload of the given seconds. Despite its name, reloadSpeed_ holds a time:
// a duration of 2 with a perk value of 0.1 gives 1.8 s.
void ReloadButtonController::ActivateReloadingMode(float duration) {
  Init();
  SetShown(hotZone.get(), true);
  dt_ = 0.0f;
  if (host::Image* zone = hotZone.get()) {
    const float w = gameObject().GetComponent<host::RectTransform>() != nullptr
                        ? gameObject().GetComponent<host::RectTransform>()->width()
                        : 0.0f;
    host::RectTransform& rect = zone->rectTransform();
    const host::Vec2 p = rect.anchoredPosition();
    // On a bar 200 wide, a zone from 0.4 to 0.6 starts at 80 and is 40 wide.
    rect.SetAnchoredPosition({w * minHotZone_, p.y});
    rect.SetSizeDelta({w * maxHotZone_ - w * minHotZone_, rect.sizeDelta().y});
  }
  if (host::Image* fill = fillImage.get()) fill->SetFillAmount(0.0f);
  isReloading = true;
  // The reload perk shortens the bar on top of the record's reload time, as intended.
  reloadSpeed_ = (1.0f - GameData::Instance().perks().GetPerkValueByKey(ProfilePerkKeys::ReloadSpeedBoostPerkKey)) * duration;
  SetShown(currentBullets.get(), false);
  SetShown(remainingBullets.get(), false);
  SetShown(topReloadText.get(), false);
  ChangeReloadBottomLabelText(ReloadText::reloading);
}

void ReloadButtonController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate) return;
  const float frame = host::Engine::Current().time().unscaledDeltaTime();
  if (isReloading) {
    host::Image* fill = fillImage.get();
    // Without a fill image the bar counts as full, so the reload completes at the next update
    // instead of never ending.
    const float amount = fill ? fill->fillAmount() : 1.0f;
    if (amount < 1.0f) {
      // Each frame adds its share of the total: 0.09 s of a 1.8 s reload adds 0.05. A time of zero
      // or less fills the bar at once, and completion follows on the next update.
      if (fill) fill->SetFillAmount(reloadSpeed_ > 0.0f ? amount + frame / reloadSpeed_ : 1.0f);
    } else {
      isReloading = false;
      hero_->ReloadComplete(ReloadResult::complete);
    }
  }
  if (Shown(hotZone.get())) {
    const float phase = fadeTime_ > 0.0f ? dt_ / fadeTime_ : 1.0f;
    // The alpha moves between 0.1 and 0.3 and back, one direction per fadeTime_. The zone's factor
    // below follows it from 0.7 to 1.0; at an alpha of 0.2 it is 0.85.
    const float alpha = 0.1f + 0.2f * (fadeIn_ ? phase : 1.0f - phase);
    host::Color c = glow1 ? glow1->color() : host::Color::white();
    c.a = alpha;
    for (host::Image* image : {glow1.get(), glow2.get()}) {
      if (image != nullptr) image->SetColor(c);
    }
    // The zone itself pulses with the glow but never fades below 70 % of its own colour: it is the
    // mark the player times the tap by.
    if (host::Image* zone = hotZone.get()) {
      host::Color z = hotZoneColor_;
      z.a = hotZoneColor_.a * (0.7f + 1.5f * (alpha - 0.1f));
      zone->SetColor(z);
    }
    dt_ += frame;
    if (dt_ > fadeTime_) {
      dt_ = 0.0f;
      fadeIn_ = !fadeIn_;
    }
  }
}

void ReloadButtonController::FlashColors(host::Color fillColor, host::Color background) {
  host::TweenManager& tweens = host::Engine::Current().tweens();
  auto flash = [&](host::Image* image, host::Color to) {
    if (image == nullptr) return;
    // The tween outlives this call, so it holds a reference that is tested on each use rather than
    // a plain pointer.
    host::Ref<host::Image> ref = image;
    auto get = [ref] { return ref ? ref->color() : host::Color::white(); };
    auto set = [ref](host::Color c) {
      if (ref) ref->SetColor(c);
    };
    // Back to the widget's own colour, so a flash that is cut short by the next one ends there too.
    const host::Color rest = image == fillImage.get() ? fillColor_ : bgColor_;
    host::Sequence s = tweens.CreateSequence();
    // Goes to the flash colour in 0.3 s and back in another 0.3 s.
    s.Append(tweens.To(get, set, to, 0.3f)).Append(tweens.To(get, set, rest, 0.3f));
    s.SetLink(image->gameObject());
  };
  flash(fillImage.get(), fillColor);
  flash(bgImage.get(), background);
}

void ReloadButtonController::ReloadButtonTap() {
  PlayerController* hero = &*hero_;
  if (!isReloading) {
    if (WeaponController* weapon = hero->currentWeapon.get()) weapon->ReloadWeapon();
    return;
  }
  // Cleared before the outcome is known, so Update cannot also complete the same reload.
  isReloading = false;
  const float f = fillImage ? fillImage->fillAmount() : 0.0f;
  // Both bounds count as hot: in a zone from 0.4 to 0.6, a fill of 0.6 is hot and 0.61 fails. With
  // the perk above zero a tap anywhere on the bar is hot.
  const bool hot = (minHotZone_ <= f && f <= maxHotZone_) ||
                   GameData::Instance().perks().GetPerkValueByKey(ProfilePerkKeys::NoFailReloadPerkKey) > 0.0f;
  if (hot) {
    if (host::Image* fill = fillImage.get()) fill->SetFillAmount(1.0f);
    hero->ReloadComplete(ReloadResult::hot);
    if (auto* pulse = gameObject().GetComponent<ObjectScalerController>()) pulse->ForceScaleFX(0.1f, 0.2f, 1.08f, 1.1f);
    FlashColors({0.0f, 1.0f, 0.0f}, {0.16f, 0.83f, 0.0f});
  } else {
    // Taps stay off until UpdateReloadButton finds that a reload is possible again.
    if (host::Button* b = button()) b->SetInteractable(false);
    hero->ReloadComplete(ReloadResult::failed);
    ChangeReloadBottomLabelText(ReloadText::failedreload);
    FlashColors({1.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f});
  }
}

// Brings back the two counters that ActivateReloadingMode hid; the label and the fill are left to
// UpdateReloadButton.
void ReloadButtonController::ReloadComplete() {
  SetShown(remainingBullets.get(), true);
  SetShown(currentBullets.get(), true);
}

// Only halts the filling; the hero is told nothing, which suits his own StopReload calling this.
void ReloadButtonController::StopReload() { isReloading = false; }

void ReloadButtonController::DisplayHotReloadTextMessage(float duration) {
  if (ReloadTextFXController* top = topReloadText.get()) {
    top->gameObject().SetActive(true);
    top->DisplayText("DAMAGE UP", duration, true, 1.0f);
  }
}

void ReloadButtonController::HideHotReloadTextMessage() { SetShown(topReloadText.get(), false); }

void ReloadButtonController::ChangeReloadBottomLabelText(ReloadText text) {
  ReloadTextFXController* label = reloadText.get();
  if (label == nullptr) return;
  label->gameObject().SetActive(true);
  const std::string words(TextOf(text));
  switch (text) {
    case ReloadText::reloading: label->DisplayText(words, 0.0f, true, 0.7f); break;
    case ReloadText::taptoreload: label->DisplayText(words, 0.0f, true, 0.5f); break;
    case ReloadText::failedreload: {
      // Shown for as long as the hero's penalty wait, so the message and the block on firing last
      // equally long.
      label->DisplayRedText(words, hero_->reloadTimeout, true, 1.6f);
      break;
    }
    case ReloadText::lowammo: label->DisplayRedText(words, 0.0f, true, 1.6f); break;
  }
}

}  // namespace vexa
