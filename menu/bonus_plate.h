// One plate of the bonus screen: face down it shows a question sign that now and then glitches;
// turned over it shows its prize's picture and amount and a claim button. The prize is dealt by the
// bonus screen; the plate only shows it and hands it on when claimed.
#pragma once

#include <memory>

#include "config/bonus_info_dto.h"
#include "host/behaviour.h"
#include "host/random.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class GameObject;
class Image;
class Material;
class Text;
}  // namespace vexa::host

namespace vexa {

class PlaneDistortionFX;

class BonusPlate : public host::Behaviour {
 public:
  int plateId = 0;
  host::Ref<host::Text> bonusName;
  host::Ref<host::Image> bonusImage;
  host::Ref<host::Button> bonusButton;
  host::Ref<host::GameObject> bonusQuestionSign;
  host::Ref<host::Button> claimButton;
  bool opened = false;
  BonusInfoDTO bonusInfoDTO{host::Random()};
  std::shared_ptr<host::Material> initialButtonMaterial;
  std::shared_ptr<host::Material> initialImageMaterial;
  std::shared_ptr<host::Material> initialTextMaterial;
  host::Random rnd;
  float distortionStartDt = 0.0f;
  float distortionDt = 0.0f;
  int probability = 50;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Face down again, its question sign queued to appear.
  void Reset();
  void InitPlate(const BonusInfoDTO& prize);
  void OnClickBonusButton();
  void OnClickClaimButton();
  void Claim();

  host::Image* ButtonImage() const;
  PlaneDistortionFX* Distortion() const;
  // The amount as the plate shows it: "+ Full" for a courage refill, else "+" and the amount.
  static std::string NameText(BonusInfoDTO& prize);

 private:
  bool materialsCaptured_ = false;
  void CaptureMaterials();
};

}  // namespace vexa
