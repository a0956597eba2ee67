// The busy overlay shown while a backend request runs, and the spinner on it: three planes turning
// about their forward axis at +100, -110 and +65 degrees a second.
#pragma once

#include <string_view>

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/singleton.h"

namespace vexa::host {
class GameObject;
}

namespace vexa {

class ActivityPanelManager : public host::Singleton<ActivityPanelManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.ActivityPanelManager";

  host::Ref<host::GameObject> currentPanel;

  void OpenActivityScreen();
  void CloseActivityScreen();
  bool IsShown() const;
};

class ActivityManager : public host::Behaviour {
 public:
  host::Ref<host::GameObject> loadingPlane1;
  host::Ref<host::GameObject> loadingPlane2;
  host::Ref<host::GameObject> loadingPlane3;
  float rotationEuler1 = 0.0f;
  float rotationEuler2 = 0.0f;
  float rotationEuler3 = 0.0f;

  void Update() override;
};

// The scenery behind the menus, which grows with the player's stage: generator and wires from
// stage 2, the fence guns and the fence's electricity from stage 7, the drones from stage 10.
class BackstageObjectsController : public host::Behaviour {
 public:
  host::Ref<host::GameObject> dronesObject;
  host::Ref<host::GameObject> generatorObject;
  host::Ref<host::GameObject> fenceGun1Object;
  host::Ref<host::GameObject> fenceGun2Object;
  host::Ref<host::GameObject> fenceElectricity;
  host::Ref<host::GameObject> fenceGunsWiresObject;
  host::Ref<host::GameObject> wiresObject;

  void Start() override;
};

}  // namespace vexa
