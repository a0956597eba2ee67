/*
 * Lays out the bonus panel, the bonus confirmation popup and the prize popup as widget trees under
 * a canvas, and hands the widgets that change later to the managers passed in. The bonus panel and
 * the prize popup both read the pre-game manager's current panel while they are built, so that
 * panel has to be set first. Later siblings lie over earlier ones, which makes the order of
 * creation part of the layout.
 */
#include "scenes/menu_bonus_screens.h"

#include <memory>
#include <string>

#include "fx/object_scaler_controller.h"
#include "fx/plane_distortion_fx.h"
#include "host/button.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/material.h"
#include "host/rect_transform.h"
#include "host/text.h"
#include "menu/bonus_ads_button.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_manager.h"
#include "menu/bonus_plate.h"
#include "menu/pre_game_update_manager.h"
#include "menu/prize_popup_manager.h"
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

// Beside the menus' shared palette (scenes/menu_palette.h), the plates' own colours.
constexpr Color kPlateBack{0.22f, 0.3f, 0.46f, 1.0f};
constexpr Color kSocial{0.2f, 0.55f, 0.9f, 1.0f};

// Both anchors are the same point, so w and h are the real size and x, y the pivot's offset from
// that point. At(0.5f, 0, 0, 230, 480, 80, {0.5f, 0}) is a 480 x 80 box, centred, with its lower
// edge 230 above the parent's bottom.
Place At(float ax, float ay, float x, float y, float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
  return {{ax, ay}, {ax, ay}, pivot, {x, y}, {w, h}};
}
// The anchors span the parent's width, so the width given is a difference: a side margin of 20 in
// a box 620 wide passes -40 and yields 580.
Place TopStrip(float top, float height, float sideMargin = 0) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * sideMargin, height}};
}

// Unlike a bare Picture, a tile also catches taps, so it can carry a button or shield what lies
// under it.
RectTransform& Tile(const std::string& name, RectTransform* parent, const Place& place, Color color,
                    const std::string& sprite = {}) {
  RectTransform& rt = Node(name, parent, place);
  Picture(rt, color, sprite, true);
  return rt;
}

// The object needs its Image before this call, since the button takes it as its target graphic.
host::Button& ButtonOn(RectTransform& rt) {
  auto& button = rt.gameObject().AddComponent<host::Button>();
  button.SetTargetGraphic(rt.gameObject().GetComponent<host::Image>());
  return button;
}

host::Button& CaptionButton(const std::string& name, RectTransform* parent, const Place& place,
                            const std::string& caption, Color color, const std::string& sprite, int fontSize = 28) {
  RectTransform& rt = Tile(name, parent, place, color, sprite);
  Label("Caption", &rt, Fill(), caption, fontSize);
  return ButtonOn(rt);
}

// Places the plate in a grid of three columns centred on the parent's top edge. Index 5 is column
// 2, row 1, so it sits at x 222, y -242.
BonusPlate& BuildPlate(RectTransform& grid, int index) {
  constexpr float w = 200, h = 220, gap = 22;
  const int column = index % 3, row = index / 3;
  RectTransform& slot = Node("Plate" + std::to_string(index), &grid,
                             At(0.5f, 1, (static_cast<float>(column) - 1.0f) * (w + gap),
                                -static_cast<float>(row) * (h + gap), w, h, {0.5f, 1}));
  auto& plate = slot.gameObject().AddComponent<BonusPlate>();

  // The face-down side lies under the prize side, which is hidden until the plate is turned (or
  // shown greyed over it once the picks are used up); the picture and amount take no taps.
  RectTransform& face = Tile("Face", &slot, Fill(), kPlateBack);
  plate.bonusButton = ButtonOn(face);
  RectTransform& sign = Node("QuestionSign", &face, At(0.5f, 0.5f, 0, 0, 110, 140));
  plate.bonusQuestionSign = sign.gameObject();
  Picture(sign, kPanel);
  Label("Mark", &sign, Fill(), "?", 96, A::MiddleCenter, kAccent);
  // The effect gets a material made for this plate, so distorting one question mark does not
  // involve the others.
  auto& distortion = sign.gameObject().AddComponent<PlaneDistortionFX>();
  distortion.material = PlaneDistortionFX::CreateMaterial();
  distortion.plane = sign.gameObject();

  RectTransform& image = Node("Image", &slot, At(0.5f, 1, 0, -14, 120, 120, {0.5f, 1}));
  plate.bonusImage = Picture(image, Color::white());
  // Starts empty, like the picture above it. Measured from the plate's bottom, the claim button
  // takes 6 to 60 and this text 64 to 120.
  plate.bonusName = Label("Name", &slot, At(0.5f, 0, 0, 64, 196, 56, {0.5f, 0}), "", 30, A::MiddleCenter, kAccent);
  plate.claimButton = CaptionButton("ClaimButton", &slot, At(0.5f, 0, 0, 6, 180, 54, {0.5f, 0}), "Claim", kAccent, "", 26);
  return plate;
}

}  // namespace

void BuildBonusScreen(RectTransform& canvas, BonusManager& bonus, PreGameUpdateManager& preGame) {
  RectTransform& panel = Tile("BonusPanel", &canvas, Fill(), kBackground);
  bonus.currentPanel = panel.gameObject();
  bonus.prevoiusPanel = preGame.currentPanel;
  Label("Title", &panel, TopStrip(40, 60), "Pick your bonus", 40, A::MiddleCenter, kAccent);
  Label("Hint", &panel, TopStrip(100, 40), "Turn over three plates, then claim one", 24, A::MiddleCenter, kSoftText);

  RectTransform& grid = Node("Plates", &panel, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {0, 940}});
  // Plates are appended, so a plate's place in the list equals its index in the grid; a second
  // call with the same manager would add another set behind the first.
  for (int i = 0; i < kBonusPlates; ++i) bonus.bonusPlates.emplace_back(&BuildPlate(grid, i));

  Label("FooterCaption", &panel, At(0.5f, 0, 30, 90, 360, 60, {1, 0}), "Plates to open:", 30, A::MiddleRight,
        kSoftText);
  // The caption is pinned by its right edge at 30 and this counter by its left edge at 50, so the
  // gap of 20 stays the same whatever number is shown.
  bonus.footerText = Label("Footer", &panel, At(0.5f, 0, 50, 90, 160, 60, {0, 0}), "", 36, A::MiddleLeft, kAccent);

  // A single material held by the manager, not one for each plate.
  bonus.desaturateMaterial = host::Material::Create("UI/Desaturate", "Desaturated");
  bonus.desaturateMaterial->SetKind(host::MaterialKind::Desaturated);
}

void BuildBonusConfirmationPopup(RectTransform& canvas, BonusConfirmationPopupManager& popup) {
  // The dimming tile fills the canvas and takes taps, so the screen behind cannot be pressed while
  // the popup is open.
  RectTransform& dim = Tile("BonusConfirmationPopup", &canvas, Fill(), kDim);
  popup.currentPanel = dim.gameObject();
  popup.socialLinkURL = kSocialLinkURL;
  RectTransform& box = Tile("Box", &dim, At(0.5f, 0.5f, 0, 0, 620, 700), kPanel, "Menu/Popups/Box");
  Label("Title", &box, TopStrip(24, 60, 20), "Your bonus", 38, A::MiddleCenter, kAccent);
  RectTransform& image = Node("Image", &box, At(0.5f, 1, 0, -100, 200, 200, {0.5f, 1}));
  popup.bonusImage = Picture(image, Color::white());
  popup.bonusValueText = Label("Value", &box, At(0.5f, 1, 0, -310, 560, 70, {0.5f, 1}), "", 38);

  // Three buttons of height 80 stand at 230, 130 and 30 from the bottom, 20 apart. This one is not
  // handed to the popup manager; it gets a component of its own instead.
  host::Button& video = CaptionButton("VideoButton", &box, At(0.5f, 0, 0, 230, 480, 80, {0.5f, 0}),
                                      "Watch a video: x2", kAccent, "", 30);
  video.gameObject().AddComponent<BonusAdsButton>();
  popup.twitterButton = CaptionButton("SocialButton", &box, At(0.5f, 0, 0, 130, 480, 80, {0.5f, 0}),
                                      "Visit our page: x2", kSocial, "", 30);
  popup.thanksButton = CaptionButton("ThanksButton", &box, At(0.5f, 0, 0, 30, 480, 80, {0.5f, 0}), "Take it",
                                     kTile, "Menu/Buttons/Ok", 30);

  // Over everything in the popup: while a video plays no touch reaches a button.
  RectTransform& blocker = Node("RaycastBlocker", &dim, Fill());
  // Fully transparent yet set to catch touches; it works because it is created after the box and
  // so lies above the buttons.
  popup.raycastImage = Picture(blocker, Color{0, 0, 0, 0}, {}, true);
  // Has to start switched off, or the popup's own buttons could not be pressed.
  blocker.gameObject().SetActive(false);
}

void BuildPrizePopup(RectTransform& canvas, PrizePopupManager& prize, PreGameUpdateManager& preGame) {
  // A clear cover over the screen: a tap anywhere skips the popup.
  RectTransform& cover = Tile("PrizePopup", &canvas, Fill(), Color{0, 0, 0, 0.35f});
  prize.currentPanel = cover.gameObject();
  prize.prevoiusPanel = preGame.currentPanel;
  prize.button = ButtonOn(cover);
  RectTransform& box = Node("Box", &cover, At(0.5f, 0.5f, 0, 60, 420, 380));
  // Drawn without the tap flag, as are the picture and the count, so a tap on the box still
  // reaches the cover's button.
  prize.backgroundImage = Picture(box, kPanel, "Menu/Popups/Box");
  box.gameObject().AddComponent<ObjectScalerController>();
  RectTransform& image = Node("Image", &box, At(0.5f, 1, 0, -30, 200, 200, {0.5f, 1}));
  prize.prizeImage = Picture(image, Color::white());
  prize.prizeCountText = Label("Count", &box, At(0.5f, 0, 0, 30, 380, 90, {0.5f, 0}), "", 52, A::MiddleCenter, kAccent);
}

}  // namespace vexa::scenes
