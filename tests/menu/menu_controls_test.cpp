// The small controls the screens are built from: tab groups, press feedback of text buttons,
// attention markers and the screen and popup bases' panel switching.
#include <gtest/gtest.h>

#include "host/button.h"
#include "host/canvas.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "menu/attention_controller.h"
#include "menu/base_popup_manager.h"
#include "menu/text_button.h"
#include "menu/toggle_button.h"
#include "menu/toggle_button_group.h"

namespace vexa {
namespace {

// Each test builds its own widgets from code under a TestHost declared first, since creating
// objects needs a live host. This helper gives the button tests an Image, a Button and a child
// caption. The caption starts red, a colour that the selected, unselected and pressed states do
// not use, so a later black or white must have been written by the control under test. It also
// takes no raycasts, so a press at the centre is left to the button. The screen test has no
// widgets at all: it assigns plain objects as panels and follows which are active.
host::Button& CaptionedButton(const std::string& name, host::RectTransform* parent = nullptr) {
  host::RectTransform& rt = host::RectTransform::Create(name, parent);
  rt.gameObject().AddComponent<host::Image>();
  auto& button = rt.gameObject().AddComponent<host::Button>();
  auto& caption = host::RectTransform::Create(name + "Caption", &rt).gameObject().AddComponent<host::Text>();
  caption.SetColor(host::Color::red());
  caption.SetRaycastTarget(false);
  return button;
}

TEST(MenuControls, AGroupTurnsOnOneButtonAndAStrangerTurnsThemAllOff) {
  host::TestHost host;
  ToggleButtonGroup& group = host::GameObject::Create("Group").AddComponent<ToggleButtonGroup>();
  std::vector<host::Button*> buttons;
  for (int i = 0; i < 3; ++i) {
    host::Button& b = CaptionedButton("Tab" + std::to_string(i));
    auto& toggle = b.gameObject().AddComponent<ToggleButton>();
    toggle.onImage = "on";
    toggle.offImage = "off";
    group.buttons.emplace_back(b);
    buttons.push_back(&b);
  }
  // Only index 1 is selected, so the loop expects false, true, false. Sprite and caption colour
  // are checked on one selected and one unselected tab, because the state alone would not prove
  // that the look followed it.
  group.SelectButton(buttons[1]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ControlToggleButtonExtension::GetToggleState(buttons[i]), i == 1);
  EXPECT_EQ(buttons[1]->gameObject().GetComponent<host::Image>()->sprite(), "on");
  EXPECT_EQ(buttons[0]->gameObject().GetComponent<host::Image>()->sprite(), "off");
  EXPECT_EQ(menu_ui::Caption(buttons[1])->color(), host::Color::black());
  EXPECT_EQ(menu_ui::Caption(buttons[0])->color(), host::Color::white());

  host::Button& stranger = CaptionedButton("Stranger");
  // The stranger is not in group.buttons, so no member matches and even tab 1, on until now, goes
  // off.
  group.SelectButton(&stranger);
  for (host::Button* b : buttons) EXPECT_FALSE(ControlToggleButtonExtension::GetToggleState(b));
  EXPECT_FALSE(ControlToggleButtonExtension::GetToggleState(&stranger)) << "no ToggleButton reads off";
}

TEST(MenuControls, TextButtonBlackensItsCaptionsWhilePressed) {
  host::TestHost host({.screenWidth = 720, .screenHeight = 1280});
  host::GameObject& canvas = host::RectTransform::Create("Canvas").gameObject();
  canvas.AddComponent<host::Canvas>();
  host::Button& button = CaptionedButton("Button", &host::RectTransform::Of(canvas));
  button.gameObject().AddComponent<TextButton>();
  host::Text* caption = menu_ui::Caption(&button);
  host.Frames(1);
  const host::Vec2 centre = host::RectTransform::Of(button.gameObject()).screenRect().center();

  host.Press(centre);
  EXPECT_EQ(caption->color(), host::Color::black());
  // Release must bring back the red the caption had before the press, not a fixed idle colour.
  host.Release();
  EXPECT_EQ(caption->color(), host::Color::red());

  button.SetInteractable(false);
  host.Press(centre);
  EXPECT_EQ(caption->color(), host::Color::red()) << "a disabled button gives no feedback";
  host.Release();
}

TEST(MenuControls, AttentionMarkersFollowTheStatusAndIgnoreControlsWithoutOne) {
  host::TestHost host;
  host::RectTransform& control = host::RectTransform::Create("Tile");
  // The controller finds its marker by name among the control's children, so the child is created
  // under kImageName, and it starts inactive so that showing it is a visible change.
  host::RectTransform& marker = host::RectTransform::Create(AttentionController::kImageName, &control);
  marker.gameObject().AddComponent<host::Image>().SetColor(host::Color{1, 0, 0, 1});
  marker.gameObject().SetActive(false);
  control.gameObject().AddComponent<AttentionController>();

  ControlAttentionExtension::SetAttentionStatus(&control.gameObject(), true);
  EXPECT_TRUE(ControlAttentionExtension::AttentionShown(&control.gameObject()));
  host.Frames(3);
  // The opacity at this moment depends on the blink, so only the red channel is compared.
  const host::Color shown = marker.gameObject().GetComponent<host::Image>()->color();
  EXPECT_EQ(shown.r, 1.0f) << "the colour stays, only the opacity blinks";
  ControlAttentionExtension::SetAttentionStatus(&control.gameObject(), false);
  EXPECT_FALSE(marker.gameObject().activeSelf());

  // This object has neither a controller nor a marker: setting the status must do nothing, and
  // reading it gives false.
  host::GameObject& plain = host::GameObject::Create("Plain");
  EXPECT_NO_THROW(ControlAttentionExtension::SetAttentionStatus(&plain, true));
  EXPECT_FALSE(ControlAttentionExtension::AttentionShown(&plain));
}

// Counts the two hooks so the test can tell which ways of opening and closing call them.
class TestScreen : public BaseMenuManager<TestScreen> {
 public:
  void Reinit() override { ++reinits; }
  void Deinit() override { ++deinits; }
  int reinits = 0;
  int deinits = 0;
};

class TestPopup : public BasePopupManager<TestPopup> {};

TEST(MenuControls, ScreensSwitchPanelsAndPopupsStayOverTheScreenUnderneath) {
  host::TestHost host;
  host::GameObject& under = host::GameObject::Create("Under");
  host::GameObject& own = host::GameObject::Create("Own");
  TestScreen& screen = host::GameObject::Create("Screen").AddComponent<TestScreen>();
  screen.prevoiusPanel = under;
  screen.currentPanel = own;
  // Own is active when created; the first frame of the manager is what hides it, so the panels
  // have to be assigned before that frame.
  host.Frames(1);
  EXPECT_FALSE(own.activeSelf()) << "every screen starts hidden";

  // Passing false opens the panel without Reinit, so the count stays 0; the plain OpenMenu()
  // further down raises it to 1.
  screen.OpenMenu(false);
  EXPECT_TRUE(own.activeSelf());
  EXPECT_FALSE(under.activeSelf());
  EXPECT_EQ(screen.reinits, 0);
  screen.ClosePanel();
  EXPECT_FALSE(own.activeSelf());
  EXPECT_EQ(screen.deinits, 0) << "closing alone calls no hook";
  screen.OpenMenu();
  EXPECT_EQ(screen.reinits, 1);
  // Unlike ClosePanel, going back calls Deinit and shows the previous panel again.
  screen.GoToBack();
  EXPECT_TRUE(under.activeSelf());
  EXPECT_EQ(screen.deinits, 1);

  host::GameObject& popupPanel = host::GameObject::Create("Popup");
  TestPopup& popup = host::GameObject::Create("PopupManager").AddComponent<TestPopup>();
  // Under was made active again by GoToBack above, so finding it active while the popup is open
  // shows that the popup left it alone.
  popup.prevoiusPanel = under;
  popup.currentPanel = popupPanel;
  int closed = 0;
  popup.popupDidClose = [&] { ++closed; };
  host.Frames(1);
  popup.OpenMenu();
  EXPECT_TRUE(popupPanel.activeSelf());
  EXPECT_TRUE(under.activeSelf()) << "drawn over the screen underneath";
  popup.GoToBack();
  EXPECT_FALSE(popupPanel.activeSelf());
  EXPECT_TRUE(under.activeSelf());
  EXPECT_EQ(closed, 1);
  popup.OpenMenu();
  // ClosePopUp hides the screen underneath too and skips popupDidClose, so the count stays at the
  // 1 from GoToBack.
  popup.ClosePopUp();
  EXPECT_FALSE(popupPanel.activeSelf());
  EXPECT_FALSE(under.activeSelf());
  EXPECT_EQ(closed, 1) << "leaving through an action tells nothing";
}

}  // namespace
}  // namespace vexa
