// The blinking marker on a button or tile that tells the player something can be done behind it.
// The marker is the child "AttImage" unless set; while shown and animated its opacity follows the
// palette's marker curve, its colour staying as the scene gave it.
#pragma once

#include "host/behaviour.h"
#include "host/color.h"
#include "host/ref.h"

namespace vexa::host {
class Button;
class GameObject;
class Toggle;
}  // namespace vexa::host

namespace vexa {

class AttentionController : public host::Behaviour {
 public:
  static constexpr const char* kImageName = "AttImage";

  host::Ref<host::GameObject> attentionImage;
  host::Color color = host::Color::white();
  bool animate = false;

  // The marker object; looked up by name once and its colour captured.
  host::GameObject* AttentionImage();
  void ShowAttentionIfNeeded(bool isNeeded);
  void Update() override;
};

// Switches the marker of a control, when the control carries one.
class ControlAttentionExtension {
 public:
  static void SetAttentionStatus(host::GameObject* control, bool status);
  static void SetAttentionStatus(host::Button* control, bool status);
  static void SetAttentionStatus(host::Toggle* control, bool status);
  // Whether the control's marker is shown now (false without a marker).
  static bool AttentionShown(const host::GameObject* control);
};

}  // namespace vexa
