/*
 * Assembles the profile, settings, name change, backup, restore, story and credits screens and
 * hands their live parts to the manager components through fields. ScreenFrame makes the common
 * hidden panel with title and Back button and fills the manager's currentPanel and backButton; the
 * Build functions add the rest. BuildTable prepares a scrolling table with hidden templates, while
 * TextScroll wraps a long text with WrapWords and works out its height. In BuildSettingsScreens
 * the settings panel has to come first, because the three screens after it keep it as the panel to
 * go back to.
 */
#include "scenes/menu_profile_screens.h"

#include <memory>
#include <sstream>
#include <string>

#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/button.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/resources.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/input_field.h"
#include "host/rect_mask.h"
#include "host/rect_transform.h"
#include "host/scroll_rect.h"
#include "host/text.h"
#include "host/toggle.h"
#include "fx/toggle_controller.h"
#include "menu/credits_rolling_menu_manager.h"
#include "menu/leaderboard_cell.h"
#include "menu/name_change_manager.h"
#include "menu/profile_general_stats_manager.h"
#include "menu/profile_leaderboards_manager.h"
#include "menu/profile_menu_manager.h"
#include "menu/restore_profile_manager.h"
#include "menu/save_profile_manager.h"
#include "menu/settings_menu_manager.h"
#include "menu/story_panel_manager.h"
#include "menu/story_scroll_view.h"
#include "menu/text_button.h"
#include "menu/toggle_button.h"
#include "menu/toggle_button_group.h"
#include "scenes/menu_palette.h"
#include "scenes/widget_builder.h"

namespace vexa::scenes {
namespace {

using host::Color;
using host::RectTransform;
using host::Vec2;
using widgets::Fill;
using widgets::Label;
using widgets::Node;
using widgets::Picture;
using widgets::Place;
using A = host::Text::Alignment;

// Beside the menus' shared palette (scenes/menu_palette.h), the tables' own colours.
constexpr Color kRowTint{0.45f, 0.55f, 0.72f, 1.0f};  // shown at the row's own quarter alpha
constexpr Color kLine{0.3f, 0.36f, 0.48f, 1.0f};

// The anchors coincide, so w and h are absolute, and x, y lead from the anchor to the pivot.
// Negative y is downwards: with ay and the pivot's y both 1, y = -156 starts the piece 156 below
// the parent's top.
Place At(float ax, float ay, float x, float y, float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
  return {{ax, ay}, {ax, ay}, pivot, {x, y}, {w, h}};
}
// The width is relative to the parent's: TopStrip(22, 70, 110) on a panel 720 wide starts 22 below
// the top and is 720 - 220 = 500 wide.
Place TopStrip(float top, float height, float sideMargin = 0) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * sideMargin, height}};
}

RectTransform& Panel(const std::string& name, RectTransform* parent, const Place& place, Color color,
                     const std::string& sprite = {}) {
  RectTransform& rt = Node(name, parent, place);
  Picture(rt, color, sprite, true);
  return rt;
}

host::Button& CaptionButton(const std::string& name, RectTransform* parent, const Place& place,
                            const std::string& caption, const std::string& sprite, Color color, int fontSize) {
  RectTransform& rt = Panel(name, parent, place, color, sprite);
  auto& button = rt.gameObject().AddComponent<host::Button>();
  button.SetTargetGraphic(rt.gameObject().GetComponent<host::Image>());
  Label(name + "Caption", &rt, Fill(8, 4, 8, 4), caption, fontSize);
  rt.gameObject().AddComponent<TextButton>();
  return button;
}

// The button is made with the off picture and colour, the same pair the ToggleButton gets as its
// off look; change both together, or the tab's look shifts the first time it is switched off.
host::Button& TabButton(const std::string& name, RectTransform* parent, const Place& place, const std::string& caption) {
  host::Button& button = CaptionButton(name, parent, place, caption, "Menu/Tabs/Main-off", kPanel, 28);
  auto& toggle = button.gameObject().AddComponent<ToggleButton>();
  toggle.onImage = "Menu/Tabs/Main-on";
  toggle.offImage = "Menu/Tabs/Main-off";
  toggle.onColor = kTabOn;
  toggle.offColor = kPanel;
  return button;
}

// The screen's frame: a title, and a Back button in the upper left corner.
RectTransform& ScreenFrame(const std::string& name, RectTransform& canvas, const std::string& title,
                           host::Ref<host::GameObject>& root, host::Ref<host::GameObject>& back) {
  RectTransform& panel = Panel(name, &canvas, Fill(), kBackground);
  root = panel.gameObject();
  // Hidden from the start, so no frame draws it over the screen the player is to see first.
  panel.gameObject().SetActive(false);
  // The side margins of 110 keep the title clear of the Back button, which reaches 16 + 90 = 106
  // from the left edge; the right margin is the same so that the title stays centred.
  Label("Title", &panel, TopStrip(22, 70, 110), title, 40, A::MiddleCenter, kAccent);
  back = CaptionButton("BackButton", &panel, At(0, 1, 16, -18, 90, 70, {0, 1}), "<", "Menu/Buttons/Back", kPanel, 36)
             .gameObject();
  return panel;
}

// Column places of a row, shared by the rows and the column titles above them.
constexpr float kNameX = 14, kNameW = 286;
// Each column starts where the one before it ends: 14 + 286 = 300, 300 + 120 = 420, 420 + 150 =
// 570. The last ends at 570 + 116 = 686, which leaves 14 in a table 700 wide, so widening one
// column means moving those after it.
constexpr float kValueX = 300, kValueW = 120;
constexpr float kWorldX = 420, kWorldW = 150;
constexpr float kBestX = 570, kBestW = 116;
constexpr float kRowHeight = 58;

// A scrolling table filling `area`, with its row, heading and closing-row templates (hidden).
void BuildTable(RectTransform& area, ProfileStatsTable& table, bool withFooter) {
  RectTransform& viewport = Node("Viewport", &area, Fill());
  // Clear, but it takes the touches that scroll the table.
  Picture(viewport, Color{0, 0, 0, 0}, {}, true);
  viewport.gameObject().AddComponent<host::RectMask>();
  // Starts with no height because the number of rows is not known here; whoever adds the rows has
  // to size it too, or there is nothing to scroll.
  RectTransform& content = Node("Content", &viewport, TopStrip(0, 0));
  auto& scroll = viewport.gameObject().AddComponent<host::ScrollRect>();
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  table.scrollViewContent = content;

  // Templates live beside the viewport, inactive: copies of them are the rows.
  RectTransform& rowRt = Node("CellTemplate", &area, TopStrip(0, kRowHeight));
  Picture(rowRt, kRowTint);
  auto& row = rowRt.gameObject().AddComponent<LeaderboardCell>();
  row.statsNameText = Label("Name", &rowRt, At(0, 0.5f, kNameX, 0, kNameW, kRowHeight, {0, 0.5f}), "", 21, A::MiddleLeft);
  row.valueNameText = Label("Value", &rowRt, At(0, 0.5f, kValueX, 0, kValueW, kRowHeight, {0, 0.5f}), "", 22,
                            A::MiddleCenter);
  row.worldPosText = Label("World", &rowRt, At(0, 0.5f, kWorldX, 0, kWorldW, kRowHeight, {0, 0.5f}), "", 20,
                           A::MiddleCenter, kSoftText);
  row.bestResultText = Label("Best", &rowRt, At(0, 0.5f, kBestX, 0, kBestW, kRowHeight, {0, 0.5f}), "", 22,
                             A::MiddleRight);
  // The template holds both lines: a thin one inset by 3% at each side, 21 units in a row 700
  // wide, and a thicker accent one across the full width. They overlap at the lower edge, and
  // which of them shows is left to the cell.
  row.normalLine = Picture(Node("NormalLine", &rowRt, {{0.03f, 0}, {0.97f, 0}, {0.5f, 0}, {0, 0}, {0, 2}}), kLine);
  row.lastLine = Picture(Node("LastLine", &rowRt, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 4}}), kAccent);
  table.leaderboardsCellTemplate = row;
  rowRt.gameObject().SetActive(false);

  RectTransform& headRt = Node("HeaderCellTemplate", &area, TopStrip(0, 64));
  auto& head = headRt.gameObject().AddComponent<LeaderboardHeaderCell>();
  head.headerText = Label("Heading", &headRt, Fill(14, 0, 14, 10), "", 28, A::LowerLeft, kAccent);
  table.leaderboardsHeaderCellTemplate = head;
  headRt.gameObject().SetActive(false);

  // Without the footer, as for the general stats, leaderboardsFooterCellTemplate is not assigned
  // here; code that copies it must check first.
  if (withFooter) {
    RectTransform& footRt = Node("FooterCellTemplate", &area, TopStrip(0, 40));
    Picture(Node("Line", &footRt, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 4}}), kAccent);
    table.leaderboardsFooterCellTemplate = footRt.gameObject();
    footRt.gameObject().SetActive(false);
  }
}


// A switch: a track holding "ON" and "OFF" under a knob that slides over the caption not meant, and
// the switch's name beside it; its look follows the toggle.
host::Toggle& Switch(const std::string& name, RectTransform* parent, float y, const std::string& caption) {
  RectTransform& row = Node(name, parent, At(0.5f, 1, 0, y, 560, 90, {0.5f, 1}));
  Label(name + "Caption", &row, At(0, 0.5f, 0, 0, 300, 80, {0, 0.5f}), caption, 32, A::MiddleLeft);
  RectTransform& track = Node(name + "Track", &row, At(1, 0.5f, 0, 0, 220, 72, {1, 0.5f}));
  host::Image& trackImage = Picture(track, Color::white(), {}, true);
  host::Text& on = Label(name + "On", &track, At(0, 0.5f, 14, 0, 92, 60, {0, 0.5f}), "ON", 28);
  host::Text& off = Label(name + "Off", &track, At(1, 0.5f, -14, 0, 92, 60, {1, 0.5f}), "OFF", 28);
  // Placed at the left end, 6 from the edges: 60 + 2 * 6 fills the track's height of 72. It is
  // built after the two captions so that it draws over them.
  RectTransform& knob = Node(name + "Knob", &track, At(0, 1, 6, -6, 60, 60, {0, 1}));
  Picture(knob, kPanel);
  host::Text& check = Label(name + "Check", &knob, Fill(), "\u2713", 40, A::MiddleCenter, kAccent);
  auto& toggle = track.gameObject().AddComponent<host::Toggle>();
  toggle.SetGraphic(&check);
  toggle.SetTargetGraphic(&trackImage);
  toggle.SetIsOnWithoutNotify(true);
  auto& look = track.gameObject().AddComponent<ToggleController>();
  // checkMark receives the knob, not the tick: the tick is the knob's child and travels with it,
  // while the Toggle itself shows and hides the tick as its graphic.
  look.checkMark = knob.gameObject();
  look.background = trackImage.gameObject();
  look.textOn = on.gameObject();
  look.textOff = off.gameObject();
  look.backgroundOn = "UI/Toggle/TrackOn";
  look.backgroundOff = "UI/Toggle/TrackOff";
  look.backgroundOnColor = kAccent;
  look.backgroundOffColor = kSoftText;
  return toggle;
}

// A text field with a hint shown while it is empty.
host::InputField& Field(const std::string& name, RectTransform* parent, const Place& place, const std::string& hint,
                        int fontSize) {
  RectTransform& field = Panel(name, parent, place, kTile, "Menu/NameInput/Field");
  auto& input = field.gameObject().AddComponent<host::InputField>();
  host::Text& text = Label("Text", &field, Fill(20, 0, 20, 0), "", fontSize, A::MiddleLeft);
  // Typed text is shown as typed: a "<" is a character, never markup.
  text.SetSupportRichText(false);
  input.SetTextComponent(&text);
  // The placeholder starts a caret's width in, clear of the caret on the empty field.
  input.SetPlaceholder(&Label("Placeholder", &field, Fill(36, 0, 20, 0), hint, fontSize, A::MiddleLeft, kSoftText));
  return input;
}

// A button on an object of its own (the screens find the button under it).
host::Ref<host::GameObject> ButtonObject(const std::string& name, RectTransform* parent, const Place& place,
                                         const std::string& caption, Color color, int fontSize) {
  // Returns the holder, which has no Button of its own, so a lookup has to go to its child. Hiding
  // the holder hides the button with it.
  RectTransform& holder = Node(name, parent, place);
  CaptionButton("Button", &holder, Fill(), caption, "Menu/Buttons/Primary", color, fontSize);
  return holder.gameObject();
}


// A shipped text document, or a line saying it is missing (the screen still opens).
std::string ShippedText(const std::string& resourcePath) {
  // A missing document does not stop the caller: it gets a line such as "(Story/Story is missing)"
  // to show in place of the text, while the log names the path.
  if (auto text = host::Engine::Current().resources().Text(resourcePath)) return *text;
  host::LogError("text missing: " + resourcePath);
  return "(" + resourcePath + " is missing)";
}

// A page of text in a scroll view filling `area`: the text pre-wrapped so the content's height is
// known here, where no font can be measured. Answers the viewport; the content is its child.
RectTransform& TextScroll(RectTransform& area, const std::string& text, int fontSize, std::size_t lineChars,
                          A alignment, RectTransform*& contentOut) {
  RectTransform& viewport = Node("Viewport", &area, Fill());
  Picture(viewport, Color{0, 0, 0, 0}, {}, true);  // clear, but it takes the touches
  viewport.gameObject().AddComponent<host::RectMask>();
  // lineChars must be low enough for each line to fit the width. If the label had to break a line
  // again, that break would not be counted below and the end of the text would fall outside the
  // content.
  const std::string wrapped = WrapWords(text, lineChars);
  // Starts at 1 since line breaks stand between lines: two breaks mean three lines.
  int lines = 1;
  for (char c : wrapped) lines += c == '\n' ? 1 : 0;
  // The window's line height is about 1.17 font sizes; the margin keeps the last line inside.
  const float height = static_cast<float>(lines) * static_cast<float>(fontSize) * 1.25f + 40.0f;
  // The 40 added to the height is the label's margin of 20 above and below. Ten lines at size 40
  // come to 10 * 40 * 1.25 + 40 = 540.
  RectTransform& content = Node("Content", &viewport, TopStrip(0, height));
  host::Text& words = Label("Text", &content, Fill(10, 20, 10, 20), wrapped, fontSize, alignment);
  words.SetSupportRichText(false);
  auto& scroll = viewport.gameObject().AddComponent<host::ScrollRect>();
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  contentOut = &content;
  return viewport;
}

// The story panel's entrance: waits in "idle" until "StartAnimation" fires.
std::shared_ptr<host::AnimatorController> StoryPanelController() {
  auto c = std::make_shared<host::AnimatorController>("StoryPanel");
  c->AddTrigger("StartAnimation");
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("idle", 1.0f, true);
  base.AddState("opening", 0.4f);
  base.AddState("open", 1.0f, true);
  base.AddTransition("idle", "opening").When("StartAnimation");
  // Lets the entrance play again on a panel that is already open; no transition leads back to
  // "idle".
  base.AddTransition("open", "opening").When("StartAnimation");
  base.AddTransition("opening", "open").ExitTime(1.0f);
  return c;
}

}  // namespace

void BuildProfileScreen(RectTransform& canvas, ProfileMenuManager& profileMenu, host::GameObject& mainMenuPanel) {
  RectTransform& panel = ScreenFrame("ProfilePanel", canvas, "Profile", profileMenu.currentPanel, profileMenu.backButton);
  profileMenu.prevoiusPanel = mainMenuPanel;
  profileMenu.playerNameText = Label("PlayerName", &panel, TopStrip(96, 50, 20), "", 30);

  auto& tabs = panel.gameObject().AddComponent<ToggleButtonGroup>();
  profileMenu.leaderboardsToggleButton = TabButton("LeaderboardsTab", &panel, At(0.5f, 1, -175, -156, 340, 66, {0.5f, 1}),
                                                   "Leaderboards");
  profileMenu.generalStatsToggleButton = TabButton("GeneralStatsTab", &panel, At(0.5f, 1, 175, -156, 340, 66, {0.5f, 1}),
                                                   "General Stats");
  // Must follow both TabButton calls, since the list is filled from the two fields they set.
  tabs.buttons = {profileMenu.leaderboardsToggleButton, profileMenu.generalStatsToggleButton};

  // Leaderboards: the column titles over the table.
  RectTransform& boards = Node("LeaderboardsPanel", &panel, Fill(10, 20, 10, 236));
  RectTransform& columns = Panel("Columns", &boards, TopStrip(0, 44), kTile);
  Label("StatColumn", &columns, At(0, 0.5f, kNameX, 0, kNameW, 44, {0, 0.5f}), "Statistic", 20, A::MiddleLeft, kSoftText);
  Label("ValueColumn", &columns, At(0, 0.5f, kValueX, 0, kValueW, 44, {0, 0.5f}), "Value", 20, A::MiddleCenter, kSoftText);
  Label("WorldColumn", &columns, At(0, 0.5f, kWorldX, 0, kWorldW, 44, {0, 0.5f}), "World Place", 20, A::MiddleCenter,
        kSoftText);
  Label("BestColumn", &columns, At(0, 0.5f, kBestX, 0, kBestW, 44, {0, 0.5f}), "Best", 20, A::MiddleRight, kSoftText);
  RectTransform& boardsArea = Node("Table", &boards, Fill(0, 0, 0, 48));
  BuildTable(boardsArea, boards.gameObject().AddComponent<ProfileLeaderboardsManager>(), true);
  profileMenu.LeaderboardsPanel = boards.gameObject();

  RectTransform& general = Node("GeneralStatsPanel", &panel, Fill(10, 20, 10, 236));
  RectTransform& generalArea = Node("Table", &general, Fill());
  BuildTable(generalArea, general.gameObject().AddComponent<ProfileGeneralStatsManager>(), false);
  profileMenu.generalStatsPanel = general.gameObject();
  // Both tables are built at once and overlap; hiding this one makes the leaderboards the page
  // seen first.
  general.gameObject().SetActive(false);
}

void BuildSettingsScreens(RectTransform& canvas, SettingsMenuManager& settings, NameChangeManager& nameChange,
                          SaveProfileManager& backup, RestoreProfileManager& restore, host::GameObject& mainMenuPanel) {
  {
    // ScreenFrame sets settings.currentPanel here. The three blocks below copy it into their
    // prevoiusPanel, so this block must stay first.
    RectTransform& panel = ScreenFrame("SettingsPanel", canvas, "Settings", settings.currentPanel, settings.backButton);
    settings.prevoiusPanel = mainMenuPanel;
    Label("SoundTitle", &panel, TopStrip(150, 50, 80), "Sound", 28, A::MiddleLeft, kSoftText);
    settings.musicToggle = Switch("MusicToggle", &panel, -210, "Music");
    settings.sfxToggle = Switch("SfxToggle", &panel, -310, "Sound effects");
    Label("ProfileTitle", &panel, TopStrip(450, 50, 80), "Profile", 28, A::MiddleLeft, kSoftText);
    // Placed by its centre, unlike the switches above, which hang from their upper edge: y = -560
    // with a height of 100 covers 510 to 610. The next two follow 120 lower each, which leaves 20
    // between buttons.
    settings.changeNameButton = ButtonObject("ChangeNameButton", &panel, At(0.5f, 1, 0, -560, 560, 100), "Change Name",
                                             kActionTile, 34);
    settings.saveProfileButton = ButtonObject("SaveProfileButton", &panel, At(0.5f, 1, 0, -680, 560, 100),
                                              "Back Up Profile", kActionTile, 34);
    settings.restoreProfileButton = ButtonObject("RestoreProfileButton", &panel, At(0.5f, 1, 0, -800, 560, 100),
                                                 "Restore Profile", kActionTile, 34);
    Label("BackupHint", &panel, At(0.5f, 1, 0, -910, 600, 100),
          "A backup gives you a secret code. Enter it on another device to move your profile there.", 22,
          A::MiddleCenter, kSoftText);
  }
  {
    RectTransform& panel =
        ScreenFrame("NameChangePanel", canvas, "Change Name", nameChange.currentPanel, nameChange.backButton);
    nameChange.prevoiusPanel = settings.currentPanel;
    Label("Hint", &panel, At(0.5f, 0.5f, 0, 190, 640, 50), "Letters, digits and _ only, up to 15", 24, A::MiddleCenter,
          kSoftText);
    nameChange.inputField = Field("NameField", &panel, At(0.5f, 0.5f, 0, 60, 560, 100), "Name", 40);
    nameChange.changeButton = ButtonObject("ChangeButton", &panel, At(0.5f, 0.5f, 0, -110, 380, 110), "Change", kAccent, 44);
  }
  {
    RectTransform& panel = ScreenFrame("SaveProfilePanel", canvas, "Profile Backup", backup.currentPanel, backup.backButton);
    backup.prevoiusPanel = settings.currentPanel;
    Label("Lead", &panel, At(0.5f, 0.5f, 0, 200, 640, 60), "Your secret code", 32, A::MiddleCenter, kSoftText);
    RectTransform& box = Panel("CodeBox", &panel, At(0.5f, 0.5f, 0, 90, 640, 130), kTile);
    backup.secreteCodeText = Label("SecretCode", &box, Fill(10, 0, 10, 0), "", 46, A::MiddleCenter, kAccent);
    // The player copies the code by hand, so it must show literally; with rich text on, characters
    // that look like markup could vanish.
    backup.secreteCodeText->SetSupportRichText(false);
    Label("Hint", &panel, At(0.5f, 0.5f, 0, -80, 620, 170),
          "Write it down and keep it to yourself: whoever has it can restore this profile. On another device, "
          "open Settings, Restore Profile and enter it.",
          24, A::MiddleCenter, kSoftText);
  }
  {
    RectTransform& panel =
        ScreenFrame("RestoreProfilePanel", canvas, "Restore Profile", restore.currentPanel, restore.backButton);
    restore.prevoiusPanel = settings.currentPanel;
    Label("Hint", &panel, At(0.5f, 0.5f, 0, 200, 620, 110),
          "Enter the secret code of a backup. The profile it holds replaces the one on this device.", 24,
          A::MiddleCenter, kSoftText);
    restore.secretCodeInputField = Field("CodeField", &panel, At(0.5f, 0.5f, 0, 60, 600, 100), "XXXXX-XXXXX-XXXXX", 36);
    // Takes the Button itself, while the field of the same name in SettingsMenuManager gets the
    // holder object made by ButtonObject.
    restore.restoreProfileButton =
        CaptionButton("RestoreButton", &panel, At(0.5f, 0.5f, 0, -110, 380, 110), "Restore", "Menu/Buttons/Primary",
                      kAccent, 44);
  }
}

// Breaks greedily: a word stays on the current line if it fits with a space before it, else it
// starts a new one. With width 7, "the old barrier" becomes "the old" (3 + 1 + 3 = 7, which just
// fits) and "barrier". Sizes are in bytes, so a UTF-8 letter outside ASCII counts as two or more
// and its line breaks earlier.
std::string WrapWords(const std::string& text, std::size_t width) {
  std::string out;
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool firstParagraph = true;
  while (std::getline(paragraphs, paragraph)) {
    // The break goes before each paragraph but the first, so blank lines inside the text survive,
    // while a single line break at its very end adds no empty line.
    if (!firstParagraph) out += '\n';
    firstParagraph = false;
    std::istringstream words(paragraph);
    std::string word;
    std::size_t lineLength = 0;
    // Reading with >> drops indentation and folds runs of spaces, tabs and carriage returns into
    // one gap.
    while (words >> word) {
      // The + 1 is the space. Testing for a non-empty line first lets a word longer than width
      // stand whole on a line of its own, too long but never split, with no empty line put before
      // it.
      if (lineLength > 0 && lineLength + 1 + word.size() > width) {
        out += '\n';
        lineLength = 0;
      } else if (lineLength > 0) {
        out += ' ';
        ++lineLength;
      }
      out += word;
      lineLength += word.size();
    }
  }
  return out;
}

void BuildStoryPanel(RectTransform& canvas, StoryPanelManager& story) {
  RectTransform& panel = Panel("StoryPanel", &canvas, Fill(), Color{0.0f, 0.0f, 0.0f, 0.75f});
  panel.gameObject().SetActive(false);  // hidden from the start: showing it starts the narration
  story.panel = panel.gameObject();
  auto& animator = panel.gameObject().AddComponent<host::Animator>();
  animator.SetUpdateMode(host::AnimatorUpdateMode::UnscaledTime);
  animator.SetController(StoryPanelController());
  RectTransform& card = Panel("Card", &panel, Fill(30, 60, 30, 60), kPanel, "Menu/Popups/Box");
  Label("Title", &card, TopStrip(24, 70, 100), "The Story", 42, A::MiddleCenter, kAccent);
  story.closeButton = CaptionButton("CloseButton", &card, At(1, 1, -16, -18, 80, 70, {1, 1}), "X", "Menu/Buttons/Close",
                                    kTile, 34);
  // The barrier at night above a narrow window of text, which therefore travels as the voice goes.
  RectTransform& scene = Panel("Scene", &card, TopStrip(110, 290, 20), kTile, "Menu/Story/Barrier");
  Label("Caption", &scene, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-20, 40}}, "Jack and Matt, behind the barrier", 24,
        A::MiddleCenter, kSoftText);
  // The scene above ends at 110 + 290 = 400 and the hint below reaches 40 + 80 = 120, so the
  // margins of 420 and 150 clear both. On a screen 1280 high the card has 1160, which leaves a
  // window of 590, just under twelve lines of 50.
  RectTransform& area = Node("TextArea", &card, Fill(20, 150, 20, 420));
  RectTransform* content = nullptr;
  // The 26 characters share the 600 units left by the margins, 720 less 60, 40 and 20, which gives
  // each about 23 at size 40.
  RectTransform& viewport = TextScroll(area, ShippedText("Story/Story"), 40, 26, A::UpperCenter, content);
  Label("Hint", &card, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-60, 80}}, "Touch the text to read at your own pace", 24,
        A::MiddleCenter, kSoftText);
  // Sits on the same object as the ScrollRect and gets the same viewport and content, so both work
  // on one scrolled text; a change to the node tree must keep them in step.
  auto& scroll = viewport.gameObject().AddComponent<StoryScrollView>();
  scroll.viewport = viewport;
  scroll.content = *content;
}

void BuildCreditsScreen(RectTransform& canvas, CreditsRollingMenuManager& credits, host::GameObject& mainMenuPanel) {
  RectTransform& panel = ScreenFrame("CreditsPanel", canvas, "Credits", credits.currentPanel, credits.backButton);
  credits.prevoiusPanel = mainMenuPanel;
  RectTransform& area = Node("TextArea", &panel, Fill(20, 30, 20, 110));
  RectTransform* content = nullptr;
  // Smaller type takes longer lines: 720 - 40 - 20 = 660 units for 44 characters is 15 each at
  // size 24. Change the size and the character count together.
  RectTransform& viewport = TextScroll(area, ShippedText("Story/Credits"), 24, 44, A::UpperCenter, content);
  auto& roll = viewport.gameObject().AddComponent<CreditsRoll>();
  roll.viewport = viewport;
  roll.content = *content;
}

}  // namespace vexa::scenes
