// Press feedback of a text button: while pressed every caption under it turns black, and on
// release each takes back the colour it had. Ignored while the button is not interactable.
#pragma once

#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/color.h"
#include "host/pointer_handlers.h"
#include "host/ref.h"

namespace vexa::host {
class Image;
class Text;
}  // namespace vexa::host

namespace vexa {

class TextButton : public host::Behaviour, public host::PointerDownReceiver, public host::PointerUpReceiver {
 public:
  std::vector<host::Color> normalColors;

  void Start() override { normalColors.clear(); }
  void OnPointerDown(const host::PointerEventData& event) override;
  void OnPointerUp(const host::PointerEventData& event) override;

 private:
  bool Ignored() const;
};

// A toggle whose caption turns black when on and white when off.
class TextToggle : public host::Behaviour {
 public:
  host::Ref<host::Text> textToggle;
  void Start() override;
  void OnValueChanged(bool isOn);

 private:
  int listener_ = 0;
};

// A toggle whose image shows `onImage` when on and `offImage` when off.
class ImageToggle : public host::Behaviour {
 public:
  host::Ref<host::Image> toggleImage;
  std::string onImage;
  std::string offImage;
  void Start() override;
  void OnValueChanged(bool isOn);

 private:
  int listener_ = 0;
};

}  // namespace vexa
