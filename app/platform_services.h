// Installs the game's platform services at start: in a run with a window (the desktop window, a
// screenshot, the phone page) the rewarded video drawn by the window and the local reminders kept
// in memory and posted by `poster` when due in the background; in a headless run a video that
// answers Finished at once and no reminders (there is nowhere to show them).
#pragma once

#include <functional>
#include <string>

namespace vexa::app {

using NotificationPoster = std::function<bool(const std::string& title, const std::string& text)>;

void InstallWindowServices(NotificationPoster poster);
void InstallHeadlessServices();

}  // namespace vexa::app
