/*
 * Shows and hides the busy overlay, turns its three spinner planes each frame and sets up the
 * scenery for the player's stage. The overlay keeps no count of its callers, so one close hides it
 * however many times it was opened. The scenery is chosen once, in Start, and a stage gained later
 * does not change it until Start runs again.
 */
#include "menu/activity_panel_manager.h"

#include <cmath>

#include "host/engine.h"
#include "host/game_object.h"
#include "menu/menu_ui.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa {

void ActivityPanelManager::OpenActivityScreen() { menu_ui::Show(currentPanel, true); }
void ActivityPanelManager::CloseActivityScreen() { menu_ui::Show(currentPanel, false); }
bool ActivityPanelManager::IsShown() const { return menu_ui::IsShown(currentPanel); }

void ActivityManager::Update() {
  const float dt = host::Engine::Current().time().deltaTime();
  // Kept within a turn so a long session never loses float precision.
  auto turn = [dt](float& angle, float speed, const host::Ref<host::GameObject>& plane) {
    // fmod keeps the sign: 359 + 2 becomes 1, and -359 - 2 becomes -1, so the backward plane stays
    // between -360 and 0.
    angle = std::fmod(angle + speed * dt, 360.0f);
    if (plane) plane->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  };
  turn(rotationEuler1, 100.0f, loadingPlane1);
  turn(rotationEuler2, -110.0f, loadingPlane2);
  turn(rotationEuler3, 65.0f, loadingPlane3);
}

void BackstageObjectsController::Start() {
  // Everything is hidden first, whatever the scene had active; the steps below only add. Stage 8
  // passes the first two tests and shows all but the drones.
  for (auto* object : {&dronesObject, &generatorObject, &fenceGun1Object, &fenceGun2Object, &fenceElectricity,
                       &fenceGunsWiresObject, &wiresObject}) {
    menu_ui::Show(*object, false);
  }
  const int stage = ProfileManager::Instance().Profile().playerStage;
  if (stage >= 2) {
    menu_ui::Show(generatorObject, true);
    menu_ui::Show(wiresObject, true);
  }
  if (stage >= 7) {
    menu_ui::Show(fenceGun1Object, true);
    menu_ui::Show(fenceGun2Object, true);
    menu_ui::Show(fenceElectricity, true);
    menu_ui::Show(fenceGunsWiresObject, true);
  }
  if (stage >= 10) menu_ui::Show(dronesObject, true);
}

}  // namespace vexa
