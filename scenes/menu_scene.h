// Builds the Menu scene in code: one canvas laid out on the 720 x 1280 portrait reference (panels
// anchored so that other aspects gain room at the sides or the top), the screen managers on their
// own always-active objects, and every widget the screens drive, with sprites named by handle.
#pragma once

namespace vexa::scenes {

// Called by the Menu scene's builder.
void BuildMenuScene();

}  // namespace vexa::scenes
