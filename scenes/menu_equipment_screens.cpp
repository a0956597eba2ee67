/*
 * Assembles the perks grid, the battle gear tiles and two courage popups out of nodes, pictures,
 * labels and buttons. Small helpers turn a Place into a node with the components a tile or button
 * needs, and the three Build functions combine them. What changes at run time is handed to the
 * manager components through their fields; no tap listener is attached here. Creation order
 * matters, since later siblings draw over earlier ones, and BuildCouragePopups needs
 * preGame.currentPanel to be set already.
 */
#include "scenes/menu_equipment_screens.h"

#include <memory>
#include <string>

#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "host/animator.h"
#include "host/animator_controller.h"
#include "host/toggle.h"
#include "menu/battle_gear_panel.h"
#include "menu/battle_gear_panel_manager.h"
#include "menu/idle_state_machine.h"
#include "menu/no_courage_pop_up_manager.h"
#include "menu/perk_plate.h"
#include "menu/refill_usage_popup_manager.h"
#include "menu/perks_panel_manager.h"
#include "menu/pick_perk_plate.h"
#include "menu/pre_game_update_manager.h"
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

// Beside the menus' shared palette (scenes/menu_palette.h), the equipment screens' own colours.
constexpr Color kPicked{1.0f, 0.8f, 0.45f, 1.0f};  // the icon of a picked perk, warmed towards the accent
constexpr Color kGreen{0.55f, 0.85f, 0.25f, 1.0f};

// Both anchors are the same point, so w and h are the real size, and x, y lead from that point to
// the pivot, with y growing upwards. At(0, 1, 12, -50, 84, 84, {0, 1}) puts the upper left corner
// of a square 12 right of and 50 below the parent's own.
Place At(float ax, float ay, float x, float y, float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
  return {{ax, ay}, {ax, ay}, pivot, {x, y}, {w, h}};
}
// Anchored to the parent's whole upper edge, so the width is given as a difference from the
// parent's: the side margin counts twice and is negative. TopStrip(8, 36, 12) in a tile 340 wide
// starts 8 below the top and is 340 - 24 = 316 wide.
Place TopStrip(float top, float height, float sideMargin = 0) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * sideMargin, height}};
}

// The last argument of Picture makes the image take taps, so a tile drawn over others also shields
// them. One that should not do so has to clear its raycast target afterwards, as the "full" marker
// and the perk lock cover do.
RectTransform& Tile(const std::string& name, RectTransform* parent, const Place& place, Color color,
                    const std::string& sprite) {
  RectTransform& rt = Node(name, parent, place);
  Picture(rt, color, sprite, true);
  return rt;
}

// Needs the image to be on the node already, because it is looked up here as the button's target
// graphic; call Tile or Picture on the node first.
host::Button& ButtonOn(RectTransform& rt) {
  auto& button = rt.gameObject().AddComponent<host::Button>();
  button.SetTargetGraphic(rt.gameObject().GetComponent<host::Image>());
  return button;
}

host::Button& CaptionButton(const std::string& name, RectTransform* parent, const Place& place, const std::string& caption,
                            const std::string& sprite, Color color, int fontSize) {
  RectTransform& rt = Tile(name, parent, place, color, sprite);
  host::Button& button = ButtonOn(rt);
  Label(name + "Caption", &rt, Fill(8, 4, 8, 4), caption, fontSize);
  rt.gameObject().AddComponent<TextButton>();
  return button;
}

// A lock cover's unlock animation: "locked" until "isIdle" is cleared, then a short "unlock" that
// ends in "idle", where IdleStateMachine hides the cover.
std::shared_ptr<host::AnimatorController> GearLockController() {
  auto c = std::make_shared<host::AnimatorController>("GearLockPanel");
  // The flag starts true because "locked" is left as soon as it is false; starting false, the
  // cover would unlock at once.
  c->AddBool(IdleStateMachine::kIdleFlag, true);
  host::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("locked", 1.0f, true);
  base.AddState("unlock", 0.5f);
  base.AddState("idle", 1.0f, true);
  base.AddTransition("locked", "unlock").WhenNot(IdleStateMachine::kIdleFlag);
  base.AddTransition("unlock", "idle").ExitTime(1.0f);
  base.AddBehaviour<IdleStateMachine>("idle");
  return c;
}

// One gear tile in a slot of 340 x 290: icon, title, level, stock, the equip switch (grenades), and
// at the bottom the refill (or buy) button, the courage-box button or the "full" marker.
BattleGearPanel& BuildGearTile(RectTransform& slot, BattleGearType type,
                               const std::shared_ptr<host::AnimatorController>& lockController) {
  auto& tile = slot.gameObject().AddComponent<BattleGearPanel>();
  tile.panelButton = ButtonOn(slot);
  tile.normalPanel = "Menu/BattleGear/Tile";
  tile.selectedPanel = "Menu/BattleGear/Tile-selected";
  tile.lockBgPanel = "Menu/BattleGear/TileLock";
  tile.pressedLockBgPanel = "Menu/BattleGear/TileLock-pressed";
  tile.normalPanelColor = kTile;
  tile.selectedPanelColor = kSelectedTile;
  tile.greenTextColor = kGreen;

  // Taps on the content or the lock cover bubble up to the slot's button.
  RectTransform& content = Tile("Content", &slot, Fill(), kTile, tile.normalPanel);
  tile.contentPanel = content.gameObject();
  tile.titleText = Label("Title", &content, TopStrip(8, 36, 12), "", 24, A::MiddleLeft);
  tile.iconImage = Picture(Node("Icon", &content, At(0, 1, 12, -50, 84, 84, {0, 1})), Color::white());
  tile.levelTitleText = Label("LevelTitle", &content, At(0, 1, 110, -56, 110, 28, {0, 1}), "LEVEL", 18, A::MiddleLeft,
                              kSoftText);
  tile.levelText = Label("Level", &content, At(0, 1, 222, -56, 100, 28, {0, 1}), "", 20, A::MiddleLeft);
  // The courage box tile counts the player's courage, the others their own stock.
  Label("StockTitle", &content, At(0, 1, 110, -92, 110, 28, {0, 1}), type == BattleGearType::CourageBox ? "COURAGE" : "STOCK",
        18, A::MiddleLeft, kSoftText);
  tile.quantityText = Label("Quantity", &content, At(0, 1, 222, -92, 110, 28, {0, 1}), "", 22, A::MiddleLeft);

  // Only the two grenade types get the switch; for the others equipBG, equipCM and equipToggle are
  // not assigned here, so code that uses them must allow for that. The strip covers 144 to 196
  // below the top, between the icon, which ends at 134, and the bottom row, which starts at 290 -
  // 76 = 214.
  if (type == BattleGearType::ExplosionGrenade || type == BattleGearType::EMPGrenade) {
    RectTransform& equip = Tile("EquipToggle", &content, At(0.5f, 1, 0, -144, 316, 52, {0.5f, 1}), kPanel,
                                "Menu/BattleGear/EquipBG");
    tile.equipBG = equip.gameObject();
    auto& toggle = equip.gameObject().AddComponent<host::Toggle>();
    RectTransform& box = Node("CheckBox", &equip, At(0, 0.5f, 10, 0, 34, 34, {0, 0.5f}));
    Picture(box, kDim);
    host::Image& check = Picture(Node("CheckMark", &box, Fill(6, 6, 6, 6)), kGreen, "Menu/BattleGear/Check", true);
    tile.equipCM = check.gameObject();
    toggle.SetGraphic(&check);
    toggle.SetTargetGraphic(equip.gameObject().GetComponent<host::Image>());
    Label("Caption", &equip, Fill(56, 0, 8, 0), "Equip", 24, A::MiddleLeft);
    tile.equipToggle = equip.gameObject();
  }

  // The refill button, the courage button and the "full" marker share this one place and overlap
  // exactly. They are left active here, the last built on top, so it is up to the panel's code to
  // show the one that fits the state.
  const Place bottom = At(0.5f, 0, 0, 10, 316, 66, {0.5f, 0});
  RectTransform& refill = Tile("RefillButton", &content, bottom, kActionTile, "Menu/Buttons/Refill");
  ButtonOn(refill);
  refill.gameObject().AddComponent<TextButton>();
  // Across the 316 units the caption takes 14 to 164, the token icon 176 to 206 and the price 210
  // to 304. A longer caption or price has to fit its span, or the three run into each other.
  Label("Caption", &refill, At(0, 0.5f, 14, 0, 150, 50, {0, 0.5f}), type == BattleGearType::Battery ? "Buy one" : "Refill",
        24, A::MiddleLeft);
  Picture(Node("TokenIcon", &refill, At(1, 0.5f, -110, 0, 30, 30, {1, 0.5f})), Color::white(), "Menu/Icons/Tokens");
  tile.priceText = Label("Price", &refill, At(1, 0.5f, -12, 0, 94, 50, {1, 0.5f}), "", 24, A::MiddleRight);
  tile.refillButton = refill.gameObject();

  if (type == BattleGearType::CourageBox) {
    RectTransform& use = Tile("CourageButton", &content, bottom, kActionTile, "Menu/Buttons/CourageBox");
    ButtonOn(use);
    use.gameObject().AddComponent<TextButton>();
    tile.courageBoxCountText = Label("Caption", &use, Fill(8, 2, 8, 2), "", 20);
    tile.courageButton = use.gameObject();
  }

  RectTransform& full = Tile("MaxedOut", &content, bottom, kPanel, "Menu/BattleGear/Full");
  full.gameObject().GetComponent<host::Image>()->SetRaycastTarget(false);
  Label("Caption", &full, Fill(), type == BattleGearType::CourageBox ? "Courage is full" : "Stock is full", 24,
        A::MiddleCenter, kAccent);
  tile.maxedOutButton = full.gameObject();

  // Built after Content and of the same size, so it lies over it and, as a tap target, keeps the
  // refill button and the equip switch beneath out of reach while it is shown.
  RectTransform& lock = Tile("Lock", &slot, Fill(), kLock, tile.lockBgPanel);
  tile.lockTitleText = Label("LockTitle", &lock, TopStrip(14, 40, 10), "", 26, A::MiddleCenter, kSoftText);
  Picture(Node("LockIcon", &lock, At(0.5f, 0.5f, 0, 4, 64, 64)), Color::white(), "Menu/Icons/Lock");
  tile.lockLevel = Label("LockLevel", &lock, At(0.5f, 0.5f, 0, -60, 280, 44), "", 28);
  auto& animator = lock.gameObject().AddComponent<host::Animator>();
  animator.SetUpdateMode(host::AnimatorUpdateMode::UnscaledTime);  // the menu never pauses
  animator.SetController(lockController);
  tile.lockPanel = lock.gameObject();
  return tile;
}

// Gives back the box to fill, while root receives the dimmed full-screen layer behind it, so
// hiding root hides the whole popup. The layer takes taps, which keeps the screen behind from
// being pressed. Root is left active; the caller hides it once the box is filled.
RectTransform& PopupBox(const std::string& name, RectTransform& canvas, host::Ref<host::GameObject>& root, float w,
                        float h) {
  RectTransform& dim = Tile(name, &canvas, Fill(), kDim, "");
  root = dim.gameObject();
  return Tile("Box", &dim, At(0.5f, 0.5f, 0, 0, w, h), kPanel, "Menu/Popups/Box");
}

}  // namespace

void BuildPerksScreen(RectTransform& workArea, PreGameUpdateManager& preGame) {
  RectTransform& panel = Node("PerksPanel", &workArea, Fill());
  auto& manager = panel.gameObject().AddComponent<PerksPanelManager>();
  auto& group = panel.gameObject().AddComponent<ToggleButtonGroup>();
  preGame.perksPanel = panel.gameObject();

  Label("PicksTitle", &panel, TopStrip(0, 28), "Picked for the next stage (tap one to put it back)", 20,
        A::MiddleCenter, kSoftText);
  // The - 1 centres three slots: 150 apart, they sit at -150, 0 and 150, with 14 between slots 136
  // wide. Another number of picks needs another offset to stay centred.
  for (int i = 0; i < PerksPanelManager::kMaxPicks; ++i) {
    RectTransform& rt = Tile("PickSlot" + std::to_string(i), &panel,
                             At(0.5f, 1, (static_cast<float>(i) - 1.0f) * 150.0f, -32, 136, 90, {0.5f, 1}), kTile, "");
    auto& slot = rt.gameObject().AddComponent<PickPerkPlate>();
    slot.button = ButtonOn(rt);
    Label("Empty", &rt, Fill(), "Empty", 20, A::MiddleCenter, kSoftText);
    // The icon lies over the word "Empty" and carries the title as its child, so hiding the icon
    // alone turns the slot back into an empty one.
    RectTransform& icon = Node("Icon", &rt, Fill(6, 6, 6, 6));
    slot.perkImage = Picture(icon, kPicked);
    slot.titleText = Label("Title", &icon, Fill(4, 2, 4, 2), "", 17, A::MiddleCenter, Color::black());
    manager.pickPerkPlates.emplace_back(slot);
  }

  // Six columns of four rows, in the order of the stage that opens each perk.
  constexpr int kColumns = 6;
  for (std::size_t i = 0; i < PerksPanelManager::kPerkPlateCount; ++i) {
    // Plate 8, for example, goes to column 8 % 6 = 2 and row 8 / 6 = 1, so x is (2 - 2.5) * 114 =
    // -57 and y is -132 - 98 = -230. The 2.5 is the middle of columns 0 to 5 and centres the grid.
    const int column = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    RectTransform& rt = Tile("PerkPlate" + std::to_string(i), &panel,
                             At(0.5f, 1, (static_cast<float>(column) - 2.5f) * 114.0f, -132.0f - row * 98.0f, 108, 92,
                                {0.5f, 1}),
                             kTile, "Menu/Perks/Plate-off");
    auto& plate = rt.gameObject().AddComponent<PerkPlate>();
    host::Button& button = ButtonOn(rt);
    auto& toggle = rt.gameObject().AddComponent<ToggleButton>();
    toggle.onImage = "Menu/Perks/Plate-on";
    toggle.offImage = "Menu/Perks/Plate-off";
    toggle.onColor = kTabOn;
    toggle.offColor = kTile;
    plate.toggleButton = button;
    // The count comes first: it is the caption the toggle darkens on the light "on" tile.
    plate.countText = Label("Count", &rt, At(1, 0, -6, 2, 60, 26, {1, 0}), "0", 20, A::MiddleRight);
    RectTransform& icon = Node("Icon", &rt, At(0.5f, 1, 0, -5, 100, 60, {0.5f, 1}));
    plate.perkImage = Picture(icon, Color::white());
    plate.titleText = Label("Title", &icon, Fill(3, 1, 3, 1), "", 14, A::MiddleCenter, Color::black());
    plate.normalColor = Color::white();
    plate.pickedColor = kPicked;
    RectTransform& cover = Tile("Locked", &rt, Fill(), kLock, "");
    cover.gameObject().GetComponent<host::Image>()->SetRaycastTarget(false);  // the plate takes the tap
    Picture(Node("LockIcon", &cover, At(0.5f, 1, 0, -10, 40, 40, {0.5f, 1})), Color::white(), "Menu/Icons/Lock");
    plate.lockStageText = Label("LockStage", &cover, At(0.5f, 0, 0, 6, 100, 28, {0.5f, 0}), "", 18, A::MiddleCenter, kSoftText);
    plate.disableImage = cover.gameObject();
    manager.perkPlates.emplace_back(plate);
    // Appended in the same pass as perkPlates, so one index means the same plate in both lists;
    // keep the two together.
    group.buttons.emplace_back(button);
  }

  // The fourth row ends 132 + 3 * 98 + 92 = 518 below the top, so the title at 526 just clears it.
  // A fifth row would run into these texts.
  manager.titleText = Label("PerkTitle", &panel, TopStrip(526, 36), "", 26, A::MiddleCenter, kAccent);
  manager.contentText = Label("PerkDescription", &panel, TopStrip(564, 52, 20), "", 20, A::UpperCenter, kSoftText);
  // Hangs from the lower edge while the rest hangs from the upper one. The description ends at 564
  // + 52 = 616 and the button reaches 64 up, so the work area must be at least 680 high to keep
  // them apart.
  manager.equipButton = CaptionButton("EquipButton", &panel, At(0.5f, 0, 0, 4, 280, 60, {0.5f, 0}), "Equip",
                                      "Menu/Buttons/Equip", kActionTile, 28);
}

void BuildBattleGearScreen(RectTransform& workArea, PreGameUpdateManager& preGame) {
  RectTransform& panel = Node("BattleGearPanel", &workArea, Fill());
  auto& manager = panel.gameObject().AddComponent<BattleGearPanelManager>();
  preGame.battleGearPanel = panel.gameObject();
  const auto lockController = GearLockController();
  for (int i = 0; i < BattleGearPanelManager::kTileCount; ++i) {
    const float x = (i % 2 == 0) ? -175.0f : 175.0f;
    // The integer division i / 2 puts tiles 0 and 1 in one row. Tile 3 lands at x = 175, y = -300;
    // rows 300 apart leave 10 between tiles 290 high, the same gap as between the two columns.
    const float y = -static_cast<float>(i / 2) * 300.0f;
    RectTransform& slot = Node("GearSlot" + std::to_string(i), &panel, At(0.5f, 1, x, y, 340, 290, {0.5f, 1}));
    Picture(slot, Color{1, 1, 1, 0}, "", true);  // takes the taps the tile's pictures let through
    // The cast takes the loop index as the gear type, so the values of BattleGearType must run
    // from 0 without gaps for kTileCount tiles, in the order in which they are to appear.
    manager.battleGearPanels.emplace_back(BuildGearTile(slot, static_cast<BattleGearType>(i), lockController));
  }
  manager.descriptionText = Label("Description", &panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 36}, {-40, 50}}, "", 21,
                                  A::MiddleCenter, kSoftText);
  // The hero's words while he speaks a refill line.
  manager.subtitleText = Label("Subtitle", &panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 34}}, "", 22,
                               A::MiddleCenter, kAccent);
  manager.subtitleText->gameObject().SetActive(false);
}

void BuildCouragePopups(RectTransform& canvas, PreGameUpdateManager& preGame, NoCouragePopUpManager& noCourage,
                        RefillUsagePopupManager& refillUsage) {
  {
    RectTransform& box = PopupBox("NoCouragePopup", canvas, noCourage.currentPanel, 620, 560);
    noCourage.titleText = Label("Title", &box, TopStrip(20, 60, 20), "Out of Courage", 34, A::MiddleCenter, kAccent);
    noCourage.contentText = Label("Content", &box, TopStrip(90, 230, 30), "", 26);
    Picture(Node("BoxIcon", &box, At(0, 0, 40, 130, 64, 64, {0, 0})), Color::white(), "Menu/Icons/BattleGear/courage-box");
    Label("BoxTitle", &box, At(0, 0, 120, 166, 300, 34, {0, 0}), "Courage Refill Box", 24, A::MiddleLeft);
    noCourage.availableCourageText = Label("Available", &box, At(0, 0, 120, 130, 300, 34, {0, 0}), "", 24, A::MiddleLeft);
    noCourage.playButton = CaptionButton("UseBoxButton", &box, At(0.5f, 0, -140, 24, 250, 84, {0.5f, 0}), "Use Box & Play",
                                         "Menu/Buttons/Play", kAccent, 26);
    noCourage.backButton =
        CaptionButton("WaitButton", &box, At(0.5f, 0, 140, 24, 250, 84, {0.5f, 0}), "Wait", "Menu/Buttons/Cancel", kTile, 28)
            .gameObject();
    // Copied now, not looked up later: the pre-game screen's root must be set before this call, or
    // the popup would keep an unset panel to go back to.
    noCourage.prevoiusPanel = preGame.currentPanel;
    noCourage.currentPanel->SetActive(false);
  }
  {
    RectTransform& box = PopupBox("RefillUsagePopup", canvas, refillUsage.currentPanel, 620, 400);
    refillUsage.titleText = Label("Title", &box, TopStrip(20, 60, 20), "Courage Refill", 34, A::MiddleCenter, kAccent);
    // The margins clear the title, which ends at 20 + 60 = 80 against the text's 90, and the
    // buttons, which reach 24 + 80 = 104 against its 120.
    refillUsage.contentText = Label("Content", &box, Fill(30, 120, 30, 90), "Use a Courage Refill Box to fill your courage?", 26);
    refillUsage.playButton = CaptionButton("UseButton", &box, At(0.5f, 0, -140, 24, 240, 80, {0.5f, 0}), "Use",
                                           "Menu/Buttons/Ok", kAccent, 30);
    refillUsage.backButton =
        CaptionButton("CancelButton", &box, At(0.5f, 0, 140, 24, 240, 80, {0.5f, 0}), "Cancel", "Menu/Buttons/Cancel", kTile, 30)
            .gameObject();
    refillUsage.prevoiusPanel = preGame.currentPanel;
    refillUsage.currentPanel->SetActive(false);
  }
}

}  // namespace vexa::scenes
