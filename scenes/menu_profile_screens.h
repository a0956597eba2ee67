// Builds the main menu's own screens on the Menu scene's 720 x 1280 portrait reference: the
// profile screen with its two tables, the settings with the name change and the profile backup
// and restore, the story panel and the credits. Each is built hidden; its Back returns to the
// main menu's panel (or to the screen that opened it).
#pragma once

#include <cstddef>
#include <string>

namespace vexa::host {
class GameObject;
class RectTransform;
}  // namespace vexa::host

namespace vexa {
class CreditsRollingMenuManager;
class NameChangeManager;
class ProfileMenuManager;
class RestoreProfileManager;
class SaveProfileManager;
class SettingsMenuManager;
class StoryPanelManager;
}

namespace vexa::scenes {

void BuildProfileScreen(host::RectTransform& canvas, ProfileMenuManager& profileMenu, host::GameObject& mainMenuPanel);

// The settings screen and the three screens it opens (name change, backup code, restore).
void BuildSettingsScreens(host::RectTransform& canvas, SettingsMenuManager& settings, NameChangeManager& nameChange,
                          SaveProfileManager& backup, RestoreProfileManager& restore, host::GameObject& mainMenuPanel);

// The story panel over the main menu, its text (data/Story/Story) scrolling with the narration.
void BuildStoryPanel(host::RectTransform& canvas, StoryPanelManager& story);

// The credits screen, its text (data/Story/Credits) rolling up.
void BuildCreditsScreen(host::RectTransform& canvas, CreditsRollingMenuManager& credits, host::GameObject& mainMenuPanel);

// `text` broken into lines of at most `width` characters at spaces (a longer word keeps a line of
// its own); its own line breaks are kept.
std::string WrapWords(const std::string& text, std::size_t width);

}  // namespace vexa::scenes
