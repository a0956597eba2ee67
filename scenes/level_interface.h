// Builds the interface canvas of the Level scene on the portrait reference (720 x 1280, anchored to
// its edges so a landscape or taller screen keeps every control in its corner): the battle HUD, the
// info text, the stage banner, the dialogue panel, the twelve tutorial panels, the pause menu and
// the finish screen, wired to their managers on the "HUD" object.
#pragma once

#include "host/ref.h"

namespace vexa::host {
class RectTransform;
}

namespace vexa::scenes {

// The places the combat controls go into: the ability buttons (each with a button and a radially
// filled image), the reload bar's panel and the mesh button's slot.
struct LevelInterface {
  host::Ref<host::RectTransform> canvas;
  host::Ref<host::RectTransform> ramButton;
  host::Ref<host::RectTransform> empFieldButton;
  host::Ref<host::RectTransform> airSupportButton;
  host::Ref<host::RectTransform> grenadeButton;
  host::Ref<host::RectTransform> reloadPanel;
  host::Ref<host::RectTransform> meshButtonSlot;
};

LevelInterface BuildLevelInterface();

// The teaching line of each tutorial panel, in tutorial order.
const char* TutorialTitle(int type);
const char* TutorialText(int type);

}  // namespace vexa::scenes
