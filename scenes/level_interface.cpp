/*
 * Builds the battle interface in code, as trees of nodes on two canvases, and hands the pieces to
 * the components that run it. BuildLevelInterface creates the HUD object and calls one builder per
 * area; each builder makes its nodes, pictures and labels and stores references to them in the
 * fields of the HUD, dialog, pause, tutorial or results component. Creation order matters twice: a
 * later sibling lies over an earlier one and gets the tap first, and several steps use references
 * that an earlier step has filled. The returned LevelInterface carries the canvas and the slots in
 * which the combat controls are placed afterwards.
 */
#include "scenes/level_interface.h"

#include <memory>
#include <string>

#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/button.h"
#include "host/canvas.h"
#include "host/canvas_group.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "host/toggle.h"
#include "fx/toggle_controller.h"
#include "hud/button_text.h"
#include "hud/dialog_panel.h"
#include "hud/finish_screen_manager.h"
#include "hud/game_tutotial_manager.h"
#include "hud/hud_manager.h"
#include "hud/info_text_controller.h"
#include "hud/level_text_manager.h"
#include "hud/pause_menu_manager.h"
#include "scenes/widget_builder.h"

namespace vexa::scenes {

namespace {

using host::Color;
using host::GameObject;
using host::RectTransform;
using host::Vec2;
using Align = host::Text::Alignment;

// The battle's look: dark translucent plates over the field, amber for actions, red for the barrier,
// cyan for energy.
constexpr Color kPlate{0.05f, 0.07f, 0.1f, 0.78f};
constexpr Color kTrack{0.12f, 0.14f, 0.18f, 0.9f};
constexpr Color kBarrier{0.9f, 0.25f, 0.2f, 1.0f};
constexpr Color kEnergy{0.2f, 0.8f, 0.95f, 1.0f};
constexpr Color kAccent{0.96f, 0.62f, 0.12f, 1.0f};
constexpr Color kButton{0.16f, 0.2f, 0.28f, 0.95f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.72f};
constexpr Color kCard{0.1f, 0.13f, 0.19f, 0.97f};
constexpr Color kSoft{0.78f, 0.82f, 0.9f, 1.0f};

using widgets::Fill;
using widgets::Label;
using widgets::Node;
using widgets::Picture;
using widgets::Place;

// Fixed size at a point of the parent (fractions, 0, 0 lower left), pivot at that same point.
Place At(float ax, float ay, float x, float y, float w, float h) { return {{ax, ay}, {ax, ay}, {ax, ay}, {x, y}, {w, h}}; }

// A plain coloured rectangle. It takes no taps unless `raycast` is set, so a decorative plate
// leaves the controls beneath it reachable.
host::Image& Plate(const std::string& name, RectTransform* parent, const Place& place, Color color, bool raycast = false) {
  return Picture(Node(name, parent, place), color, {}, raycast);
}

// One node carries both the picture and the button: the picture takes the taps (raycast is on) and
// is also the button's target graphic. No click listener is added here; the caller wires one or
// passes the button on through a field.
host::Button& MakeButton(const std::string& name, RectTransform* parent, const Place& place, const std::string& caption,
                         Color color = kButton, int fontSize = 30) {
  RectTransform& rt = Node(name, parent, place);
  host::Image& image = Picture(rt, color, {}, true);
  auto& button = rt.gameObject().AddComponent<host::Button>();
  button.SetTargetGraphic(&image);
  // With an empty caption the button gets neither a label nor a ButtonText, as for the current
  // weapon's button, which shows a picture instead. Code that looks for ButtonText must allow for
  // that.
  if (!caption.empty()) {
    host::Text& text = Label(name + "Caption", &rt, Fill(6, 4, 6, 4), caption, fontSize);
    rt.gameObject().AddComponent<ButtonText>().btnText = text;
  }
  return button;
}

// A bar: a dark track with a horizontally filled image over it.
host::Image& Bar(const std::string& name, RectTransform* parent, const Place& place, Color fill) {
  // The track is the parent and the fill its child, inset by 3 on each side, so a 400 by 46 bar
  // has a 394 by 40 fill. The returned image is the fill, so a caller that changes its amount
  // leaves the track alone. The bar starts full.
  RectTransform& track = Node(name + "Track", parent, place);
  Picture(track, kTrack);
  host::Image& bar = Picture(Node(name, &track, Fill(3, 3, 3, 3)), fill);
  bar.SetType(host::Image::Type::Filled);
  bar.SetFillMethod(host::Image::FillMethod::Horizontal);
  bar.SetFillAmount(1.0f);
  return bar;
}

// A two-state animator driven by a single bool: setting the flag leads from "hidden" to "shown"
// and clearing it leads back. The owner just keeps the flag equal to what it wants to see. The
// flag's name must be the one the owning component sets, which is why callers pass that
// component's own constant.
std::shared_ptr<const host::AnimatorController> FlagAnimator(const std::string& name, const std::string& flag) {
  auto c = std::make_shared<host::AnimatorController>(name);
  c->AddBool(flag);
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("hidden", 0.25f, true);
  base.AddState("shown", 0.25f, true);
  base.AddTransition("hidden", "shown").When(flag);
  base.AddTransition("shown", "hidden").WhenNot(flag);
  return c;
}

// Gives the object an animator that runs on unscaled time. The controller is taken by value and
// moved in, so a caller may pass a temporary or keep its own shared pointer.
void Animate(GameObject& object, std::shared_ptr<const host::AnimatorController> controller) {
  auto& animator = object.AddComponent<host::Animator>();
  animator.SetController(std::move(controller));
  // Interface panels keep moving while the battle is paused.
  animator.SetUpdateMode(host::AnimatorUpdateMode::UnscaledTime);
}

// Both members point at string literals, so the table owns nothing and its pointers stay valid for
// the whole run.
struct TutorialCopy {
  const char* title;
  const char* text;
};

// The row number is the tutorial's type. BuildTutorials pairs row i with names[i] and panels[i],
// so row 5, the ram, goes with "ramTutorialPanel". Insert or move a row in both tables together.
// If kTutorialCount grows without a new row here, the last entries hold null pointers.
constexpr TutorialCopy kTutorials[GameTutotialManager::kTutorialCount] = {
    {"Shoot", "Tap an enemy to shoot it. Keep them away from the barrier!"},
    {"Reload", "Your clip is almost empty. Tap the reload bar at the bottom to reload."},
    {"Auto rifle", "The rifle is ready. Open the weapon panel on the left and pick it; hold to fire bursts."},
    {"Rocket launcher", "Rockets hit a whole area. Pick the launcher from the weapon panel on the left."},
    {"Grenades", "Drag the grenade button onto the field and let go where it should land."},
    {"Battering ram", "Drag the ram button onto the field to push the enemies back. It costs energy."},
    {"EMP field", "Drag the EMP button onto a crowd to freeze it for a while. It costs energy."},
    {"Air support", "Drag the air support button onto the field and Matt strikes the area from above."},
    {"Mesh glasses", "Enemies of one colour are linked. Switch the glasses on and a kill takes its whole group."},
    {"Batteries", "Energy running low? Tap the battery next to the energy bar to refill it."},
    {"Hot reload", "Tap the reload bar while its fill crosses the bright zone for a faster, stronger reload."},
    {"Out of ammo", "This weapon is empty. Reload it, or switch weapons from the panel on the left."},
};

// A strip across the full width, 220 high, hanging from the top edge. Its children are anchored to
// its corners, so the left and right groups keep to their sides whatever the screen's width; a
// negative y means downwards from a top anchor.
void BuildTopBar(HUDManager& hud, RectTransform& panel) {
  RectTransform& top = Node("TopBar", &panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 220}});
  Picture(top, kPlate);

  // Barrier health, top left.
  Label("BarrierCaption", &top, At(0, 1, 24, -14, 200, 28), "BARRIER", 20, Align::MiddleLeft, kSoft);
  // The bar and its text share one rectangle; the text is made second, so it reads on top of the
  // fill.
  hud.fenceHPBar = Bar("FenceHPBar", &top, At(0, 1, 20, -46, 400, 46), kBarrier);
  hud.fenceText = Label("FenceText", &top, At(0, 1, 20, -46, 400, 46), "0/0", 26);

  // Energy with the battery button.
  RectTransform& energyGroup = Node("Energy", &top, At(0, 1, 20, -102, 440, 76));
  Label("EnergyCaption", &energyGroup, At(0, 1, 4, 0, 200, 24), "ENERGY", 18, Align::MiddleLeft, kSoft);
  // The bar sits directly in the group, which the interface shows or hides as the bar's parent.
  Picture(Node("EnergyBarTrack", &energyGroup, At(0, 1, 0, -28, 330, 40)), kTrack);
  // The numbers repeat by hand the inset that Bar would give: the track is 330 by 40 at (0, -28),
  // and the fill starts 3 further in and is 6 smaller each way, 324 by 34 at (3, -31). Change the
  // track and both fills together.
  host::Image& energy = Picture(Node("EnergyBar", &energyGroup, At(0, 1, 3, -31, 324, 34)), kEnergy);
  energy.SetType(host::Image::Type::Filled);
  hud.energyBar = energy;
  // A second fill over exactly the same rectangle, in translucent white, so the energy bar's
  // colour still shows through it. It is kept in its own field and can be filled separately from
  // the bar below.
  host::Image& extra = Picture(Node("EnergyFillBar", &energyGroup, At(0, 1, 3, -31, 324, 34)), {1, 1, 1, 0.25f});
  extra.SetType(host::Image::Type::Filled);
  hud.energyFillBar = extra;
  hud.energyText = Label("EnergyText", &energyGroup, At(0, 1, 0, -28, 330, 40), "0/0", 22);
  host::Button& battery = MakeButton("BatteryButton", &energyGroup, At(0, 1, 342, -18, 60, 60), "+", kAccent, 34);
  hud.batteryButton = battery;

  // Totals, top right under the pause button.
  const char* names[] = {"Exp", "Tokens", "Batteries"};
  const Color colours[] = {{0.45f, 0.75f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.25f, 1.0f}, {0.4f, 0.95f, 0.5f, 1.0f}};
  // Three parallel arrays, matched by index: a name, its colour, and the address of the HUD field
  // that receives the label. The name also forms the picture's path, so renaming an entry changes
  // which icon is looked up.
  host::Ref<host::Text>* targets[] = {&hud.expText, &hud.coinsText, &hud.batteriesText};
  for (int i = 0; i < 3; ++i) {
    // Rows start at -16, -60 and -104; each is 40 high, which leaves a gap of 4. Their right edge
    // lies 112 in from the side, clear of the pause button, which takes up the stretch from 16 to
    // 100.
    const float y = -16.0f - 44.0f * static_cast<float>(i);
    RectTransform& row = Node(std::string(names[i]) + "Total", &top, At(1, 1, -112, y, 160, 40));
    Picture(Node(std::string(names[i]) + "Icon", &row, At(0, 0.5f, 0, 0, 30, 30)), colours[i],
            std::string("Hud/Icons/") + names[i]);
    *targets[i] = Label(std::string(names[i]) + "Text", &row, At(0, 0.5f, 38, 0, 122, 40), "0", 24, Align::MiddleLeft);
  }

  // Pause button, the top right corner.
  hud.pauseButton = MakeButton("PauseButton", &top, At(1, 1, -16, -16, 84, 84), "II", kButton, 36);

  // Perk slots of the stage under the bars.
  for (int i = 0; i < 3; ++i) {
    // Slots start at x 470, 532 and 594, with 12 between them. The HUD keeps just the frame; the
    // icon is the frame's child and starts inactive, so an unfilled slot shows an empty frame.
    RectTransform& slot = Node("PerkSlot" + std::to_string(i), &top, At(0, 0, 470 + 62.0f * i, 8, 50, 50));
    host::Image& frame = Picture(slot, kTrack);
    RectTransform& icon = Node("PerkIcon", &slot, Fill(6, 6, 6, 6));
    Picture(icon, Color::white());
    icon.gameObject().SetActive(false);
    hud.perks.emplace_back(frame);
  }
  hud.selectedPerk = "Hud/PerkSlotFilled";
}

// The current weapon's frame sits at the lower left, from y 170 to 300, and the list of choices
// opens above it from 310. The picture fields are given paths here, not loaded images.
void BuildWeaponSelector(HUDManager& hud, RectTransform& panel) {
  RectTransform& frame = Node("CurrentWeaponPanel", &panel, At(0, 0, 20, 170, 130, 130));
  hud.currentWeaponPanel = Picture(frame, kButton);
  host::Button& current = MakeButton("CurrentWeaponButton", &frame, Fill(8, 8, 8, 8), "", {0.2f, 0.25f, 0.34f, 1.0f});
  hud.currentWeaponButton = current;
  // This is the image that MakeButton put on the button itself, so changing the weapon's picture
  // changes the face of the button and needs no extra node.
  hud.currentWeaponImage = current.gameObject().GetComponent<host::Image>();
  Label("WeaponCaption", &frame, At(0.5f, 0, 0, -26, 130, 24), "WEAPON", 18, Align::MiddleCenter, kSoft);
  hud.gunImg = "Hud/Weapons/Gun";
  hud.gunPressedImage = "Hud/Weapons/GunPressed";
  hud.rifleImg = "Hud/Weapons/Rifle";
  hud.riflePressedImage = "Hud/Weapons/RiflePressed";
  hud.rocketImg = "Hud/Weapons/Rocket";
  hud.rocketPressedImage = "Hud/Weapons/RocketPressed";
  hud.normalFrame = "";
  hud.selectedFrame = "Hud/Weapons/FrameSelected";

  RectTransform& drop = Node("WeaponSelectionButtons", &panel, At(0, 0, 20, 310, 130, 3 * 110));
  Picture(drop, kPlate);
  hud.weaponSelectionButtonsPanel = drop.gameObject();
  const char* captions[] = {"GUN", "RIFLE", "ROCKET"};
  // These fields receive the node around each button, not the button: gunButton is "GUNChoice",
  // and the host::Button is on its child "GUNButton". Hiding a choice through its field therefore
  // hides the button with it.
  host::Ref<GameObject>* choices[] = {&hud.gunButton, &hud.rifleButton, &hud.rocketButton};
  for (int i = 0; i < 3; ++i) {
    // Choices stack upwards from 8 in steps of 108, at 8, 116 and 224. The last ends at 324,
    // inside the panel's 330; a fourth weapon needs a taller panel.
    RectTransform& choice = Node(std::string(captions[i]) + "Choice", &drop, At(0.5f, 0, 0, 8 + 108.0f * i, 120, 100));
    MakeButton(std::string(captions[i]) + "Button", &choice, Fill(), captions[i], kButton, 26);
    *choices[i] = choice.gameObject();
  }
}

// Stacks the ability buttons up the right edge and reserves places for the mesh button and the
// reload controls. Each ability is recorded twice: its button in the HUD, and its rectangle in
// `places` for the combat controls that are attached later.
void BuildAbilities(HUDManager& hud, RectTransform& panel, LevelInterface& places) {
  // One ability's row: its texts, and the addresses of the two references that the loop fills.
  struct Slot {
    const char* name;
    const char* caption;
    host::Ref<host::Button>* field;
    host::Ref<RectTransform>* place;
  };
  const Slot slots[] = {{"RamButton", "RAM", &hud.ramButton, &places.ramButton},
                        {"EmpFieldButton", "EMP", &hud.empFieldButton, &places.empFieldButton},
                        {"AirSupportButton", "AIR", &hud.airSupportButton, &places.airSupportButton},
                        {"GrenadeButton", "GRENADE", &hud.grenadeButton, &places.grenadeButton}};
  // The buttons rise from y 170 in steps of 126: 170, 296, 422 and 548, each 112 high. The
  // caption's layout tests for index 3, so the grenade has to stay the last row or that test must
  // move with it.
  for (int i = 0; i < 4; ++i) {
    RectTransform& rt = Node(slots[i].name, &panel, At(1, 0, -20, 170 + 126.0f * i, 112, 112));
    // The button's own picture is a radial fill that starts full, so a cooldown can sweep the face
    // of the button without another node. The same picture takes the taps and the drags.
    host::Image& fill = Picture(rt, kButton, {}, true);
    fill.SetType(host::Image::Type::Filled);
    fill.SetFillMethod(host::Image::FillMethod::Radial360);
    fill.SetFillAmount(1.0f);
    auto& button = rt.gameObject().AddComponent<host::Button>();
    button.SetTargetGraphic(&fill);
    // The grenade's caption runs along the bottom, under the picture of the equipped kind.
    Label(std::string(slots[i].name) + "Caption", &rt, i == 3 ? Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-8, 30}} : Fill(4, 4, 4, 4),
          slots[i].caption, i == 3 ? 20 : 26);
    *slots[i].field = button;
    *slots[i].place = rt;
  }
  // Runs after the loop because its parent, places.grenadeButton, is set there. The offset of 6
  // pushes the count slightly out over the button's upper right corner.
  hud.grenadeStockText = Label("GrenadeStockText", places.grenadeButton.get(), At(1, 1, 6, 6, 48, 40), "0", 24,
                               Align::MiddleCenter, kAccent);
  // An empty slot with no picture or button, at y 674, one step above the grenade. The mesh button
  // is placed in it afterwards.
  places.meshButtonSlot = Node("MeshButtonSlot", &panel, At(1, 0, -20, 170 + 126.0f * 4, 112, 112));
  // Also an empty node, centred at the bottom. It spans y 24 to 134, below the weapon and ability
  // columns, which start at 170. The HUD holds the same object, so switching it off takes along
  // whatever has been placed inside.
  places.reloadPanel = Node("ReloadPanel", &panel, At(0.5f, 0, 0, 24, 440, 110));
  hud.reloadPanel = places.reloadPanel->gameObject();
}

// The visible nodes go on the canvas, while their controllers go on the HUD object, which does not
// depend on the panels being active.
void BuildInfoAndBanner(GameObject& hudObject, RectTransform& canvas) {
  // The strip starts 240 below the top edge, 20 under the top bar. Its text ignores raycasts, so a
  // message lying over the field does not swallow taps meant for enemies.
  RectTransform& info = Node("InfoText", &canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -240}, {-40, 110}});
  info.gameObject().AddComponent<host::CanvasGroup>();
  host::Text& infoText = info.gameObject().AddComponent<host::Text>();
  infoText.SetFontSize(28);
  infoText.SetAlignment(Align::MiddleCenter);
  infoText.SetRaycastTarget(false);
  hudObject.AddComponent<InfoTextController>().textObject = infoText;

  RectTransform& banner = Node("LevelTextPanel", &canvas, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {0, 230}});
  Picture(banner, {0.0f, 0.0f, 0.0f, 0.45f});
  // Unlike the flag animators, the banner runs on a trigger: one firing moves it from "idle" to
  // "show", and the exit time of 1 brings it back once "show" has played its full kBannerSeconds.
  // Nobody has to switch it off.
  auto trigger = std::make_shared<host::AnimatorController>("LevelText");
  trigger->AddTrigger("StartStageTextAnim");
  host::AnimatorLayer& base = trigger->AddLayer("Base");
  base.AddState("idle", 1.0f, true);
  base.AddState("show", LevelTextManager::kBannerSeconds, false);
  base.AddTransition("idle", "show").When("StartStageTextAnim");
  base.AddTransition("show", "idle").ExitTime(1.0f);
  Animate(banner.gameObject(), trigger);
  auto& levelText = hudObject.AddComponent<LevelTextManager>();
  levelText.levelTextPanel = banner.gameObject();
  // Title and condition both hang on the banner's middle line: the title's pivot is at its bottom,
  // so it reaches 110 up, and the condition's is at its top, so it reaches 90 down. Both fit the
  // 115 available on each side of the 230 high banner.
  levelText.levelTextLabel = Label("LevelTextLabel", &banner, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 110}}, "", 84);
  levelText.levelTextCondition =
      Label("LevelTextCondition", &banner, {{0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {0, 90}}, "", 60);
  levelText.rootCanvas = canvas.gameObject();
}

// Builds the talk: the tap area first, then the shutters, with the portraits, name, line and skip
// button as children of the bottom shutter, so they move with it.
void BuildDialogPanel(HUDManager& hud, RectTransform& canvas) {
  RectTransform& panel = Node("DialogPanel", &canvas, Fill());
  Animate(panel.gameObject(), FlagAnimator("DialogShutters", std::string(DialogPanel::kShowShuttersFlag)));
  // A tap anywhere on the talk moves it on by one line, as SKIP does: a player who has heard the
  // opening on an earlier try taps through it without hunting for the button. It lies under the
  // shutters and the button, so SKIP itself still takes its own presses.
  RectTransform& tapArea = Node("DialogTapArea", &panel, Fill());
  // Fully transparent, yet a raycast target: the picture is there only so that the button has
  // something to be tapped on.
  Picture(tapArea, {0, 0, 0, 0}, {}, true);
  auto& tap = tapArea.gameObject().AddComponent<host::Button>();
  // The shutters: a black band over the top and one over the bottom, the field between them.
  Plate("ShutterTop", &panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 180}}, {0, 0, 0, 0.92f});
  RectTransform& bottom = Node("ShutterBottom", &panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 420}});
  Picture(bottom, {0, 0, 0, 0.92f});
  auto& dialog = panel.gameObject().AddComponent<DialogPanel>();
  // The portraits are anchored to the shutter's top edge and rise above it: the top is 230 up and
  // the height 220, so the feet stand 10 above the black band.
  dialog.firstPerson = Picture(Node("FirstPerson", &bottom, At(0, 1, 20, 230, 180, 220)), Color::white());
  dialog.secondPerson = Picture(Node("SecondPerson", &bottom, At(1, 1, -20, 230, 180, 220)), Color::white());
  // Each portrait carries its speaker's initial and a name plate, so it reads as a person and not as
  // the name of a picture; the panel dims the listener's tile.
  auto nameplate = [](host::Image& portrait, const char* initial, const char* name) {
    RectTransform& rt = RectTransform::Of(portrait.gameObject());
    Label(std::string(name) + "Initial", &rt, Fill(0, 50, 0, 10), initial, 110, Align::MiddleCenter,
          {1.0f, 1.0f, 1.0f, 0.85f});
    RectTransform& plate = Node(std::string(name) + "NamePlate", &rt, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 44}});
    Picture(plate, {0.0f, 0.0f, 0.0f, 0.6f});
    Label(std::string(name) + "Name", &plate, Fill(), name, 30);
  };
  // The plates are children of the portraits, so both portrait fields must be set before this
  // point.
  nameplate(*dialog.firstPerson, "J", "Jack");
  nameplate(*dialog.secondPerson, "M", "Matt");
  dialog.activeJack = "Hud/Portraits/JackActive";
  dialog.inactiveJack = "Hud/Portraits/JackInactive";
  dialog.activeMatt = "Hud/Portraits/MattActive";
  dialog.inactiveMatt = "Hud/Portraits/MattInactive";
  dialog.namePerson = Label("NamePerson", &bottom, At(0, 1, 30, -20, 400, 44), "", 32, Align::MiddleLeft, kAccent);
  // The text stretches with the shutter, less 60 in width and 170 in height, and is shifted up by
  // 10. In the 420 high band that leaves 75 free above and 95 below: the speaker's name ends 64
  // from the top and the skip button reaches 88 from the bottom, so neither is overlapped.
  host::Text& line = Label("DialogText", &bottom, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-60, -170}}, "", 32,
                           Align::UpperLeft);
  // Lines come from a document: shown as written, no markup.
  line.SetSupportRichText(false);
  dialog.text = line;
  dialog.skipButton = MakeButton("SkipButton", &bottom, At(1, 0, -24, 24, 170, 64), "SKIP", kButton, 28);
  // The tap area was made before the dialog component existed, so its listener is added only now.
  // The skip button gets no listener here; it is passed on through dialog.skipButton.
  tap.onClick.AddListener(dialog, [&dialog] { dialog.SkipDialog(); });
  hud.dialogPanel = dialog;
  // Switched off last, once the whole tree is in place; the talk stays out of sight and takes no
  // taps until the panel is activated.
  panel.gameObject().SetActive(false);
}

void BuildTutorials(GameObject& hudObject, RectTransform& canvas) {
  auto& tutorials = hudObject.AddComponent<GameTutotialManager>();
  const char* names[] = {"tapEmenyTutorialPanel", "reloadTutorialPanel", "rifleTutorialPanel", "rocketTutorialPanel",
                         "grenadeTutorialPanel", "ramTutorialPanel", "empTutorialPanel", "airTutorialPanel",
                         "meshTutorialPanel", "batteriesTutorialPanel", "hotReloadTutorialPanel", "noAmmoTutorialPanel"};
  // Each tutorial is a full-screen button whose dimmed background takes the taps, so a tap
  // anywhere answers it and none reaches the battle below. The names array has its own length and
  // must have at least kTutorialCount entries, in the order of kTutorials.
  for (int i = 0; i < GameTutotialManager::kTutorialCount; ++i) {
    RectTransform& panel = Node(names[i], &canvas, Fill());
    host::Image& dim = Picture(panel, kDim, {}, true);
    auto& button = panel.gameObject().AddComponent<host::Button>();
    button.SetTargetGraphic(&dim);
    RectTransform& card = Node("Card", &panel, At(0.5f, 0.5f, 0, 0, 620, 420));
    card.SetPivot({0.5f, 0.5f});
    Picture(card, kCard);
    Label("Title", &card, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-40, 64}}, kTutorials[i].title, 44, Align::MiddleCenter,
          kAccent);
    Label("Text", &card, Fill(34, 90, 34, 100), kTutorials[i].text, 32);
    Label("TapToContinue", &card, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-40, 44}}, "Tap to continue", 24,
          Align::MiddleCenter, kSoft);
    // The stored reference is the button on the panel's root, so the manager can reach both the
    // click and, through its object, the panel itself.
    tutorials.panels[static_cast<size_t>(i)] = button;
  }
}

// Builds the pause card with its two switches and two buttons, and over it the question asked
// before quitting. The full-screen dim plate takes raycasts, so nothing behind the menu can be
// pressed.
void BuildPauseMenu(HUDManager& hud, RectTransform& canvas) {
  RectTransform& panel = Node("PauseMenuPanel", &canvas, Fill());
  Picture(panel, kDim, {}, true);
  RectTransform& card = Node("PauseCard", &panel, At(0.5f, 0.5f, 0, 0, 560, 640));
  card.SetPivot({0.5f, 0.5f});
  Picture(card, kCard);
  Label("PauseTitle", &card, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 70}}, "PAUSED", 54, Align::MiddleCenter, kAccent);
  auto& pause = panel.gameObject().AddComponent<PauseMenuManager>();
  // A switch: a track holding "ON" and "OFF" under a knob that slides over the caption not meant;
  // its look (the track's picture, the dark caption, the knob's place) follows the toggle.
  auto toggle = [&](const std::string& name, const std::string& caption, float y) -> host::Toggle& {
    // The track takes 220 of the row's 480; the caption begins at 244 and is 236 wide, ending
    // exactly at the row's edge. The toggle sits on the track, so the caption is not part of the
    // tap area.
    RectTransform& row = Node(name, &card, At(0.5f, 1, 0, y, 480, 80));
    row.SetPivot({0.5f, 1});
    RectTransform& track = Node(name + "Track", &row, At(0, 0.5f, 0, 0, 220, 72));
    host::Image& trackImage = Picture(track, Color::white(), {}, true);
    host::Text& on = Label(name + "On", &track, At(0, 0.5f, 14, 0, 92, 60), "ON", 28, Align::MiddleCenter);
    host::Text& off = Label(name + "Off", &track, At(1, 0.5f, -14, 0, 92, 60), "OFF", 28, Align::MiddleCenter);
    RectTransform& knob = Node(name + "Knob", &track, At(0, 1, 6, -6, 60, 60));
    Picture(knob, kCard);
    host::Text& check = Label(name + "Check", &knob, Fill(), "\u2713", 40, Align::MiddleCenter, kAccent);
    Label(name + "Caption", &row, At(0, 0.5f, 244, 0, 236, 70), caption, 32, Align::MiddleLeft);
    auto& t = track.gameObject().AddComponent<host::Toggle>();
    t.SetGraphic(&check);
    // Sets the starting position without calling change listeners, so building the menu does not
    // count as the player touching a setting.
    t.SetIsOnWithoutNotify(true);
    auto& look = track.gameObject().AddComponent<ToggleController>();
    // The field named checkMark receives the whole knob, with the tick as its child; the tick
    // itself is the toggle's graphic, set above.
    look.checkMark = knob.gameObject();
    look.background = trackImage.gameObject();
    look.textOn = on.gameObject();
    look.textOff = off.gameObject();
    look.backgroundOn = "UI/Toggle/TrackOn";
    look.backgroundOff = "UI/Toggle/TrackOff";
    look.backgroundOnColor = kAccent;
    look.backgroundOffColor = kSoft;
    return t;
  };
  pause.musicToggle = toggle("MusicToggle", "Music", -130);
  pause.sfxToggle = toggle("SfxToggle", "Sound effects", -230);
  host::Button& resume = MakeButton("ResumeButton", &card, At(0.5f, 0, 0, 150, 440, 96), "RESUME", kAccent, 38);
  resume.onClick.AddListener(pause, [&pause] { pause.ClosePausePanel(); });
  host::Button& quit = MakeButton("QuitButton", &card, At(0.5f, 0, 0, 36, 440, 90), "QUIT STAGE", kButton, 32);
  // Quitting takes two steps: this button only opens the question, and FinishGame runs from the
  // confirm button there.
  quit.onClick.AddListener(pause, [&pause] { pause.QuitPopUpShow(); });

  // Made after the card and as large as the panel, so while it is open its dim plate keeps taps
  // from the menu's own buttons.
  RectTransform& popup = Node("QuitGamePopUp", &panel, Fill());
  Picture(popup, kDim, {}, true);
  RectTransform& ask = Node("QuitCard", &popup, At(0.5f, 0.5f, 0, 0, 560, 360));
  ask.SetPivot({0.5f, 0.5f});
  Picture(ask, kCard);
  Label("QuitQuestion", &ask, Fill(30, 150, 30, 30), "Quit the stage?\nIt counts as a lost stage; you keep what you collected.",
        30);
  // Two buttons of 235 with 30 at each side and between them fill the card's width of 560.
  host::Button& confirm = MakeButton("ConfirmQuitButton", &ask, At(0, 0, 30, 30, 235, 90), "QUIT", kBarrier, 34);
  confirm.onClick.AddListener(pause, [&pause] { pause.FinishGame(); });
  host::Button& cancel = MakeButton("CancelQuitButton", &ask, At(1, 0, -30, 30, 235, 90), "CANCEL", kButton, 34);
  cancel.onClick.AddListener(pause, [&pause] { pause.QuitPopUpHide(); });
  pause.quitGamePopUp = popup.gameObject();
  popup.gameObject().SetActive(false);
  hud.pauseMenuPanel = panel.gameObject();
}

// The fade is passed in because it must be created before the banner to lie under it, whereas this
// panel is built last and covers everything else on the overlay.
void BuildFinishScreen(GameObject& hudObject, RectTransform& canvas, host::Image& stageEndFade) {
  auto& finish = hudObject.AddComponent<FinishScreenManager>();
  finish.stageEndFade = stageEndFade;
  RectTransform& panel = Node("GameOverPanel", &canvas, Fill());
  Picture(panel, {0.03f, 0.04f, 0.07f, 0.9f}, {}, true);
  finish.gameOverPanel = panel.gameObject();

  RectTransform& complete = Node("StageCompletePanel", &panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 130}});
  Picture(complete, {0.15f, 0.45f, 0.2f, 0.9f});
  finish.stageCompletePanel = complete.gameObject();
  finish.stageCompleteLabel = Label("StageCompleteLabel", &complete, Fill(), "", 60);
  // Takes the same rectangle as the "complete" panel. The two are alternatives: shown together,
  // this one would cover the other.
  RectTransform& failed = Node("StageFailedPanel", &panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 130}});
  Picture(failed, {0.5f, 0.12f, 0.1f, 0.9f});
  finish.stageFailedPanel = failed.gameObject();
  finish.stageFailedLabel = Label("StageFailedLabel", &failed, Fill(), "", 60);

  RectTransform& experience = Node("ExperiencePanel", &panel, At(0.5f, 1, 0, -300, 640, 120));
  experience.SetPivot({0.5f, 1});
  finish.experiencePanel = experience.gameObject();
  finish.currentLevelLabel = Label("CurrentLevelLabel", &experience, At(0, 1, 0, 0, 200, 60), "", 44, Align::MiddleLeft);
  finish.nextLevelLabel = Label("NextLevelLabel", &experience, At(1, 1, 0, 0, 200, 60), "", 40, Align::MiddleRight, kSoft);
  // Laid out by hand because Bar returns just the fill, and this screen keeps references to both
  // the track and the fill.
  RectTransform& barTrack = Node("ExperienceBar", &experience, At(0.5f, 0, 0, 10, 640, 40));
  barTrack.SetPivot({0.5f, 0});
  finish.experienceBar = Picture(barTrack, kTrack);
  host::Image& fill = Picture(Node("ExperienceFillBar", &barTrack, Fill(3, 3, 3, 3)), {0.45f, 0.75f, 1.0f, 1.0f});
  fill.SetType(host::Image::Type::Filled);
  fill.SetFillMethod(host::Image::FillMethod::Horizontal);
  finish.experienceFillBar = fill;

  // The block is 380 high from 460 down, so it runs to 840, past the top of the perks at 760. The
  // contents do not meet, as the last row ends at 460 + 180 + 60 = 700. A fourth row at -270 would
  // end at 790 and run into the perks.
  RectTransform& resources = Node("ResourcePanel", &panel, At(0.5f, 1, 0, -460, 640, 380));
  resources.SetPivot({0.5f, 1});
  finish.resourcePanel = resources.gameObject();
  // Builds one line of the results and fills the references passed in. `bonus` is a pointer
  // because it may be absent: batteries pass nullptr and get no bonus label. The name is also the
  // last part of the icon's path. The icon is 50 high against the label's 60, so it is set 5 lower
  // to centre it.
  auto row = [&](const std::string& name, float y, Color colour, host::Ref<GameObject>& label, host::Ref<GameObject>& icon,
                 host::Ref<host::Text>& earned, host::Ref<host::Text>* bonus, const std::string& caption) {
    label = Label(name + "Label", &resources, At(0, 1, 70, y, 260, 60), caption, 36, Align::MiddleLeft).gameObject();
    icon = Picture(Node(name + "Icon", &resources, At(0, 1, 0, y - 5, 50, 50)), colour, "Hud/Icons/" + name).gameObject();
    earned = Label(name + "Earned", &resources, At(1, 1, -170, y, 160, 60), "+0", 40, Align::MiddleRight);
    if (bonus) *bonus = Label(name + "BonusEarned", &resources, At(1, 1, 0, y, 150, 60), "+0", 32, Align::MiddleRight, kAccent);
  };
  row("Experience", 0, {0.45f, 0.75f, 1.0f, 1.0f}, finish.experienceLabel, finish.experienceIcon, finish.experienceEarned,
      &finish.experienceBonusEarned, "Experience");
  row("Tokens", -90, {1.0f, 0.8f, 0.25f, 1.0f}, finish.tokensLabel, finish.tokensIcon, finish.tokensEarned,
      &finish.tokensBonusEarned, "Tokens");
  row("Batteries", -180, {0.4f, 0.95f, 0.5f, 1.0f}, finish.batteriesLabel, finish.batteriesIcon, finish.batteriesEarned,
      nullptr, "Batteries");

  RectTransform& perksPanel = Node("PerksPanel", &panel, At(0.5f, 1, 0, -760, 640, 200));
  perksPanel.SetPivot({0.5f, 1});
  finish.perksPanel = perksPanel.gameObject();
  finish.bonusLabel = Label("BonusLabel", &perksPanel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}}, "Perks won", 32,
                            Align::MiddleCenter, kSoft)
                          .gameObject();
  // The slots are centred at -170, 0 and 170, which leaves 40 between frames of 130. As in the top
  // bar, the list keeps the frame and the icon inside starts inactive.
  for (int i = 0; i < 3; ++i) {
    RectTransform& slot = Node("PerkBonus" + std::to_string(i), &perksPanel, At(0.5f, 0, -170 + 170.0f * i, 10, 130, 130));
    slot.SetPivot({0.5f, 0});
    host::Image& frame = Picture(slot, kTrack);
    RectTransform& icon = Node("PerkBonusIcon", &slot, Fill(10, 10, 10, 10));
    Picture(icon, Color::white());
    icon.gameObject().SetActive(false);
    finish.perksList.emplace_back(frame);
  }
  finish.gameOverContinueButton = MakeButton("GameOverContinueButton", &panel, At(0.5f, 0, 0, 90, 460, 110), "CONTINUE",
                                             kAccent, 42);
  // Centre the fixed-size blocks on their anchor.
  for (RectTransform* rt : {&experience, &resources, &perksPanel}) rt->SetPivot({0.5f, 1});
  RectTransform::Of(finish.gameOverContinueButton->gameObject()).SetPivot({0.5f, 0});
}

}  // namespace

// Any type outside 0 to kTutorialCount - 1 gives an empty string, so -1 or a value past the last
// tutorial never reads beyond the table. The pointer refers to static text and must not be freed.
const char* TutorialTitle(int type) {
  return type >= 0 && type < GameTutotialManager::kTutorialCount ? kTutorials[type].title : "";
}
// Same range rule as TutorialTitle.
const char* TutorialText(int type) {
  return type >= 0 && type < GameTutotialManager::kTutorialCount ? kTutorials[type].text : "";
}

// Builds the battle controls on a canvas of order 10 and everything that must cover them on one of
// order 30. Call it before the combat controls are built, since they are placed in the slots it
// returns.
LevelInterface BuildLevelInterface() {
  LevelInterface places;
  RectTransform& canvas = RectTransform::Create("InterfaceCanvas");
  canvas.gameObject().AddComponent<host::Canvas>().SetSortingOrder(10);
  places.canvas = canvas;

  GameObject& hudObject = GameObject::Create("HUD");
  auto& hud = hudObject.AddComponent<HUDManager>();

  // The battle interface proper: hidden through its group and flag while the opening and dialogues run.
  RectTransform& hudPanel = Node("HUDPanel", &canvas, Fill());
  auto& group = hudPanel.gameObject().AddComponent<host::CanvasGroup>();
  // Invisible and transparent to taps from the start: alpha alone would leave unseen buttons that
  // still take presses. The HUD's display flag drives the panel's animator.
  group.SetAlpha(0.0f);
  group.SetBlocksRaycasts(false);
  Animate(hudPanel.gameObject(), FlagAnimator("HUDPanel", std::string(HUDManager::kDisplayHudFlag)));
  hud.hudPanel = hudPanel.gameObject();
  BuildTopBar(hud, hudPanel);
  BuildWeaponSelector(hud, hudPanel);
  BuildAbilities(hud, hudPanel, places);
  // Relies on BuildTopBar having set hud.pauseButton, so it cannot move above that call.
  hud.pauseButton->onClick.AddListener(hud, [&hud] { hud.OpenPausePanel(); });

  // Talk, tutorials, pause and results cover every battle control, the combat ones included.
  RectTransform& overlay = RectTransform::Create("InterfaceOverlayCanvas");
  overlay.gameObject().AddComponent<host::Canvas>().SetSortingOrder(30);
  // The darkening of the field at a stage's end lies under the banner, which stays readable on it.
  host::Image& stageEndFade = Plate("StageEndFade", &overlay, Fill(), {0.0f, 0.0f, 0.0f, 0.0f});
  // The order of these calls is the stacking order on the overlay: message and banner lowest, then
  // the talk, the tutorials, the pause menu and the results on top.
  BuildInfoAndBanner(hudObject, overlay);
  BuildDialogPanel(hud, overlay);
  BuildTutorials(hudObject, overlay);
  BuildPauseMenu(hud, overlay);
  BuildFinishScreen(hudObject, overlay, stageEndFade);
  return places;
}

}  // namespace vexa::scenes
