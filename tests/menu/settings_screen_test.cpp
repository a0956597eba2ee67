// The settings screen through its widgets, without a backend: the two sound switches and the name
// change, each kept on disk at once, and the restore screen's answer to an empty code.
#include <string>

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "fx/toggle_controller.h"
#include "host/files.h"
#include "host/image.h"
#include "host/input_field.h"
#include "host/toggle.h"
#include "menu/main_menu_manager.h"
#include "menu/name_change_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/restore_profile_manager.h"
#include "menu/settings_menu_manager.h"
#include "menu/story_panel_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu_scene_fixture.h"
#include "profile/profile_serializer.h"
#include "scenes/sound_setup.h"

namespace vexa::testing {
namespace {

// The tests work the widgets and then compare up to three places that must agree: what the screen
// shows, the profile in memory, and the copy that Saved reads back from disk.
class SettingsScreenTest : public MenuSceneTest {
 protected:
  SettingsMenuManager& settings() { return SettingsMenuManager::Instance(); }
  InfoPopupPanelManager& info() { return InfoPopupPanelManager::Instance(); }

  void OpenSettings() {
    Tap(menu_ui::ButtonOf(MainMenuManager::Instance().settingsButton.get()));
    ASSERT_TRUE(Shown(settings().currentPanel));
  }

  void TapToggle(host::Toggle& toggle) { host.TapWidget(host::RectTransform::Of(toggle.gameObject())); }

  // Reads the file anew on every call, so a change that only reached the profile in memory is not
  // mistaken for a saved one.
  Profile Saved() {
    const auto bytes = host::ReadFile(host.application().persistentDataPath() / "profile.vexa");
    EXPECT_TRUE(bytes.has_value());
    // The span only views the bytes, which stay alive in this function until Deserialize has
    // returned.
    return ProfileSerializer::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }
};

TEST_F(SettingsScreenTest, TheSwitchesShowTheProfileAndKeepEveryChangeOnDisk) {
  // The two switches start in opposite states, so a widget wired to the wrong setting shows at
  // once.
  Boot([](Profile& p) {
    p.musicEnabled = false;
    p.SFXEnabled = true;
  });
  // The sound manager is built here by hand, and gets two frames, before its music controller is
  // fetched.
  scenes::BuildSoundManager();
  host.Frames(2);
  MusicController& player = SoundManager::Instance().musicController();
  OpenSettings();
  EXPECT_FALSE(Shown(MainMenuManager::Instance().currentPanel));
  host::Toggle& music = *settings().musicToggle;
  host::Toggle& sfx = *settings().sfxToggle;
  EXPECT_FALSE(music.isOn());
  EXPECT_TRUE(sfx.isOn());
  // The look follows: the knob sits on the caption not meant.
  auto knobX = [](host::Toggle& t) {
    // Gives the knob's horizontal place, which is how the tests tell on from off by look.
    return host::RectTransform::Of(*t.gameObject().GetComponent<ToggleController>()->checkMark).anchoredPosition().x;
  };
  // Music is off and effects are on, so off is the smaller x.
  EXPECT_LT(knobX(music), knobX(sfx));

  EXPECT_FALSE(player.IsMenuMusicPlaying());
  TapToggle(*settings().musicToggle);
  EXPECT_TRUE(player.IsMenuMusicPlaying()) << "the menu music starts at once";
  EXPECT_TRUE(profile().musicEnabled);
  EXPECT_TRUE(Saved().musicEnabled) << "saved at once";
  // Both switches are on now, so the knobs must share the same x.
  EXPECT_EQ(knobX(music), knobX(sfx));
  TapToggle(*settings().sfxToggle);
  EXPECT_FALSE(profile().SFXEnabled);
  EXPECT_FALSE(Saved().SFXEnabled);

  TapToggle(*settings().musicToggle);
  EXPECT_FALSE(player.IsMenuMusicPlaying()) << "and stops at once";
  EXPECT_FALSE(Saved().musicEnabled);
  // One event per flip, carrying the new value: music was tapped twice, effects once. Filling the
  // switches from the profile when the screen opened must not report anything, or these counts
  // would be higher.
  const auto musicEvents = Events("Music");
  ASSERT_EQ(musicEvents.size(), 2u);
  EXPECT_EQ(musicEvents[0].at("music_value"), AnalyticsValue(true));
  EXPECT_EQ(musicEvents[1].at("music_value"), AnalyticsValue(false));
  const auto sfxEvents = Events("SFX");
  ASSERT_EQ(sfxEvents.size(), 1u);
  EXPECT_EQ(sfxEvents[0].at("sfx_value"), AnalyticsValue(false));

  Tap(settings().backButton->GetComponent<host::Button>());
  EXPECT_FALSE(Shown(settings().currentPanel));
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  // The setting was left off above, so going back must respect it.
  EXPECT_FALSE(player.IsMenuMusicPlaying()) << "the main menu does not start it again";
}

TEST_F(SettingsScreenTest, ANameChangeKeepsToTheNameRuleAndIsSavedAtOnce) {
  Boot([](Profile& p) { p.playerName = "Ann"; });
  OpenSettings();
  Tap(menu_ui::ButtonOf(settings().changeNameButton.get()));
  NameChangeManager& names = NameChangeManager::Instance();
  ASSERT_TRUE(Shown(names.currentPanel));
  host::InputField& field = *names.inputField;
  // The field opens holding the current name, ready to be edited.
  EXPECT_EQ(field.text(), "Ann");
  EXPECT_TRUE(field.isFocused());
  EXPECT_TRUE(Shown(names.changeButton));

  // One Backspace for each letter of "Ann". The button's visibility is checked a frame later.
  for (int i = 0; i < 3; ++i) field.Backspace();
  host.Frames(1);
  EXPECT_FALSE(Shown(names.changeButton)) << "hidden while the name is empty";
  // The rule applies to each piece as it is typed: "Jack-" leaves "Jack", and " Matt" makes
  // "JackMatt", 8 characters. The last piece loses only its angle brackets, giving "b_0123456789",
  // of which 7 characters still fit: 8 + 7 = 15.
  field.TypeText("Jack-");
  field.TypeText(" Matt");
  field.TypeText("<b>_0123456789");
  host.Frames(1);
  EXPECT_EQ(field.text(), "JackMattb_01234") << "spaces, hyphens and markup gone, cut at 15";
  ASSERT_TRUE(Shown(names.changeButton));
  Tap(menu_ui::ButtonOf(names.changeButton.get()));
  // Profile, file and screen are checked in turn: the confirmed name is stored, saved, and the
  // player lands back on the settings.
  EXPECT_EQ(profile().playerName, "JackMattb_01234");
  EXPECT_EQ(Saved().playerName, "JackMattb_01234");
  EXPECT_FALSE(Shown(names.currentPanel));
  EXPECT_TRUE(Shown(settings().currentPanel));

  // Back on the settings greets the player by the new name.
  Tap(settings().backButton->GetComponent<host::Button>());
  EXPECT_EQ(Plain(MainMenuManager::Instance().nameText), "Hi, JackMattb_01234!");
}

TEST_F(SettingsScreenTest, RestoreWithoutACodeAsksForOne) {
  Boot();
  OpenSettings();
  Tap(menu_ui::ButtonOf(settings().restoreProfileButton.get()));
  RestoreProfileManager& restore = RestoreProfileManager::Instance();
  ASSERT_TRUE(Shown(restore.currentPanel));
  EXPECT_TRUE(restore.secretCodeInputField->isFocused());
  // Nothing was typed, so the popup must come from the screen's own check of the field.
  Tap(restore.restoreProfileButton);
  ASSERT_TRUE(info().IsShown());
  EXPECT_EQ(Plain(info().titleText), "Error");
  EXPECT_EQ(Plain(info().contentText), "Please, input secret code");
  // The restore screen stays open beneath the popup, so the player can enter a code after closing
  // it.
  EXPECT_TRUE(Shown(restore.currentPanel));
}

TEST_F(SettingsScreenTest, TheBackKeyStepsBackOneScreenAtATimeButNotThroughAPopup) {
  Boot();
  // The key is only registered by the press; the screens react to it during the frame that
  // follows.
  auto backKey = [this] {
    host.input().PressBackKey();
    host.Frames(1);
  };
  OpenSettings();
  Tap(menu_ui::ButtonOf(settings().restoreProfileButton.get()));
  RestoreProfileManager& restore = RestoreProfileManager::Instance();
  // An empty code is the quickest way to get a popup over this screen.
  Tap(restore.restoreProfileButton);
  ASSERT_TRUE(info().IsShown());
  backKey();
  EXPECT_TRUE(Shown(restore.currentPanel)) << "the popup is answered first";
  // With the popup answered, the same key works on the restore screen again.
  Tap(info().yesButton);
  backKey();
  EXPECT_FALSE(Shown(restore.currentPanel));
  ASSERT_TRUE(Shown(settings().currentPanel));
  backKey();
  EXPECT_TRUE(Shown(MainMenuManager::Instance().currentPanel));
  // The main menu becomes visible during this very press. If it also handled the key, the quit
  // question would open in the same step.
  EXPECT_FALSE(Shown(PopupPanelManager::Instance().currentPanel)) << "one screen per press, no quit question";

  // Over the main menu the story panel takes the key, not the quit question.
  Tap(MainMenuManager::Instance().logoButton);
  ASSERT_TRUE(StoryPanelManager::Instance().IsOpen());
  backKey();
  EXPECT_FALSE(StoryPanelManager::Instance().IsOpen());
  EXPECT_FALSE(Shown(PopupPanelManager::Instance().currentPanel));
}

}  // namespace
}  // namespace vexa::testing
