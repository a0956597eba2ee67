/*
 * Assembles the menu scene in code: manager objects first, then a canvas of panels, buttons and
 * labels whose references are written into the managers' public fields. BuildMenuScene drives it
 * all. It sizes the upgrade grids from the loaded catalogue, creates the managers, and passes them
 * to the Build functions here and in the sibling screen files. The small helpers at the top
 * (places, panels, buttons, tabs, animator controllers) supply the parts. Order matters, because
 * later screens take panels that earlier ones stored in a manager, such as the main menu's
 * currentPanel. Screens are hidden once they are built, and the activity overlay comes last and
 * hides itself.
 */
#include "scenes/menu_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/game_data.h"
#include "config/upgrade_type_key.h"
#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/button.h"
#include "host/canvas.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/input_field.h"
#include "host/rect_transform.h"
#include "host/slider.h"
#include "host/text.h"
#include "menu/activity_panel_manager.h"
#include "menu/attention_controller.h"
#include "menu/battle_gear_panel_manager.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_manager.h"
#include "menu/credits_rolling_menu_manager.h"
#include "menu/header_panel_manager.h"
#include "menu/idle_state_machine.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_fx_queue.h"
#include "menu/menu_sounds.h"
#include "menu/name_change_manager.h"
#include "menu/name_input_manager.h"
#include "menu/no_courage_pop_up_manager.h"
#include "menu/perks_panel_manager.h"
#include "menu/popup_panel_manager.h"
#include "menu/pre_game_update_manager.h"
#include "menu/prize_popup_manager.h"
#include "menu/profile_menu_manager.h"
#include "menu/refill_usage_popup_manager.h"
#include "menu/restore_profile_manager.h"
#include "menu/save_profile_manager.h"
#include "menu/settings_menu_manager.h"
#include "menu/story_panel_manager.h"
#include "menu/text_button.h"
#include "menu/toggle_button.h"
#include "menu/toggle_button_group.h"
#include "menu/upgrade_not_possible_popup_manager.h"
#include "menu/upgrade_panel.h"
#include "menu/upgrade_panel_manager.h"
#include "menu/upgrade_resource_panel.h"
#include "menu/upgrade_text_panel.h"
#include "menu/upgrade_type_panel.h"
#include "menu/upgrade_types_manager.h"
#include "menu/video_ads_manager.h"
#include "menu/visuals_and_color_manager.h"
#include "scenes/menu_bonus_screens.h"
#include "scenes/menu_equipment_screens.h"
#include "scenes/menu_profile_screens.h"
#include "scenes/menu_palette.h"
#include "scenes/widget_builder.h"
#include "profile/counter_manager.h"

namespace vexa::scenes {
namespace {

using host::Color;
using host::GameObject;
using host::RectTransform;
using host::Vec2;

// The menu's colours are the shared palette (scenes/menu_palette.h); the marker is this screen's own.
constexpr Color kMarker{1.0f, 0.25f, 0.2f, 1.0f};

using widgets::Fill;
using widgets::Label;
using widgets::Node;
using widgets::Picture;
using widgets::Place;

// Fixed size at a point of the parent given as fractions (0, 0 lower left).
Place At(float ax, float ay, float x, float y, float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
  // Both anchors are the same point, so the last pair is the real size and does not follow the
  // parent. The pivot decides which point of the box lands on (x, y): At(1, 1, -16, -10, 160, 74,
  // {1, 1}) puts the box's upper right corner 16 left of and 10 below the parent's.
  return {{ax, ay}, {ax, ay}, pivot, {x, y}, {w, h}};
}
// A strip along the top of the parent, `height` tall, `top` below its upper edge.
Place TopStrip(float top, float height, float sideMargin = 0) {
  // The anchors span the parent's width, so the width given here is a difference from it, while
  // the height is absolute. TopStrip(172, 64, 10) covers 172 to 236 below the upper edge and is 20
  // narrower than the parent, 10 on each side.
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * sideMargin, height}};
}

// A node with a picture on the same object, which is what lets MakeButton and BuildTypeTile fetch
// the Image from it afterwards. In this file only this helper passes true as Picture's last
// argument; icons, markers and scenery pieces leave it at its default.
RectTransform& Panel(const std::string& name, RectTransform* parent, const Place& place, Color color,
                     const std::string& sprite = {}) {
  RectTransform& rt = Node(name, parent, place);
  Picture(rt, color, sprite, true);
  return rt;
}

// Returns the Image rather than the node, so a caller can store it straight into a tile's icon
// field.
host::Image& Icon(const std::string& name, RectTransform* parent, const Place& place, const std::string& sprite) {
  return Picture(Node(name, parent, place), Color::white(), sprite);
}

// A blinking marker in the corner of a control; hidden until the screen asks for it.
void AddAttention(RectTransform& control) {
  // The child takes its name from AttentionController::kImageName and is made before the
  // controller is added, so it already exists when the component arrives. Its centre lies 6 inside
  // the upper right corner and it is 26 wide, so it sticks out 7 past both edges.
  RectTransform& marker = Node(AttentionController::kImageName, &control, At(1, 1, -6, -6, 26, 26));
  Picture(marker, kMarker, "Menu/Icons/Attention");
  marker.gameObject().SetActive(false);
  control.gameObject().AddComponent<AttentionController>();
}

// Background picture, Button and optional caption on one object. The background is also the
// button's target graphic, so it must be there before the Button is wired. The caption is a child
// named after the button with "Caption" added.
host::Button& MakeButton(const std::string& name, RectTransform* parent, const Place& place, const std::string& caption,
                         const std::string& sprite, Color color = kTile, int fontSize = 30) {
  RectTransform& rt = Panel(name, parent, place, color, sprite);
  auto& button = rt.gameObject().AddComponent<host::Button>();
  button.SetTargetGraphic(rt.gameObject().GetComponent<host::Image>());
  // TextButton goes on only together with a caption, and after it, so the label is already a child
  // by then. A button with an empty caption gets neither.
  if (!caption.empty()) {
    Label(name + "Caption", &rt, Fill(8, 4, 8, 4), caption, fontSize);
    rt.gameObject().AddComponent<TextButton>();
  }
  return button;
}

// `sprite` is a stem, not a full picture name: "Menu/Tabs/Main" becomes "Menu/Tabs/Main-off" and
// "Menu/Tabs/Main-on", so both pictures belong to one tab style. The button is built with the off
// picture and off colour, which matches a ToggleButton that has not been switched on.
host::Button& TabButton(const std::string& name, RectTransform* parent, const Place& place, const std::string& caption,
                        const std::string& sprite, int fontSize = 26) {
  host::Button& button = MakeButton(name, parent, place, caption, sprite + "-off", kPanel, fontSize);
  auto& toggle = button.gameObject().AddComponent<ToggleButton>();
  toggle.onImage = sprite + "-on";
  toggle.offImage = sprite + "-off";
  toggle.onColor = kTabOn;
  toggle.offColor = kPanel;
  AddAttention(RectTransform::Of(button.gameObject()));
  return button;
}

// The lock panel's unlock animation: "locked" until "isIdle" is cleared, then a short "unlock"
// that ends in "idle", where IdleStateMachine hides the panel.
std::shared_ptr<host::AnimatorController> LockPanelController() {
  auto c = std::make_shared<host::AnimatorController>("LockPanel");
  // The flag has to start true: the only way out of "locked" is the flag being false, so a false
  // default would play the unlock as soon as the panel appeared.
  c->AddBool(IdleStateMachine::kIdleFlag, true);
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("locked", 1.0f, true);
  base.AddState("unlock", 0.5f);
  base.AddState("idle", 1.0f, true);
  base.AddTransition("locked", "unlock").WhenNot(IdleStateMachine::kIdleFlag);
  // Exit time 1.0 means the end of the state, so "idle" follows once the 0.5 of "unlock" has
  // played. No transition leaves "idle", so clearing or setting the flag afterwards does not bring
  // the lock back by itself.
  base.AddTransition("unlock", "idle").ExitTime(1.0f);
  // The behaviour is tied to the state by name, so this string must stay the same as the one in
  // AddState above.
  base.AddBehaviour<IdleStateMachine>("idle");
  return c;
}

// The pre-game screen's entrance: "closed" until "open" is set.
std::shared_ptr<host::AnimatorController> PreGameController() {
  auto c = std::make_shared<host::AnimatorController>("PreGamePanel");
  c->AddBool(PreGameUpdateManager::kOpenFlag, false);
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("closed", 1.0f, true);
  base.AddState("opening", 0.3f);
  base.AddState("open", 1.0f, true);
  base.AddTransition("closed", "opening").When(PreGameUpdateManager::kOpenFlag);
  // "opening" has only this way out. If the flag is cleared during its 0.3, the entrance still
  // plays to the end, reaches "open", and only then goes to "closed" through the transition below.
  base.AddTransition("opening", "open").ExitTime(1.0f);
  // Closing has no animation state of its own: the screen goes from "open" straight to "closed",
  // ready for the next entrance.
  base.AddTransition("open", "closed").WhenNot(PreGameUpdateManager::kOpenFlag);
  return c;
}

// Takes the controller by shared pointer because one controller may serve many objects, as it does
// for the locks of the parameter tiles. Each object still gets an Animator of its own.
host::Animator& AddAnimator(GameObject& object, std::shared_ptr<host::AnimatorController> controller) {
  auto& animator = object.AddComponent<host::Animator>();
  animator.SetUpdateMode(host::AnimatorUpdateMode::UnscaledTime);  // the menu never pauses
  animator.SetController(std::move(controller));
  return animator;
}

// Creates a fresh object for the component, outside the canvas. The returned reference is to a
// component that its object holds, so callers may ignore it, as several do below.
template <class T>
T& Manager(const std::string& name) {
  return GameObject::Create(name).AddComponent<T>();
}

// Fills the shared colours and the pulse curves in one place. It runs before any screen is built,
// so the values are set by the time the first widget exists.
void BuildPalette() {
  auto& palette = Manager<VisualsAndColorManager>("VisualsAndColorManager");
  palette.normalColorTextButton = Color{1.0f, 1.0f, 1.0f, 1.0f};
  palette.disableColorTextButton = Color{0.45f, 0.48f, 0.55f, 1.0f};
  palette.notAvailableTextColor = Color{0.94f, 0.33f, 0.31f, 1.0f};
  palette.tokensTextColor = Color{1.0f, 0.84f, 0.25f, 1.0f};
  palette.strongTextColor = kAccent;
  palette.kiwiColor = Color{0.55f, 0.85f, 0.25f, 1.0f};
  palette.lightAquamarineColor = Color{0.5f, 0.95f, 0.85f, 1.0f};
  // The curve keys are time and alpha pairs. In all three curves the first and last alpha are
  // equal, so repeating them shows no jump: the lock panel falls from 0.95 to 0.75 at time 1 and
  // is back at 0.95 at time 2. Keep the ends equal when changing a curve.
  palette.triangleAlphaCurve = host::KeyedCurve({{0.0f, 1.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}}, true);
  palette.lockPanelAlphaCurve = host::KeyedCurve({{0.0f, 0.95f}, {1.0f, 0.75f}, {2.0f, 0.95f}}, true);
  palette.internalLockPanelAlphaCurve = host::KeyedCurve({{0.0f, 0.92f}, {0.8f, 0.7f}, {1.6f, 0.92f}}, true);
}

// --- the scenery behind the menus ---

void BuildBackstage(RectTransform& canvas) {
  // The world behind the menus: the road to the barrier at dusk, dimmed so the menus read over it.
  // What the player has built stands in it: the generator on the deck, the guns on the barrier, the
  // live wire along its top, the drones overhead.
  RectTransform& scenery = Panel("Backstage", &canvas, Fill(), Color{0.62f, 0.62f, 0.66f, 1.0f}, "Menu/Backstage/Scene");
  // The controller sits on the scenery itself and gets a reference to each of the seven pieces.
  // All of them are left active here; this function makes no choice about what the player owns.
  auto& controller = scenery.gameObject().AddComponent<BackstageObjectsController>();
  // The name serves twice, as the object's name and as the picture's file under Menu/Backstage, so
  // renaming a piece means renaming its picture. Places are fractions of the scenery, which fills
  // the canvas.
  auto piece = [&scenery](const std::string& name, const Place& place) {
    RectTransform& rt = Node(name, &scenery, place);
    Picture(rt, Color{0.8f, 0.8f, 0.84f, 1.0f}, "Menu/Backstage/" + name);
    return host::Ref<GameObject>(rt.gameObject());
  };
  controller.generatorObject = piece("Generator", At(0, 0.2f, 24, 0, 100, 160, {0, 0.5f}));
  controller.wiresObject = piece("Wires", At(0.5f, 0.3f, 0, 0, 600, 24));
  controller.fenceGun1Object = piece("FenceGun1", At(0.2f, 0.4f, 0, 36, 90, 90));
  controller.fenceGun2Object = piece("FenceGun2", At(0.8f, 0.4f, 0, 36, 90, 90));
  controller.fenceElectricity = piece("FenceElectricity", At(0.5f, 0.335f, 0, 0, 600, 30));
  controller.fenceGunsWiresObject = piece("FenceGunsWires", At(0.5f, 0.365f, 0, 0, 420, 16));
  controller.dronesObject = piece("Drones", At(0.5f, 1, 0, -20, 300, 60, {0.5f, 1}));
}

// --- main menu ---

void BuildMainMenu(RectTransform& canvas, MainMenuManager& menu) {
  // A bare node without a picture of its own, so the scenery stays visible between the buttons.
  RectTransform& panel = Node("MainMenuPanel", &canvas, Fill());
  menu.currentPanel = panel.gameObject();

  // The title stands on the logo, so the window shows the game's name where it has no logo picture.
  menu.logoButton = MakeButton("Logo", &panel, At(0.5f, 1, 0, -220, 520, 220), "VEXA", "Menu/Logo", kPanel, 96);
  menu.nameText = Label("Greeting", &panel, At(0.5f, 1, 0, -400, 640, 70), "", 40);
  menu.storyButton = MakeButton("StoryButton", &panel, At(0.5f, 0.5f, 0, 60, 440, 120), "Story",
                                "Menu/Buttons/Primary", kAccent, 44);
  menu.survButton = MakeButton("SurvivalButton", &panel, At(0.5f, 0.5f, 0, -90, 440, 120), "Survival",
                               "Menu/Buttons/Primary", kAccent, 44);

  // The three buttons share a row 660 wide. Their centres fall at 110, 330 and 550, and each is
  // 200 wide, so they cover 10 to 210, 230 to 430 and 450 to 650, with gaps of 20.
  RectTransform& row = Node("SecondaryButtons", &panel, At(0.5f, 0, 0, 260, 660, 110));
  // Settings and Profile are a plain outer node with the real button as a child named "Button",
  // and the manager keeps the outer object. Credits has no such wrapper, and its field takes the
  // button itself, so the two kinds are not interchangeable.
  RectTransform& settings = Node("SettingsButton", &row, At(0.0f, 0.5f, 110, 0, 200, 100));
  MakeButton("Button", &settings, Fill(), "Settings", "Menu/Buttons/Settings", kPanel, 26);
  menu.settingsButton = settings.gameObject();
  RectTransform& stats = Node("ProfileStatsButton", &row, At(0.5f, 0.5f, 0, 0, 200, 100));
  MakeButton("Button", &stats, Fill(), "Profile", "Menu/Buttons/Profile", kPanel, 26);
  menu.profileStatsButton = stats.gameObject();
  menu.creditsButton = MakeButton("CreditsButton", &row, At(1.0f, 0.5f, -110, 0, 200, 100), "Credits",
                                  "Menu/Buttons/Credits", kPanel, 26);

  // The manager keeps the node, while the text component sits on its child "Text". The label
  // starts empty.
  RectTransform& version = Node("BuildVersion", &panel, At(0.5f, 0, 0, 40, 600, 40));
  Label("Text", &version, Fill(), "", 20, host::Text::Alignment::MiddleCenter, kSoftText);
  menu.buildVersionLabel = version.gameObject();
}

// --- name input (first start) ---

void BuildNameInput(RectTransform& canvas, NameInputManager& names) {
  using A = host::Text::Alignment;
  // Unlike the main menu, this panel has a background filling the whole canvas.
  RectTransform& panel = Panel("NameInputPanel", &canvas, Fill(), kBackground);
  names.currentPanel = panel.gameObject();
  Label("Title", &panel, At(0.5f, 0.5f, 0, 260, 640, 80), "Enter your name", 44);
  // This line only words the rule for names. No limit is set on the input field in this function,
  // so a change to the rule has to be carried into this text by hand.
  Label("Hint", &panel, At(0.5f, 0.5f, 0, 190, 640, 50), "Letters, digits and _ only, up to 15", 24, A::MiddleCenter,
        kSoftText);
  RectTransform& field = Panel("NameField", &panel, At(0.5f, 0.5f, 0, 60, 560, 100), kTile, "Menu/NameInput/Field");
  auto& input = field.gameObject().AddComponent<host::InputField>();
  // The field draws what is typed through this label, so the label is built as its child first.
  // Its 20 inset on the left is the starting point for the placeholder's wider inset.
  input.SetTextComponent(&Label("Text", &field, Fill(20, 0, 20, 0), "", 40, A::MiddleLeft));
  // The placeholder starts a caret's width in, so the caret blinking before it on the empty field
  // does not run through its first letter.
  input.SetPlaceholder(&Label("Placeholder", &field, Fill(36, 0, 20, 0), "Name", 40, A::MiddleLeft, kSoftText));
  names.inputField = input;
  RectTransform& enlist = Node("EnlistButton", &panel, At(0.5f, 0.5f, 0, -110, 380, 110));
  MakeButton("Button", &enlist, Fill(), "Enlist", "Menu/Buttons/Primary", kAccent, 44);
  names.enlistButton = enlist.gameObject();
}

// --- header ---

void BuildHeader(RectTransform& canvas, HeaderPanelManager& header) {
  // The height of 150 is tied to BuildPreGame, which leaves the top 150 of the canvas free for
  // this strip. Change both together.
  RectTransform& panel = Panel("HeaderPanel", &canvas, TopStrip(0, 150), kPanel);
  header.currentPanel = panel.gameObject();
  using A = host::Text::Alignment;

  header.playerNameText = Label("PlayerName", &panel, At(0, 1, 20, -12, 330, 40, {0, 1}), "", 26, A::MiddleLeft);

  // Level: the number, then the bar; the bar sits at its three-digit place and moves left for
  // shorter numbers.
  // The row sits between the name (top 52) and the amounts (bottom 52 of 150), touching neither.
  Icon("LevelIcon", &panel, At(0, 1, 20, -54, 40, 40, {0, 1}), "Menu/Icons/Level");
  header.levelText = Label("LevelText", &panel, At(0, 1, 70, -54, 70, 40, {0, 1}), "1", 30, A::MiddleLeft);
  RectTransform& sliderRt = Node("LevelSlider", &panel, At(0, 1, 150, -62, 220, 24, {0, 1}));
  Picture(sliderRt, kBackground, "Menu/Header/LevelBar");
  // Starts with no width at the bar's left edge and with the bar's full height. The slider is
  // given this rect below and sizes it by its value, so the zero width is not a mistake to
  // correct.
  RectTransform& fill = Node("Fill", &sliderRt, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
  Picture(fill, kAccent, "Menu/Header/LevelFill");
  auto& slider = sliderRt.gameObject().AddComponent<host::Slider>();
  slider.SetFillRect(&fill);
  slider.SetInteractable(false);  // progress, not a control
  header.levelSlider = slider;

  // The courage group hangs from the right edge but uses left pivots, so the x values are where
  // each part begins. On a width of 720 the icon covers 490 to 534, the count 540 to 630 and the
  // timer 635 to 715, clear of the level bar, which ends at 370.
  Icon("CourageIcon", &panel, At(1, 1, -230, -12, 44, 44, {0, 1}), "Menu/Icons/Courage");
  header.couragesText = Label("CouragesText", &panel, At(1, 1, -180, -12, 90, 44, {0, 1}), "", 30, A::MiddleLeft);
  header.timeText = Label("TimeText", &panel, At(1, 1, -85, -12, 80, 44, {0, 1}), "--:--", 24, A::MiddleLeft, kSoftText);

  // Each row carries a pointer to the header field it fills, so a single loop builds all three
  // amounts. The pointers are used only inside this function, while `header` is alive.
  struct Amount {
    const char* name;
    const char* sprite;
    float x;
    host::Ref<host::Text>* field;
  };
  const Amount amounts[] = {
      {"Experience", "Menu/Icons/Experience", 20, &header.expirienceText},
      {"Tokens", "Menu/Icons/Tokens", 260, &header.tokensText},
      {"Batteries", "Menu/Icons/Batteries", 500, &header.batteriesText},
  };
  // Columns start 240 apart. An icon takes 40 and its text runs from x + 48 to x + 218, so 22
  // remain before the next column, and the last one ends at 718 of 720.
  for (const Amount& a : amounts) {
    Icon(std::string(a.name) + "Icon", &panel, At(0, 0, a.x, 12, 40, 40, {0, 0}), a.sprite);
    *a.field = Label(std::string(a.name) + "Text", &panel, At(0, 0, a.x + 48, 12, 170, 40, {0, 0}), "0", 28, A::MiddleLeft);
  }
}

// --- pre-game screen ---

UpgradeTypePanel& BuildTypeTile(RectTransform& slot, int lines) {
  // Expects a slot that already has an Image, because the button's target graphic is fetched from
  // it. BuildUpgradeTypes meets this by making its slots with Panel rather than Node.
  auto& tile = slot.gameObject().AddComponent<UpgradeTypePanel>();
  auto& button = slot.gameObject().AddComponent<host::Button>();
  button.SetTargetGraphic(slot.gameObject().GetComponent<host::Image>());
  tile.button = button;

  RectTransform& content = Node("Content", &slot, Fill());
  tile.contentPanel = content.gameObject();
  // The marker hangs on the content, not on the slot, so it disappears together with the content.
  AddAttention(content);
  tile.title = Label("Title", &content, TopStrip(8, 44), "", 28);
  const float lineHeight = 62.0f;
  for (int i = 0; i < lines; ++i) {
    // Line i starts 60 + 62 * i below the tile's top and is 58 tall, which leaves 4 between lines.
    // Four lines end at 304, inside the 318 of a tile in a grid of two rows.
    RectTransform& line = Node("Line" + std::to_string(i), &content, TopStrip(60 + i * lineHeight, lineHeight - 4, 8));
    auto& text = line.gameObject().AddComponent<UpgradeTextPanel>();
    using A = host::Text::Alignment;
    text.icon = Icon("Icon", &line, At(0, 0.5f, 4, 0, 48, 48, {0, 0.5f}), "");
    text.title = Label("Title", &line, At(0, 1, 58, 0, 170, 28, {0, 1}), "", 18, A::MiddleLeft, kSoftText);
    text.level = Label("Level", &line, At(1, 1, -4, 0, 80, 28, {1, 1}), "", 18, A::MiddleRight, kAccent);
    text.currentValue = Label("Value", &line, At(0, 0, 58, 0, 150, 28, {0, 0}), "", 20, A::MiddleLeft);
    text.totalDelta = Label("Delta", &line, At(1, 0, -4, 0, 100, 28, {1, 0}), "", 18, A::MiddleRight, kSoftText);
    RectTransform& lock = Panel("Lock", &line, Fill(), kLock, "Menu/Upgrades/LineLock");
    text.lockPanel = lock.gameObject();
    text.lockTitleText = Label("LockText", &lock, Fill(), "", 18, A::MiddleCenter, kSoftText);
    // A line's own lock covers just that line and starts hidden; the tile's lock further down
    // covers the whole slot.
    lock.gameObject().SetActive(false);
    tile.upgradeTextPanels.emplace_back(text);
  }

  // A sibling of the content rather than its child, so either can be shown or hidden without the
  // other.
  RectTransform& lock = Panel("Lock", &slot, Fill(), kLock, "Menu/Upgrades/TileLock");
  tile.lockTitle = Label("LockTitle", &lock, TopStrip(8, 44), "", 28, host::Text::Alignment::MiddleCenter, kSoftText);
  Icon("LockIcon", &lock, At(0.5f, 0.5f, 0, 30, 70, 70), "Menu/Icons/Lock");
  tile.lockLevel = Label("LockLevel", &lock, At(0.5f, 0.5f, 0, -40, 300, 50), "", 30);
  tile.lockPanel = lock.gameObject();
  lock.gameObject().SetActive(false);
  return tile;
}

// `slots` is the number of tiles and `lines` the number of parameter lines inside each. The caller
// passes the largest counts found in the catalogue, so a smaller type leaves some of them over.
void BuildUpgradeTypes(RectTransform& workArea, PreGameUpdateManager& preGame, int slots, int lines) {
  RectTransform& panel = Node("UpgradeTypesPanel", &workArea, Fill());
  auto& manager = panel.gameObject().AddComponent<UpgradeTypesManager>();
  preGame.upgradeTypesPanel = panel.gameObject();
  // Two columns; rows as many as the slots need.
  const int rows = (slots + 1) / 2;
  // The rows share 660 of the work area's height. At least two rows are assumed, so a tile never
  // grows past half of that: four slots give 330 a row, five or six give 220.
  const float rowHeight = 660.0f / static_cast<float>(std::max(rows, 2));
  for (int i = 0; i < slots; ++i) {
    const float x = (i % 2 == 0) ? -175.0f : 175.0f;
    // Integer division pairs the slots into rows: slots 2 and 3 both get row 1, with x at -175 and
    // 175. With 330 a row that puts them 330 below the top.
    const float y = -static_cast<float>(i / 2) * rowHeight;
    RectTransform& slot = Panel("TypeSlot" + std::to_string(i), &panel, At(0.5f, 1, x, y, 340, rowHeight - 12, {0.5f, 1}),
                                kTile, "Menu/Upgrades/Tile");
    // The two lists grow together, so index i in both means the same slot. Here the placeholder
    // and the tile even sit on the same object.
    manager.placeholderPanels.emplace_back(slot.gameObject());
    manager.typePanels.emplace_back(BuildTypeTile(slot, lines));
  }
}

// Builds one tile of the upgrade detail on a bare slot. The slot carries the Button, but the
// picture that reacts belongs to the content child. Content and lock are siblings, and the lock
// brings its own animator.
UpgradePanel& BuildParameterTile(RectTransform& slot, const std::shared_ptr<host::AnimatorController>& lockController) {
  using A = host::Text::Alignment;
  auto& tile = slot.gameObject().AddComponent<UpgradePanel>();
  auto& button = slot.gameObject().AddComponent<host::Button>();
  tile.button = button;
  // Picture names and colours are handed over as data for the tile's looks. They are set before
  // the children are built because normalPanel and lockBgPanel are read again below for the first
  // pictures.
  tile.normalPanel = "Menu/Upgrades/Param";
  tile.pressedPanel = "Menu/Upgrades/Param-pressed";
  tile.normalMaxedOutPanel = "Menu/Upgrades/Param-maxed";
  tile.pressedMaxedOutPanel = "Menu/Upgrades/Param-maxed-pressed";
  tile.lockBgPanel = "Menu/Upgrades/ParamLock";
  tile.pressedLockBgPanel = "Menu/Upgrades/ParamLock-pressed";
  tile.expSprite = "Menu/Icons/Experience";
  tile.tokenSprite = "Menu/Icons/Tokens";
  tile.batterySprite = "Menu/Icons/Batteries";
  tile.normalPanelColor = kTile;
  tile.pressedPanelColor = kSelectedTile;

  // Taps on the content or the lock cover bubble up to the slot's button.
  RectTransform& content = Panel("Content", &slot, Fill(), kTile, tile.normalPanel);
  // The slot has no Image of its own, so the content's is used. This has to wait until the content
  // exists.
  button.SetTargetGraphic(content.gameObject().GetComponent<host::Image>());
  tile.contentPanel = content.gameObject();
  AddAttention(content);
  tile.icon = Icon("Icon", &content, At(0, 1, 10, -10, 64, 64, {0, 1}), "");
  // Room for a title of two lines: a long one shrinks to fit here instead of running into the level.
  tile.titleText = Label("Title", &content, At(0, 1, 82, -4, 244, 38, {0, 1}), "", 22, A::MiddleLeft);
  tile.levelText = Label("Level", &content, At(0, 1, 82, -42, 120, 28, {0, 1}), "", 20, A::MiddleLeft, kAccent);
  tile.currentValueText = Label("Value", &content, At(0, 1, 10, -84, 180, 32, {0, 1}), "", 24, A::MiddleLeft);
  tile.deltaValueText = Label("Delta", &content, At(1, 1, -10, -84, 130, 32, {1, 1}), "", 22, A::MiddleRight, kSoftText);
  RectTransform& cost = Node("Cost", &content, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-12, 44}});
  tile.upgradeCostText = Label("CostLabel", &cost, At(0, 0.5f, 4, 0, 60, 40, {0, 0.5f}), "Cost", 18, A::MiddleLeft, kSoftText);
  // Always three price places, built hidden and added in order to resourcePanels.
  for (int r = 0; r < 3; ++r) {
    RectTransform& price = Node("Price" + std::to_string(r), &cost, At(0, 0.5f, 64 + r * 92.0f, 0, 90, 40, {0, 0.5f}));
    auto& resource = price.gameObject().AddComponent<UpgradeResourcePanel>();
    resource.image = Icon("Icon", &price, At(0, 0.5f, 0, 0, 28, 28, {0, 0.5f}), "");
    resource.title = Label("Amount", &price, At(0, 0.5f, 30, 0, 60, 36, {0, 0.5f}), "", 18, A::MiddleLeft);
    price.gameObject().SetActive(false);
    tile.resourcePanels.emplace_back(resource);
  }
  // Lies on exactly the same strip as the cost row, 44 tall and 6 above the bottom, so the two are
  // alternatives. The text starts hidden, which leaves the cost in view; showing both would
  // overlap them.
  tile.maxedOutText = Label("MaxedOut", &content, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-12, 44}}, "MAX", 24,
                            A::MiddleCenter, kAccent);
  tile.maxedOutText->gameObject().SetActive(false);

  // Left active, unlike the type tile's lock: its animator starts in "locked", and reaching "idle"
  // is what hides it. Deactivating it here would work against that sequence.
  RectTransform& lock = Panel("Lock", &slot, Fill(), kLock, tile.lockBgPanel);
  Icon("LockIcon", &lock, At(0.5f, 0.5f, 0, 24, 56, 56), "Menu/Icons/Lock");
  tile.lockLevel = Label("LockLevel", &lock, At(0.5f, 0.5f, 0, -36, 280, 40), "", 26);
  AddAnimator(lock.gameObject(), lockController);
  tile.lockPanel = lock.gameObject();
  return tile;
}

// The detail of one upgrade object, laid out from the top as title, description and parameter
// tiles, and from the bottom as the buy button with the chosen parameter's description above it.
void BuildUpgradeDetail(RectTransform& workArea, PreGameUpdateManager& preGame, int tiles) {
  using A = host::Text::Alignment;
  RectTransform& panel = Node("UpgradePanel", &workArea, Fill());
  auto& manager = panel.gameObject().AddComponent<UpgradePanelManager>();
  preGame.upgradePanel = panel.gameObject();
  manager.title = Label("ObjectTitle", &panel, TopStrip(0, 40), "", 30);
  manager.objectDescription = Label("ObjectDescription", &panel, TopStrip(42, 56, 20), "", 20, A::UpperCenter, kSoftText);

  // Created once and shared by all the tiles' lock animators.
  const auto lockController = LockPanelController();
  const int rows = (tiles + 1) / 2;
  // The rows share 420, but none is taller than 190: four tiles give two rows of 190, six give
  // three of 140. The lower bound of 1 keeps a count of zero from dividing by zero.
  const float rowHeight = std::min(190.0f, 420.0f / static_cast<float>(std::max(rows, 1)));
  for (int i = 0; i < tiles; ++i) {
    const float x = (i % 2 == 0) ? -175.0f : 175.0f;
    // The tiles begin 104 down, just after the description that ends at 98. With three rows the
    // last tile ends at 104 + 420 - 10 = 514, which is where the parameter description starts in a
    // work area 684 tall.
    const float y = -104.0f - static_cast<float>(i / 2) * rowHeight;
    RectTransform& slot = Node("ParamSlot" + std::to_string(i), &panel, At(0.5f, 1, x, y, 340, rowHeight - 10, {0.5f, 1}));
    // As in the type grid, the same index in both lists stands for the same slot, so they must be
    // filled in step.
    manager.placeholderPanels.emplace_back(slot.gameObject());
    manager.panels.emplace_back(BuildParameterTile(slot, lockController));
  }
  manager.paramDescription = Label("ParamDescription", &panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-40, 70}}, "", 20,
                                   A::MiddleCenter, kSoftText);
  manager.buyButton = MakeButton("BuyButton", &panel, At(0.5f, 0, 0, 10, 320, 84, {0.5f, 0}), "Upgrade",
                                 "Menu/Buttons/Upgrade", kActionTile, 32);
}

void BuildPreGame(RectTransform& canvas, PreGameUpdateManager& preGame, int typeSlots, int parameterSlots) {
  using A = host::Text::Alignment;
  // Below the header, the rest of the screen.
  RectTransform& panel = Panel("PreGamePanel", &canvas, Fill(0, 0, 0, 150), kBackground);
  preGame.currentPanel = panel.gameObject();
  // The animator sits on the panel itself and waits in "closed" until the open flag is set.
  AddAnimator(panel.gameObject(), PreGameController());
  auto& mainTabs = panel.gameObject().AddComponent<ToggleButtonGroup>();

  preGame.backButton = MakeButton("BackButton", &panel, At(0, 1, 16, -12, 90, 70, {0, 1}), "<", "Menu/Buttons/Back",
                                  kPanel, 36).gameObject();
  preGame.playerStageText = Label("StageText", &panel, At(0, 1, 120, -12, 230, 70, {0, 1}), "", 34, A::MiddleLeft);

  // Makes one bonus button with its countdown. The label is written into the manager's field
  // through the `timer` reference, while the button is returned for the caller to store.
  auto bonus = [&panel](const std::string& name, float x, const std::string& caption, host::Ref<host::Text>& timer) {
    host::Button& b = MakeButton(name, &panel, At(1, 1, x, -10, 160, 74, {1, 1}), caption, "Menu/Buttons/Bonus", kPanel, 20);
    AddAttention(RectTransform::Of(b.gameObject()));
    // The caption sits at the top; the countdown under it.
    if (host::Text* caption = b.gameObject().GetComponentInChildren<host::Text>()) {
      // This runs before the timer label is made, so the caption is the only text under the button
      // and must be the one found. Building the timer first would make the search depend on child
      // order.
      caption->SetAlignment(A::UpperCenter);
    }
    timer = Label("Timer", &RectTransform::Of(b.gameObject()), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {-8, 30}}, "--:--", 20,
                  A::MiddleCenter, kSoftText);
    return host::Ref<host::Button>(b);
  };
  // With pivots on the right edge, the two buttons cover 346 to 186 and 176 to 16 from the panel's
  // right side, 10 apart.
  preGame.dayBonusButton = bonus("DailyBonusButton", -186, "Daily", preGame.dayTimerText);
  preGame.hourBonusButton = bonus("HourlyBonusButton", -16, "Hourly", preGame.hourTimerText);

  preGame.upgradeToggleButton = TabButton("UpgradeTab", &panel, At(0.5f, 1, -175, -96, 340, 66, {0.5f, 1}), "Upgrade",
                                          "Menu/Tabs/Main", 30);
  preGame.eqToggleButton = TabButton("EquipmentTab", &panel, At(0.5f, 1, 175, -96, 340, 66, {0.5f, 1}), "Equipment",
                                     "Menu/Tabs/Main", 30);
  // Filled only now, because both tabs must exist before the group can refer to them.
  mainTabs.buttons = {preGame.upgradeToggleButton, preGame.eqToggleButton};

  RectTransform& upgradeTabs = Node("UpgradeTogglesPanel", &panel, TopStrip(172, 64, 10));
  auto& upgradeGroup = upgradeTabs.gameObject().AddComponent<ToggleButtonGroup>();
  preGame.upgradeTogglesPanel = upgradeTabs.gameObject();
  // Indexed by the upgrade type's number, so the captions must follow the order of UpgradeTypeKey.
  // A new type needs a caption here as well, or the loop would read past the end of the array.
  const char* typeCaptions[] = {"Weapons", "Extra", "Gear", "Defence", "Abilities"};
  const int typeCount = static_cast<int>(UpgradeTypeKey::UpgradeTypeKeyCount);
  for (int j = 0; j < typeCount; ++j) {
    // Centres the row around the middle of the strip. Five tabs get x of -280, -140, 0, 140 and
    // 280; each is 134 wide, which leaves 6 between neighbours.
    const float x = (static_cast<float>(j) - (typeCount - 1) * 0.5f) * 140.0f;
    host::Button& tab = TabButton(std::string("UpgradeSubTab") + std::to_string(j), &upgradeTabs,
                                  At(0.5f, 0.5f, x, 0, 134, 60), typeCaptions[j], "Menu/Tabs/Sub", 22);
    // The same tab goes into two lists: the screen's own, where the position is the type's number,
    // and the group's. Keep the order equal to the loop's.
    preGame.upgradeToggleButtons.emplace_back(tab);
    upgradeGroup.buttons.emplace_back(tab);
  }

  // Takes the very same strip as the upgrade tabs, 172 to 236 below the top, so only one of the
  // two may show. This one is hidden once it is filled, which makes the upgrade tabs the first to
  // be seen.
  RectTransform& eqTabs = Node("EqTogglesPanel", &panel, TopStrip(172, 64, 10));
  auto& eqGroup = eqTabs.gameObject().AddComponent<ToggleButtonGroup>();
  preGame.eqTogglesPanel = eqTabs.gameObject();
  preGame.battleGearToggleButton = TabButton("BattleGearSubTab", &eqTabs, At(0.5f, 0.5f, -120, 0, 230, 60), "Battle Gear",
                                             "Menu/Tabs/Sub", 24);
  preGame.perksToggleButton = TabButton("PerksSubTab", &eqTabs, At(0.5f, 0.5f, 120, 0, 230, 60), "Perks", "Menu/Tabs/Sub", 24);
  eqGroup.buttons = {preGame.battleGearToggleButton, preGame.perksToggleButton};
  eqTabs.gameObject().SetActive(false);

  preGame.panelTitle = Label("PanelTitle", &panel, TopStrip(244, 44), "", 30, A::MiddleCenter, kAccent);

  // The work area between the titles and the Play button.
  RectTransform& work = Node("WorkArea", &panel, Fill(10, 150, 10, 296));
  // The type grid and the detail both fill this same area, so they are meant to take turns. The
  // parameter count serves both, as lines per type tile here and as tiles in the detail.
  BuildUpgradeTypes(work, preGame, typeSlots, parameterSlots);
  BuildUpgradeDetail(work, preGame, parameterSlots);
  BuildBattleGearScreen(work, preGame);
  BuildPerksScreen(work, preGame);

  preGame.playButton = MakeButton("PlayButton", &panel, At(0.5f, 0, 0, 24, 420, 110, {0.5f, 0}), "PLAY",
                                  "Menu/Buttons/Play", kAccent, 48);
}

// --- popups and the screens of the next piece ---

// A full-screen dimmer that blocks the screen underneath, with a centred box.
RectTransform& PopupBox(const std::string& name, RectTransform& canvas, host::Ref<GameObject>& root, float w, float h) {
  // Two objects come out of this: the dimmer is written to `root`, normally a popup's
  // currentPanel, and the box is returned as the parent for the contents. Hiding the root takes
  // the box away with it.
  RectTransform& dim = Panel(name, &canvas, Fill(), kDim);
  root = dim.gameObject();
  return Panel("Box", &dim, At(0.5f, 0.5f, 0, 0, w, h), kPanel, "Menu/Popups/Box");
}

// Works for any popup type that has these five fields, spelled as here. The content area stops 120
// above the box's bottom, while the button ends at 104, so a long text does not run into it.
template <class Popup>
void BuildTextPopup(RectTransform& canvas, Popup& popup, const std::string& name, GameObject& underneath) {
  RectTransform& box = PopupBox(name, canvas, popup.currentPanel, 620, 420);
  popup.titleText = Label("Title", &box, TopStrip(20, 60, 20), "", 34, host::Text::Alignment::MiddleCenter, kAccent);
  popup.contentText = Label("Content", &box, Fill(30, 120, 30, 90), "", 26);
  popup.backButton = MakeButton("BackButton", &box, At(0.5f, 0, 0, 24, 240, 80, {0.5f, 0}), "OK", "Menu/Buttons/Ok",
                                kAccent, 30).gameObject();
  // The screen the popup lies over, kept as the panel to go back to.
  popup.prevoiusPanel = underneath;
}

}  // namespace

// Entry point that builds the whole scene once. The game data should be loaded before the call,
// since the number of upgrade slots is fixed here and not grown later.
void BuildMenuScene() {
  // Sized for the shipped catalogue (never fewer than the layout's four): a type with more objects
  // or an object with more parameters still fits.
  int typeSlots = 4;
  int parameterSlots = 4;
  // Without loaded data both counts stay at four. Otherwise they become the largest found: a type
  // with six objects raises typeSlots to 6, which gives the type grid three rows.
  if (GameData* data = GameData::TryInstance(); data && data->isLoaded()) {
    for (const auto& type : data->upgrades().upgradeTypes()) {
      typeSlots = std::max(typeSlots, static_cast<int>(type.upgradeObjects().size()));
      for (const auto& object : type.upgradeObjects()) {
        parameterSlots = std::max(parameterSlots, static_cast<int>(object.upgradeParams().size()));
      }
    }
  }

  // The counters belong to the menu: they are rebuilt, and re-read from the backend, on every visit.
  GameObject::Create("CounterManager").AddComponent<CounterManager>();
  BuildPalette();
  Manager<MenuFXQueue>("MenuFXQueue");
  Manager<MenuSounds>("MenuSounds");

  // The managers live on their own always-active objects, so a hidden panel never hides them
  // from the look-up; the screens start in creation order.
  auto& nameInput = Manager<NameInputManager>("NameInputManager");
  // These references stay in use to the end of the function; the Build calls below write the
  // panels and controls into them.
  auto& mainMenu = Manager<MainMenuManager>("MainMenuManager");
  auto& header = Manager<HeaderPanelManager>("HeaderPanelManager");
  auto& preGame = Manager<PreGameUpdateManager>("PreGameUpdateManager");
  auto& notPossible = Manager<UpgradeNotPossiblePopupManager>("UpgradeNotPossiblePopupManager");
  auto& info = Manager<InfoPopupPanelManager>("InfoPopupPanelManager");
  auto& yesNo = Manager<PopupPanelManager>("PopupPanelManager");
  auto& activity = Manager<ActivityPanelManager>("ActivityPanelManager");
  auto& bonus = Manager<BonusManager>("BonusManager");
  auto& noCourage = Manager<NoCouragePopUpManager>("NoCouragePopUpManager");
  auto& refillUsage = Manager<RefillUsagePopupManager>("RefillUsagePopupManager");
  auto& prize = Manager<PrizePopupManager>("PrizePopupManager");
  auto& settings = Manager<SettingsMenuManager>("SettingsMenuManager");
  auto& profileMenu = Manager<ProfileMenuManager>("ProfileMenuManager");
  auto& credits = Manager<CreditsRollingMenuManager>("CreditsRollingMenuManager");
  auto& story = Manager<StoryPanelManager>("StoryPanelManager");
  auto& bonusConfirmation = Manager<BonusConfirmationPopupManager>("BonusConfirmationPopupManager");
  // The results of these three are not kept. BuildSettingsScreens gets them further down through
  // Instance(), so they have to be created before that call.
  Manager<NameChangeManager>("NameChangeManager");
  Manager<SaveProfileManager>("SaveProfileManager");
  Manager<RestoreProfileManager>("RestoreProfileManager");
  // A screen reserved for video offers: present, never opened.
  Manager<VideoAdsManager>("VideoAdsManager");

  // The common root of all the panels below. The managers stay outside it.
  RectTransform& canvas = RectTransform::Create("MenuCanvas");
  canvas.gameObject().AddComponent<host::Canvas>();

  BuildBackstage(canvas);
  BuildMainMenu(canvas, mainMenu);
  BuildNameInput(canvas, nameInput);
  BuildPreGame(canvas, preGame, typeSlots, parameterSlots);
  // Needs both calls before it: BuildMainMenu sets the panel that is copied here, and copying it
  // earlier would store an empty reference.
  preGame.prevoiusPanel = mainMenu.currentPanel;
  BuildHeader(canvas, header);
  header.currentPanel->SetActive(false);  // the pre-game screen opens it

  BuildBonusScreen(canvas, bonus, preGame);
  // The main menu's panel is dereferenced for this and the next screens, so BuildMainMenu must
  // already have set it.
  BuildProfileScreen(canvas, profileMenu, *mainMenu.currentPanel);
  BuildSettingsScreens(canvas, settings, NameChangeManager::Instance(), SaveProfileManager::Instance(),
                       RestoreProfileManager::Instance(), *mainMenu.currentPanel);
  BuildCreditsScreen(canvas, credits, *mainMenu.currentPanel);
  BuildStoryPanel(canvas, story);

  // Takes the pre-game panel as the one underneath, so it must follow BuildPreGame.
  BuildTextPopup(canvas, notPossible, "UpgradeNotPossiblePopup", *preGame.currentPanel);
  BuildCouragePopups(canvas, preGame, noCourage, refillUsage);
  BuildPrizePopup(canvas, prize, preGame);
  BuildBonusConfirmationPopup(canvas, bonusConfirmation);

  {
    // Similar to BuildTextPopup, but written out because the manager wants the Button itself, not
    // its object, and no panel to return to. Its single OK button is stored as yesButton.
    RectTransform& box = PopupBox("InfoPopup", canvas, info.currentPanel, 620, 400);
    info.titleText = Label("Title", &box, TopStrip(20, 60, 20), "", 34, host::Text::Alignment::MiddleCenter, kAccent);
    info.contentText = Label("Content", &box, Fill(30, 120, 30, 90), "", 26);
    info.yesButton = MakeButton("OkButton", &box, At(0.5f, 0, 0, 24, 240, 80, {0.5f, 0}), "OK", "Menu/Buttons/Ok", kAccent, 30);
  }
  {
    RectTransform& box = PopupBox("YesNoPopup", canvas, yesNo.currentPanel, 620, 400);
    yesNo.titleText = Label("Title", &box, TopStrip(20, 60, 20), "", 34, host::Text::Alignment::MiddleCenter, kAccent);
    yesNo.contentText = Label("Content", &box, Fill(30, 120, 30, 90), "", 26);
    // The two buttons are 240 wide with centres 140 either side of the middle, so they leave a gap
    // of 40 and stay within the 620 of the box.
    yesNo.yesButton = MakeButton("YesButton", &box, At(0.5f, 0, -140, 24, 240, 80, {0.5f, 0}), "Yes", "Menu/Buttons/Ok",
                                 kAccent, 30);
    yesNo.noButton = MakeButton("NoButton", &box, At(0.5f, 0, 140, 24, 240, 80, {0.5f, 0}), "No", "Menu/Buttons/Cancel",
                                kTile, 30);
  }
  // Every screen starts hidden: each one's own start shows what the player is to see first, so no
  // frame ever draws the screens on top of each other.
  for (GameObject* panel : {mainMenu.currentPanel.get(), nameInput.currentPanel.get(), preGame.currentPanel.get(),
                            bonus.currentPanel.get(), settings.currentPanel.get(), profileMenu.currentPanel.get(),
                            credits.currentPanel.get(), notPossible.currentPanel.get(), noCourage.currentPanel.get(),
                            prize.currentPanel.get(), info.currentPanel.get(), yesNo.currentPanel.get(),
                            bonusConfirmation.currentPanel.get()}) {
    // Runs after the panels are filled and wired. An unset reference is skipped. Only panels are
    // switched off; their managers sit on separate objects and stay active.
    if (panel) panel->SetActive(false);
  }
  {
    // Built after the loop above and not listed in it, so it has to hide itself at the end of this
    // block.
    RectTransform& overlay = Panel("ActivityPanel", &canvas, Fill(), kDim);
    activity.currentPanel = overlay.gameObject();
    // The spinner sits on the overlay, so it is switched on and off with it, while
    // ActivityPanelManager stays active on its own object and holds the overlay as its panel.
    auto& spinner = overlay.gameObject().AddComponent<ActivityManager>();
    // The planes share one centre and shrink from 180 to 140 to 100, so each larger one shows
    // around the next. The name again doubles as the picture's file name.
    auto plane = [&overlay](const std::string& name, float size) {
      RectTransform& rt = Node(name, &overlay, At(0.5f, 0.5f, 0, 0, size, size));
      Picture(rt, Color{1, 1, 1, 0.8f}, "Menu/Activity/" + name);
      return host::Ref<GameObject>(rt.gameObject());
    };
    spinner.loadingPlane1 = plane("Plane1", 180);
    spinner.loadingPlane2 = plane("Plane2", 140);
    spinner.loadingPlane3 = plane("Plane3", 100);
    overlay.gameObject().SetActive(false);
  }
}

}  // namespace vexa::scenes
