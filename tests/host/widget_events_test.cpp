#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "host/button.h"
#include "host/canvas.h"
#include "host/canvas_group.h"
#include "host/event_system.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/input_field.h"
#include "host/pointer_handlers.h"
#include "host/rect_mask.h"
#include "host/rect_transform.h"
#include "host/scroll_rect.h"
#include "host/test_host.h"
#include "host/text.h"

namespace vexa::host {
namespace {

// Writes every pointer event it receives into a shared log as "label.kind".
class Probe : public Behaviour,
              public PointerDownReceiver,
              public PointerUpReceiver,
              public PointerClickReceiver,
              public BeginDragReceiver,
              public DragReceiver,
              public EndDragReceiver {
 public:
  Probe(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
  void OnPointerDown(const PointerEventData&) override { Write("down"); }
  void OnPointerUp(const PointerEventData&) override { Write("up"); }
  void OnPointerClick(const PointerEventData&) override { Write("click"); }
  void OnBeginDrag(const PointerEventData&) override { Write("begin"); }
  void OnDrag(const PointerEventData& e) override { Write("drag" + std::to_string(static_cast<int>(e.delta.x))); }
  void OnEndDrag(const PointerEventData&) override { Write("end"); }

 private:
  void Write(const std::string& kind) { log_->push_back(label_ + "." + kind); }
  std::vector<std::string>* log_;
  std::string label_;
};

// Only presses: the nearest object with a down receiver is not the nearest with a click receiver.
class PressOnly : public Behaviour, public PointerDownReceiver {
 public:
  explicit PressOnly(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(const PointerEventData&) override { log_->push_back("press.down"); }
  std::vector<std::string>* log_;
};

void ExpectNear(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.width, b.width, 1e-3);
  EXPECT_NEAR(a.height, b.height, 1e-3);
}

// A 720 x 1280 screen, so canvas units are pixels: a full-screen canvas and helpers that place
// image widgets by their lower-left corner.
class WidgetEvents : public ::testing::Test {
 protected:
  WidgetEvents() : host_(Options()) {
    canvas_ = &RectTransform::Create("Canvas").gameObject().AddComponent<Canvas>();
  }
  static TestHostOptions Options() {
    TestHostOptions o;
    o.screenWidth = 720;
    o.screenHeight = 1280;
    return o;
  }
  RectTransform& Box(const std::string& name, RectTransform* parent, Rect r) {
    RectTransform& rt = RectTransform::Create(name, parent ? parent : &canvas_->rectTransform());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    // Positions are given on the screen; a parent box's corner is subtracted.
    Vec2 origin = parent ? parent->screenRect().min() : Vec2{};
    rt.SetAnchoredPosition(r.min() - origin);
    rt.gameObject().AddComponent<Image>();
    return rt;
  }
  void Tap(Vec2 p) {
    host_.input().Tap(p);
    host_.Frames(2);
  }
  TestHost host_;
  Canvas* canvas_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(WidgetEvents, EventsBubbleToTheNearestEnabledReceiverAndReachEveryReceiverThere) {
  RectTransform& panel = Box("Panel", nullptr, {100, 100, 400, 400});
  RectTransform& row = Box("Row", &panel, {150, 150, 200, 100});
  RectTransform& icon = Box("Icon", &row, {160, 160, 50, 50});
  panel.gameObject().AddComponent<Probe>(&log_, "panel");
  Probe& rowA = row.gameObject().AddComponent<Probe>(&log_, "rowA");
  row.gameObject().AddComponent<Probe>(&log_, "rowB");
  (void)icon;

  Tap({170, 170});  // on the icon, which has no receiver of its own
  EXPECT_EQ(log_, (std::vector<std::string>{"rowA.down", "rowB.down", "rowA.up", "rowB.up", "rowA.click", "rowB.click"}));

  // A disabled receiver gets nothing; its sibling on the same object still does.
  log_.clear();
  rowA.SetEnabled(false);
  Tap({170, 170});
  EXPECT_EQ(log_, (std::vector<std::string>{"rowB.down", "rowB.up", "rowB.click"}));

  // With no enabled receiver left on the row, the event goes on up to the panel.
  log_.clear();
  for (Probe* p : row.gameObject().GetComponents<Probe>()) p->SetEnabled(false);
  Tap({170, 170});
  EXPECT_EQ(log_, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));

  // Outside every widget nothing is sent.
  log_.clear();
  Tap({600, 1000});
  EXPECT_TRUE(log_.empty());
}

TEST_F(WidgetEvents, DownAndClickFindTheirOwnReceiversAndUpFollowsTheDown) {
  RectTransform& outer = Box("Outer", nullptr, {0, 0, 400, 400});
  RectTransform& inner = Box("Inner", &outer, {0, 0, 100, 100});
  outer.gameObject().AddComponent<Probe>(&log_, "outer");
  inner.gameObject().AddComponent<PressOnly>(&log_);
  Tap({50, 50});
  // The down stops at the inner press receiver; up and click belong to the outer one, which was
  // not pressed, so it gets only the click (pressed and released over it).
  EXPECT_EQ(log_, (std::vector<std::string>{"press.down", "outer.click"}));

  // Released outside the click receiver: up still reaches what was pressed, no click.
  log_.clear();
  host_.input().Press({300, 300});
  host_.Frames(1);
  host_.input().MoveTo({600, 900});
  host_.input().Release();
  host_.Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"outer.down", "outer.begin", "outer.drag300", "outer.up", "outer.end"}));
}

TEST_F(WidgetEvents, ADragBeginsPastTheThresholdAndThenNoClickFollows) {
  RectTransform& item = Box("Item", nullptr, {100, 100, 300, 300});
  item.gameObject().AddComponent<Probe>(&log_, "item");
  auto& events = EventSystem::Current();
  EXPECT_EQ(events.dragThreshold(), 10.0f);

  host_.input().Press({200, 200});
  host_.Frames(1);
  host_.input().MoveTo({206, 200});  // 6 px: still a press
  host_.Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"item.down"}));
  EXPECT_FALSE(events.IsDragging(0));
  host_.input().MoveTo({210, 200});  // 10 px from the press point
  host_.Frames(1);
  EXPECT_TRUE(events.IsDragging(0));
  host_.input().MoveTo({215, 200});
  host_.Frames(1);
  host_.input().Release();
  host_.Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"item.down", "item.begin", "item.drag4", "item.drag5", "item.up", "item.end"}));

  // A larger threshold turns the same gesture into a click, and no drag events at all.
  log_.clear();
  events.SetDragThreshold(30);
  host_.input().Press({200, 200});
  host_.Frames(1);
  host_.input().MoveTo({215, 200});
  host_.Frames(1);
  host_.input().Release();
  host_.Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"item.down", "item.up", "item.click"}));
}

TEST_F(WidgetEvents, DraggingAButtonInsideAScrollViewScrollsAndDoesNotClick) {
  RectTransform& view = Box("View", nullptr, {0, 200, 400, 400});
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = Box("Content", &view, {0, -400, 400, 1000});  // top at the view's top
  content.gameObject().GetComponent<Image>()->SetRaycastTarget(false);
  scroll.SetContent(&content);
  RectTransform& row = Box("Row", &content, {0, 500, 400, 100});
  int clicks = 0;
  row.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

  host_.input().Press({200, 550});
  host_.Frames(1);
  host_.input().MoveTo({200, 700});  // the finger moves up 150 px: the content follows it
  host_.Frames(1);
  host_.input().Release();
  host_.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.75f, 1e-4);  // 150 of 600 px scrolled
  EXPECT_NEAR(row.screenRect().y, 650.0f, 1e-3);

  // Clamped at the bottom. The row has left the viewport, which clips it: a tap there misses it.
  scroll.SetVerticalNormalizedPosition(-3);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
  EXPECT_NEAR(content.screenRect().y, 200.0f, 1e-3);
  Tap(row.screenRect().center());
  EXPECT_EQ(clicks, 0);
  // Back at the top a plain tap on the row clicks it.
  scroll.SetVerticalNormalizedPosition(1);
  Tap(row.screenRect().center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetEvents, ANonInteractableButtonDoesNotClickButStillBlocksWhatLiesBelow) {
  RectTransform& back = Box("Back", nullptr, {0, 0, 720, 1280});
  RectTransform& front = Box("Front", nullptr, {100, 100, 200, 200});  // later sibling: on top
  int backClicks = 0, frontClicks = 0;
  back.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++backClicks; });
  Button& button = front.gameObject().AddComponent<Button>();
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] { ++frontClicks; });

  host_.TapWidget(button);  // at the centre of its rectangle
  EXPECT_EQ(frontClicks, 1);
  button.SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);

  // The same through an opacity group that is not interactable.
  button.SetInteractable(true);
  auto& group = front.gameObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(frontClicks, 1);
  // A group that lets pointers through uncovers the back button; so does a disabled image.
  group.SetBlocksRaycasts(false);
  Tap({150, 150});
  EXPECT_EQ(backClicks, 1);
  group.SetBlocksRaycasts(true);
  front.gameObject().GetComponent<Image>()->SetRaycastTarget(false);
  Tap({150, 150});
  EXPECT_EQ(backClicks, 2);
}

TEST_F(WidgetEvents, TheTopmostTargetFollowsCanvasSortOrderThenHierarchy) {
  RectTransform& a = Box("A", nullptr, {0, 0, 300, 300});
  RectTransform& b = Box("B", nullptr, {0, 0, 300, 300});
  auto& events = EventSystem::Current();
  EXPECT_EQ(events.Raycast({10, 10}), &b.gameObject());
  a.transform().SetAsLastSibling();
  EXPECT_EQ(events.Raycast({10, 10}), &a.gameObject());

  // A second canvas with a higher sort order wins over later objects of the first.
  auto& overlay = RectTransform::Create("Overlay").gameObject().AddComponent<Canvas>();
  RectTransform& top = RectTransform::Create("Top", &overlay.rectTransform());
  top.SetSizeDelta({50, 50});
  top.gameObject().AddComponent<Image>();
  Vec2 centre{360, 640};
  RectTransform& under = Box("Under", nullptr, {300, 600, 100, 100});
  under.transform().SetAsLastSibling();
  overlay.SetSortingOrder(-1);
  EXPECT_EQ(events.Raycast(centre), &under.gameObject());
  overlay.SetSortingOrder(5);
  EXPECT_EQ(events.Raycast(centre), &top.gameObject());
  EXPECT_EQ(events.RaycastAll(centre).size(), 2u);
  overlay.SetEnabled(false);
  EXPECT_EQ(events.Raycast(centre), &under.gameObject());

  // A mask cuts off the part of a child that reaches beyond it.
  RectTransform& frame = Box("Frame", nullptr, {500, 0, 100, 100});
  frame.gameObject().GetComponent<Image>()->SetRaycastTarget(false);
  RectTransform& poster = Box("Poster", &frame, {500, 0, 200, 200});
  EXPECT_EQ(events.Raycast({650, 150}), &poster.gameObject());
  auto& mask = frame.gameObject().AddComponent<RectMask>();
  EXPECT_EQ(events.Raycast({650, 150}), nullptr);
  EXPECT_EQ(events.Raycast({550, 50}), &poster.gameObject());
  mask.SetEnabled(false);
  EXPECT_EQ(events.Raycast({650, 150}), &poster.gameObject());

  // A health bar on a world-space canvas is placed by its object, drawn in the 3D pass and never hit.
  GameObject& enemy = GameObject::Create("Enemy");
  enemy.transform().SetPosition({360, 640, 5});
  RectTransform& bar = RectTransform::Create("StatusBar");
  bar.transform().SetParent(&enemy.transform(), false);
  bar.transform().SetLocalPosition({0, 2, 0});
  auto& world = bar.gameObject().AddComponent<Canvas>();
  world.SetRenderMode(Canvas::RenderMode::WorldSpace);
  world.SetSortingOrder(100);
  bar.SetSizeDelta({2, 0.25f});
  auto& fill = RectTransform::Create("Fill", &bar).gameObject().AddComponent<Image>();
  EXPECT_EQ(events.Raycast(centre), &under.gameObject());
  EXPECT_EQ(events.WorldSpaceGraphics(), (std::vector<Graphic*>{&fill}));
  EXPECT_EQ(bar.transform().position(), (Vec3{360, 642, 5}));
  ExpectNear(bar.worldRect(), {359, 641.875f, 2, 0.25f});
  bar.SetAnchoredPosition({0, 3});
  EXPECT_EQ(bar.transform().position(), (Vec3{360, 643, 5}));
}

TEST_F(WidgetEvents, PointerOverAWidgetIsEvaluatedEachFrameAtTheCurrentPosition) {
  RectTransform& blocker = Box("Blocker", nullptr, {0, 0, 200, 200});
  auto& events = EventSystem::Current();
  host_.input().Press({100, 100}, 3);
  host_.input().Press({500, 500}, 4);
  host_.Frames(1);
  EXPECT_TRUE(events.IsPointerOverWidget(3));
  EXPECT_FALSE(events.IsPointerOverWidget(4));
  EXPECT_FALSE(events.IsPointerOverWidget(7));  // no such finger

  // The held finger slides off the blocker, the other one onto it.
  host_.input().MoveTo({300, 300}, 3);
  host_.input().MoveTo({150, 150}, 4);
  host_.Frames(1);
  EXPECT_FALSE(events.IsPointerOverWidget(3));
  EXPECT_TRUE(events.IsPointerOverWidget(4));

  // Hiding the blocker frees the finger without it moving.
  blocker.gameObject().SetActive(false);
  host_.Frames(1);
  EXPECT_FALSE(events.IsPointerOverWidget(4));
  blocker.gameObject().SetActive(true);
  host_.Frames(1);
  EXPECT_TRUE(events.IsPointerOverWidget(4));
  // Lifted fingers are over nothing after the frame they lift in.
  host_.input().Release(4);
  host_.Frames(1);
  EXPECT_TRUE(events.IsPointerOverWidget(4));
  host_.Frames(1);
  EXPECT_FALSE(events.IsPointerOverWidget(4));

  // The mouse (finger 0 here) counts while hovering, at its last position.
  host_.input().Tap({50, 50});
  host_.Frames(3);
  EXPECT_TRUE(events.IsPointerOverWidget());
  EXPECT_FALSE(events.IsPointerOverWidget(0));
}

// The mouse rests at one point while the interface changes under it: each change must show in
// what it is over by the next frame, though the pointer itself never moved.
TEST_F(WidgetEvents, AnIdleMouseSeesEveryChangeOfTheInterfaceUnderIt) {
  struct Field {
    RectTransform* panel;
    RectTransform* lower;
    RectTransform* upper;
    Canvas* other;
  };
  struct Case {
    const char* change;
    std::function<void(Field&)> apply;
    const char* overAfter;  // "Cover" where the point falls through to the canvas below
  };
  const std::vector<Case> cases = {
      {"the upper box moved by its transform", [](Field& f) { f.upper->transform().SetLocalPosition({500, 500, 0}); }, "Lower"},
      {"the panel moved by its anchors", [](Field& f) { f.panel->SetAnchoredPosition({300, 300}); }, "Cover"},
      {"the upper box shrunk", [](Field& f) { f.upper->SetSizeDelta({10, 10}); }, "Lower"},
      {"the panel scaled down", [](Field& f) { f.panel->transform().SetLocalScale({0.1f, 0.1f, 1}); }, "Cover"},
      {"the upper box lets pointers through", [](Field& f) { f.upper->gameObject().GetComponent<Image>()->SetRaycastTarget(false); }, "Lower"},
      {"a group over the panel lets pointers through",
       [](Field& f) { f.panel->gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, "Cover"},
      {"the upper box hidden", [](Field& f) { f.upper->gameObject().SetActive(false); }, "Lower"},
      {"the upper box's image disabled", [](Field& f) { f.upper->gameObject().GetComponent<Image>()->SetEnabled(false); }, "Lower"},
      {"the upper box destroyed", [](Field& f) { GameObject::Destroy(f.upper->gameObject()); }, "Lower"},
      {"the lower box brought to the front", [](Field& f) { f.lower->transform().SetAsLastSibling(); }, "Lower"},
      {"the upper box moved out of the panel into a hidden one",
       [](Field& f) {
         RectTransform& hidden = RectTransform::Create("Hidden", f.panel);
         hidden.gameObject().SetActive(false);
         f.upper->transform().SetParent(&hidden.transform(), true);
       },
       "Lower"},
      {"the other canvas raised above", [](Field& f) { f.other->SetSortingOrder(5); }, "Cover"},
      {"the other canvas switched on", [](Field& f) { f.other->SetEnabled(true); }, "Cover"},
  };
  Tap({100, 100});
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].change);
    Field f{};
    f.panel = &RectTransform::Create("Panel", &canvas_->rectTransform());
    f.panel->SetAnchors({0, 0}, {0, 0});
    f.panel->SetPivot({0, 0});
    f.panel->SetSizeDelta({400, 400});
    f.panel->SetAnchoredPosition({0, 0});
    f.lower = &Box("Lower", f.panel, {0, 0, 200, 200});
    f.upper = &Box("Upper", f.panel, {50, 50, 100, 100});
    // A second canvas below the first, with a box over the same point.
    RectTransform& otherRoot = RectTransform::Create("Other");
    f.other = &otherRoot.gameObject().AddComponent<Canvas>();
    f.other->SetSortingOrder(-1);
    if (i + 1 == cases.size()) {
      f.other->SetSortingOrder(5);
      f.other->SetEnabled(false);
    }
    Box("Cover", &otherRoot, {0, 0, 720, 1280});
    host_.Frames(2);
    ASSERT_NE(EventSystem::Current().HoveredObject(), nullptr);
    ASSERT_EQ(EventSystem::Current().HoveredObject()->name(), "Upper");

    cases[i].apply(f);
    host_.Frames(1);
    GameObject* over = EventSystem::Current().HoveredObject();
    EXPECT_EQ(over ? over->name() : std::string(), cases[i].overAfter);
    GameObject::Destroy(f.panel->gameObject());
    GameObject::Destroy(otherRoot.gameObject());
    host_.Frames(1);
  }
}

// Set by a drag that begins this frame; read by an Update of the same frame.
class AbilityButton : public Behaviour, public BeginDragReceiver, public EndDragReceiver {
 public:
  void OnBeginDrag(const PointerEventData&) override { dragging = true; }
  void OnEndDrag(const PointerEventData&) override { dragging = false; }
  bool dragging = false;
};

class Reader : public Behaviour {
 public:
  void Update() override { seen.push_back(button->dragging); }
  AbilityButton* button = nullptr;
  std::vector<bool> seen;
};

TEST_F(WidgetEvents, WidgetEventsComeBeforeTheUpdatesOfTheSameFrame) {
  RectTransform& slot = Box("Ability", nullptr, {0, 0, 100, 100});
  auto& button = slot.gameObject().AddComponent<AbilityButton>();
  auto& reader = GameObject::Create("LevelFlow").AddComponent<Reader>();
  reader.button = &button;
  host_.input().Press({50, 50});
  host_.Frames(1);
  host_.input().MoveTo({50, 400});
  host_.Frames(1);
  host_.input().Release();
  host_.Frames(1);
  EXPECT_EQ(reader.seen, (std::vector<bool>{false, true, false}));
}

TEST_F(WidgetEvents, AnInputFieldReportsChangesMadeByItsOwnListenersAndEndsEditingOnAPressElsewhere) {
  RectTransform& box = Box("Name", nullptr, {0, 0, 300, 80});
  Box("Elsewhere", nullptr, {400, 400, 100, 100});
  auto& field = box.gameObject().AddComponent<InputField>();
  field.SetCharacterLimit(15);
  std::vector<std::string> changes, ends;
  // The name rule: a trailing character that is not a letter or digit is removed at once.
  field.onValueChanged.AddListener([&](const std::string& t) {
    changes.push_back(t);
    if (!t.empty() && !std::isalnum(static_cast<unsigned char>(t.back()))) field.SetText(t.substr(0, t.size() - 1));
  });
  field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

  field.TypeText("x");  // not focused yet: ignored
  EXPECT_EQ(field.text(), "");
  Tap({10, 10});
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), &box.gameObject());
  field.TypeText("Jack");
  field.TypeText("!");
  EXPECT_EQ(field.text(), "Jack");
  EXPECT_EQ(changes, (std::vector<std::string>{"Jack", "Jack!", "Jack"}));
  field.TypeText("abcdefghijklmnop");  // cut at 15 characters
  EXPECT_EQ(field.text(), "Jackabcdefghijk");

  Tap({450, 450});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Jackabcdefghijk"}));
  EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), nullptr);
}

// The drawn lines of a text: each run's text with "~" marking an invisible one.
std::string Drawn(const Text& text) {
  std::string out;
  for (const TextLine& line : text.lines()) {
    for (const TextRun& run : line.runs) out += (run.style.color.a <= 0.0f ? "~" : "") + run.text + "/";
  }
  return out;
}

// A focused field shows where typing goes: a caret after the last character, in the drawn lines
// only, blinking on real time and lit again by each edit; it goes with the focus.
TEST_F(WidgetEvents, AFocusedInputFieldShowsABlinkingCaretAfterItsText) {
  RectTransform& box = Box("Name", nullptr, {0, 0, 300, 80});
  Box("Elsewhere", nullptr, {400, 400, 100, 100});
  auto& field = box.gameObject().AddComponent<InputField>();
  Text& shown = RectTransform::Create("Text", &box).gameObject().AddComponent<Text>();
  shown.SetColor({1.0f, 0.8f, 0.2f, 1.0f});
  field.SetTextComponent(&shown);
  field.SetText("Ann");
  host_.Frames(1);
  EXPECT_EQ(Drawn(shown), "Ann/") << "no caret before the field is focused";

  Tap({10, 10});
  ASSERT_TRUE(field.isFocused());
  EXPECT_EQ(Drawn(shown), "Ann|/");
  EXPECT_EQ(shown.lines().back().runs.back().style.color, shown.color()) << "the caret takes the text's colour";
  EXPECT_EQ(shown.plainText(), "Ann") << "the caret is not part of the text";
  host_.Frames(30);  // half a second of frames: dark, but keeping its place
  EXPECT_EQ(Drawn(shown), "Ann/~|/");
  host_.Frames(30);
  EXPECT_EQ(Drawn(shown), "Ann|/");
  host_.Frames(30);
  field.TypeText("a");
  EXPECT_EQ(Drawn(shown), "Anna|/") << "an edit lights the caret at once";
  field.Backspace();
  field.Backspace();
  field.Backspace();
  field.Backspace();
  EXPECT_EQ(Drawn(shown), "|/") << "an empty field shows the caret alone";
  field.TypeText("<b>x");
  EXPECT_EQ(shown.plainText(), "<b>x") << "typed markup is shown as typed";

  Tap({450, 450});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(Drawn(shown), "<b>x/");
  host_.Frames(40);
  EXPECT_EQ(Drawn(shown), "<b>x/");
}

}  // namespace
}  // namespace vexa::host

namespace vexa::host {
namespace {

// Runs a callback on one kind of pointer event, after logging it: the menu's handlers destroy
// their own panel and open new ones while the event system is still dispatching.
class Reacting : public Behaviour, public PointerDownReceiver, public PointerClickReceiver, public BeginDragReceiver,
                 public DragReceiver, public EndDragReceiver {
 public:
  Reacting(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
  std::function<void()> onDown, onClick, onBegin;
  void OnPointerDown(const PointerEventData&) override { Run("down", onDown); }
  void OnPointerClick(const PointerEventData&) override { Run("click", onClick); }
  void OnBeginDrag(const PointerEventData&) override { Run("begin", onBegin); }
  void OnDrag(const PointerEventData&) override { log_->push_back(label_ + ".drag"); }
  void OnEndDrag(const PointerEventData&) override { log_->push_back(label_ + ".end"); }

 private:
  void Run(const char* kind, const std::function<void()>& f) {
    log_->push_back(label_ + "." + kind);
    if (f) f();
  }
  std::vector<std::string>* log_;
  std::string label_;
};

TEST_F(WidgetEvents, HandlersMayDestroyTheirWidgetsOrOpenNewOnesMidGesture) {
  // A press that destroys the pressed panel: the rest of the gesture reaches nothing.
  RectTransform& panel = Box("Panel", nullptr, {100, 100, 300, 300});
  RectTransform& child = Box("Child", &panel, {150, 150, 100, 100});
  auto& parentProbe = panel.gameObject().AddComponent<Reacting>(&log_, "panel");
  auto& childProbe = child.gameObject().AddComponent<Reacting>(&log_, "child");
  childProbe.onDown = [&panel] { GameObject::Destroy(panel.gameObject()); };
  (void)parentProbe;
  host_.Drag({200, 200}, {300, 200}, 5);
  EXPECT_EQ(log_, (std::vector<std::string>{"child.down"}));
  EXPECT_FALSE(EventSystem::Current().IsPointerOverWidget());

  // A click that opens a popup under the finger: the popup does not get the same click.
  log_.clear();
  RectTransform& open = Box("Open", nullptr, {100, 100, 300, 300});
  auto& opener = open.gameObject().AddComponent<Reacting>(&log_, "open");
  Reacting* popupProbe = nullptr;
  opener.onClick = [&] {
    RectTransform& popup = Box("Popup", nullptr, {50, 50, 400, 400});
    popupProbe = &popup.gameObject().AddComponent<Reacting>(&log_, "popup");
    GameObject::Destroy(open.gameObject());
  };
  Tap({200, 200});
  EXPECT_EQ(log_, (std::vector<std::string>{"open.down", "open.click"}));
  ASSERT_NE(popupProbe, nullptr);
  Tap({200, 200});
  EXPECT_EQ(log_, (std::vector<std::string>{"open.down", "open.click", "popup.down", "popup.click"}));

  // A drag whose begin destroys the dragged object: no drag or end-drag on a freed receiver.
  log_.clear();
  RectTransform& item = Box("Item", nullptr, {500, 500, 100, 100});
  auto& dragged = item.gameObject().AddComponent<Reacting>(&log_, "item");
  dragged.onBegin = [&item] { GameObject::Destroy(item.gameObject()); };
  host_.Drag({550, 550}, {650, 550}, 5);
  EXPECT_EQ(log_, (std::vector<std::string>{"item.down", "item.begin"}));
}

}  // namespace
}  // namespace vexa::host
