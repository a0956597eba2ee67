/*
 * Checks widget behaviour by building small object trees and comparing rectangles, hit tests,
 * parsed text and reported values with numbers worked out by hand. Geometry starts from a canvas
 * on a simulated 720 by 1280 screen: children are placed by anchors, pivot, size delta and
 * anchored position, then read back in pixels. The fixture's tests share that host and canvas, so
 * one that resizes the screen must restore it before relying on unscaled numbers. The rich text
 * test needs no canvas and makes a host only for its last part. Value widgets are driven through
 * setters, clicks and one simulated tap, with listeners recording what was reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/button.h"
#include "host/canvas.h"
#include "host/event_system.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/rect_transform.h"
#include "host/rich_text.h"
#include "host/slider.h"
#include "host/test_host.h"
#include "host/text.h"
#include "host/toggle.h"

namespace vexa::host {
namespace {

// The tolerance is a hundredth of a unit, which absorbs float rounding from scaling and rotation
// but still catches a widget that is off by a pixel.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-2) << "y";
  EXPECT_NEAR(actual.width, expected.width, 1e-2) << "width";
  EXPECT_NEAR(actual.height, expected.height, 1e-2) << "height";
}

// At this screen size one canvas unit is one pixel, so expected rectangles can be read straight
// from the layout numbers. Coordinates start at the lower-left corner with y pointing up, and a
// child left at its default anchors sits centred on (360, 640).
class Widgets : public ::testing::Test {
 protected:
  // The host is built in the initialiser list because the constructor body already creates objects
  // that need it running. The canvas pointer is only borrowed: the component belongs to its game
  // object.
  Widgets() : host_(Options()) { canvas_ = &RectTransform::Create("Canvas").gameObject().AddComponent<Canvas>(); }
  static TestHostOptions Options() {
    TestHostOptions o;
    o.screenWidth = 720;
    o.screenHeight = 1280;
    return o;
  }
  RectTransform& root() { return canvas_->rectTransform(); }
  TestHost host_;
  Canvas* canvas_ = nullptr;
};

TEST_F(Widgets, TheCanvasFitsThePortraitReferenceToEveryScreen) {
  struct Case {
    int w, h;
    float scale;
    Vec2 size;
  };
  // The scale is the smaller of width / 720 and height / 1280, so the whole reference area fits
  // and the other axis gains room. For 1536x2048 the ratios are 2.13 and 1.6; 1.6 wins and the
  // canvas becomes 960 by 1280 units. For 1080x2340 the width decides instead, with 1.5 giving 720
  // by 1560.
  for (const Case& c : {Case{720, 1280, 1.0f, {720, 1280}}, Case{1080, 2340, 1.5f, {720, 1560}},
                        Case{1440, 2560, 2.0f, {720, 1280}}, Case{1536, 2048, 1.6f, {960, 1280}},
                        Case{1920, 1080, 0.84375f, {2275.555f, 1280}}}) {
    host_.display().SetScreenSize(c.w, c.h);
    EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas_->canvasSize().x, c.size.x, 1e-2) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas_->canvasSize().y, c.size.y, 1e-2) << c.w << "x" << c.h;
    ExpectRect(root().screenRect(), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)});
  }
}

TEST_F(Widgets, AnchoredRectanglesFollowTheirParentsAndTheScreen) {
  // A bar along the top edge, 100 units high, 20 below the top.
  RectTransform& bar = RectTransform::Create("Bar", &root());
  // The anchors span the full width, so a size delta of 0 in x means exactly as wide as the
  // parent. In y they meet at the top edge: 1280 - 20 puts the pivot at 1260, and 100 units down
  // from there is the lower edge at 1160.
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetSizeDelta({0, 100});
  bar.SetAnchoredPosition({0, -20});
  ExpectRect(bar.screenRect(), {0, 1160, 720, 100});
  EXPECT_FLOAT_EQ(bar.width(), 720);

  // A taller phone: the bar stays at the top, in pixels 1.5 times larger.
  host_.display().SetScreenSize(1080, 2340);
  // The canvas is now 1560 units high, so the bar runs from 1440 to 1540 units, or 2160 to 2310
  // pixels. The two points below lie 5 pixels either side of that upper edge.
  ExpectRect(bar.screenRect(), {0, 2160, 1080, 150});
  EXPECT_FLOAT_EQ(bar.width(), 720);
  EXPECT_TRUE(bar.ContainsScreenPoint({1000, 2305}));
  EXPECT_FALSE(bar.ContainsScreenPoint({1000, 2315}));
  host_.display().SetScreenSize(720, 1280);

  // A child anchored at the bar's left middle, pivot on its lower-left corner.
  RectTransform& icon = RectTransform::Create("Icon", &bar);
  icon.SetAnchors({0, 0.5f}, {0, 0.5f});
  icon.SetPivot({0, 0});
  icon.SetSizeDelta({40, 30});
  icon.SetAnchoredPosition({10, 5});
  // The bar's left middle is at (0, 1210); adding (10, 5) gives the lower-left corner directly,
  // since the pivot is there.
  ExpectRect(icon.screenRect(), {10, 1215, 40, 30});

  // The reload bar's hot zone: anchored x and width set as fractions of the bar's width.
  RectTransform& zone = RectTransform::Create("HotZone", &bar);
  zone.SetAnchors({0, 0}, {0, 1});
  zone.SetPivot({0, 0.5f});
  zone.SetSizeDelta({0, 0});
  float w = bar.width();
  zone.SetAnchoredPosition({w * 0.6f, zone.anchoredPosition().y});
  // Setting the width must leave the vertical stretch alone. The zone starts at 0.6 * 720 = 432
  // and is 0.2 * 720 = 144 wide, while its height still comes from the anchors.
  zone.SetWidth(w * 0.8f - w * 0.6f);
  ExpectRect(zone.screenRect(), {432, 1160, 144, 100});
  EXPECT_NEAR(zone.height(), 100, 1e-3);

  // A stretched child keeps its margins when its width is set through the anchors.
  RectTransform& fill = RectTransform::Create("Fill", &bar);
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetSizeDelta({-20, -20});
  EXPECT_FLOAT_EQ(fill.width(), 700);
  // With stretched anchors the size delta is the difference from the parent's width, so 300 - 720
  // is stored as -420.
  fill.SetWidth(300);
  EXPECT_FLOAT_EQ(fill.sizeDelta().x, -420);
}

TEST_F(Widgets, MovingTheTransformDirectlyMovesTheWidget) {
  RectTransform& panel = RectTransform::Create("Panel", &root());
  panel.SetSizeDelta({400, 200});
  RectTransform& check = RectTransform::Create("Check", &panel);
  check.SetSizeDelta({20, 20});
  // The toggle look places its check mark by local position, as a tween would move it.
  check.transform().SetLocalPosition({154, -6, 0});
  EXPECT_EQ(check.anchoredPosition(), (Vec2{154, -6}));
  ExpectRect(check.screenRect(), {360 + 154 - 10, 640 - 6 - 10, 20, 20});

  // A parent that grows keeps the child at its anchored place (here relative to the top edge).
  check.SetAnchors({0.5f, 1}, {0.5f, 1});
  check.SetAnchoredPosition({0, -10});
  float top = check.screenRect().yMax();
  // The panel grows about its centre, so 100 more units of height raise its top edge by 50, and
  // the check mark anchored there rises with it.
  panel.SetSizeDelta({400, 300});
  EXPECT_NEAR(check.screenRect().yMax(), top + 50, 1e-3);
  EXPECT_EQ(check.anchoredPosition(), (Vec2{0, -10}));
}

TEST_F(Widgets, RotationAndScaleShapeTheHitArea) {
  RectTransform& plate = RectTransform::Create("Plate", &root());
  plate.SetSizeDelta({200, 100});  // centred on (360, 640)
  EXPECT_TRUE(plate.ContainsScreenPoint({450, 640}));
  EXPECT_FALSE(plate.ContainsScreenPoint({360, 720}));

  // A quarter turn swaps the extents about the centre: the plate now covers x 310 to 410 and y 540
  // to 740, so the two probe points trade results.
  plate.SetLocalRotationZ(90);
  EXPECT_NEAR(plate.localRotationZ(), 90, 1e-3);
  EXPECT_FALSE(plate.ContainsScreenPoint({450, 640}));
  EXPECT_TRUE(plate.ContainsScreenPoint({360, 720}));
  ExpectRect(plate.worldRect(), {310, 540, 100, 200});

  // The plate flip: the width scales through zero to a mirror image.
  plate.SetLocalRotationZ(0);
  plate.SetLocalScale({0, 1, 1});
  // At zero width the plate has no area and the transform cannot be inverted, so even its centre
  // must count as a miss.
  EXPECT_FALSE(plate.ContainsScreenPoint({360, 640}));
  EXPECT_NEAR(plate.worldRect().width, 0, 1e-4);
  plate.SetLocalScale({-0.5f, 1, 1});
  EXPECT_TRUE(plate.ContainsScreenPoint({400, 640}));
  EXPECT_FALSE(plate.ContainsScreenPoint({450, 640}));
  // The mirrored plate still reports a positive width: 200 * 0.5 = 100, from 310 to 410.
  ExpectRect(plate.worldRect(), {310, 590, 100, 100});
}

TEST(RichText, ParsesColourSizeAndLineBreaksAndShowsWhatItCannotParse) {
  TextStyle base;
  base.color = Color::white();
  base.size = 20;
  auto styled = [&](Color c, int size) {
    TextStyle s = base;
    s.color = c;
    s.size = size;
    return s;
  };
  Color red{1, 0, 0, 1};
  struct Case {
    std::string text;
    std::vector<std::vector<TextRun>> lines;
  };
  // Each case lists the expected runs line by line. Closing an inner tag returns to the style
  // around it, not to the base, and an unclosed tag lasts to the end of the text. A trailing line
  // break yields a final line without runs. A rejected opening tag also leaves its closing tag
  // visible, and such text stays joined in a single run.
  const std::vector<Case> cases = {
      {"plain", {{{"plain", base}}}},
      {"<color=#FF0000>12</color> enemies", {{{"12", styled(red, 20)}, {" enemies", base}}}},
      {"<size=24>3</size>/5", {{{"3", styled(Color::white(), 24)}, {"/5", base}}}},
      {"a\nb\n", {{{"a", base}}, {{"b", base}}, {}}},
      {"<color=#00ff0080><size=30>x</size>y</color>z",
       {{{"x", styled({0, 1, 0, 128.0f / 255}, 30)}, {"y", styled({0, 1, 0, 128.0f / 255}, 20)}, {"z", base}}}},
      {"<color=#0000FF>open to the end", {{{"open to the end", styled(Color::blue(), 20)}}}},
      // Text in front of an opening tag keeps the style it was written in.
      {"a <color=#FF0000>b</color>", {{{"a ", base}, {"b", styled(red, 20)}}}},
      {"Complete <size=30>Stage</size> <b>5</b>",
       {{{"Complete ", base}, {"Stage", styled(Color::white(), 30)}, {" ", base}, {"5", TextStyle{base.color, 20, true, false}}}}},
      {"<b>bold</b>", {{{"bold", TextStyle{base.color, 20, true, false}}}}},
      // Not markup: shown as written.
      {"<color=red>x</color>", {{{"<color=red>x</color>", base}}}},
      {"<size=0>a</size> 1 < 2 > 0 </b>", {{{"<size=0>a</size> 1 < 2 > 0 </b>", base}}}},
      {"\xE2\x88\x9E", {{{"\xE2\x88\x9E", base}}}},
  };
  for (const Case& c : cases) {
    std::vector<TextLine> lines = RichText::Parse(c.text, base);
    // The count must be fatal on mismatch, because the loop indexes the expected lines by the
    // parsed ones.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].runs, c.lines[i]) << c.text << " line " << i;
  }
  EXPECT_EQ(RichText::PlainText("<color=#FFFFFF>Stage</color> <size=24>5</size>\nGo"), "Stage 5\nGo");
  // Passing false turns markup off, so tags survive as ordinary characters.
  EXPECT_EQ(RichText::PlainText("<b>x</b>", false), "<b>x</b>");

  // The widget applies its own colour and size outside the tags.
  TestHost host;
  auto& text = RectTransform::Create("Label").gameObject().AddComponent<Text>();
  text.SetColor(Color::black());
  text.SetFontSize(32);
  text.SetText("<color=#FF0000>!</color>ok");
  EXPECT_EQ(text.plainText(), "!ok");
  ASSERT_EQ(text.lines().size(), 1u);
  EXPECT_EQ(text.lines()[0].runs[1].style.color, Color::black());
  EXPECT_EQ(text.lines()[0].runs[0].style.size, 32);
}

TEST_F(Widgets, TogglesSlidersAndImagesKeepTheirValuesInRange) {
  auto& toggle = RectTransform::Create("Toggle", &root()).gameObject().AddComponent<Toggle>();
  auto& check =
      RectTransform::Create("Check", toggle.gameObject().GetComponent<RectTransform>()).gameObject().AddComponent<Image>();
  toggle.SetGraphic(&check);
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  EXPECT_FALSE(check.enabled());
  // The silent setter still has to update the check mark; only the listeners are skipped, which is
  // why this change is missing from the recorded list.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check.enabled());
  toggle.SetIsOn(true);  // no change, no report
  toggle.SetIsOn(false);
  toggle.OnPointerClick({});
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  toggle.SetInteractable(false);
  toggle.OnPointerClick({});
  EXPECT_TRUE(toggle.isOn());

  RectTransform& track = RectTransform::Create("Slider", &root());
  track.SetSizeDelta({200, 20});  // x from 260 to 460
  track.gameObject().AddComponent<Image>();
  auto& slider = track.gameObject().AddComponent<Slider>();
  RectTransform& fill = RectTransform::Create("Fill", &track);
  fill.SetSizeDelta({0, 0});
  slider.SetFillRect(&fill);
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  slider.SetMaxValue(10);
  slider.SetValue(15);
  EXPECT_FLOAT_EQ(slider.value(), 10);
  EXPECT_EQ(fill.anchorMax().x, 1.0f);
  slider.SetMaxValue(5);  // the range shrinks past the value, which follows
  EXPECT_FLOAT_EQ(slider.value(), 5);
  slider.SetMaxValue(10);
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.value(), 0);
  slider.SetWholeNumbers(true);
  slider.SetValueWithoutNotify(2.6f);
  EXPECT_FLOAT_EQ(slider.value(), 3);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.3f);
  // Only real changes through the notifying paths appear: 15 clamped to 10, the drop to 5 with the
  // range, and NaN turned into 0. Widening the range back to 10 left the value at 5 and reported
  // nothing.
  EXPECT_EQ(values, (std::vector<float>{10, 5, 0}));
  // Pressing three quarters along the track.
  host_.input().Tap({410, 640});
  host_.Frames(2);
  EXPECT_FLOAT_EQ(slider.value(), 8);  // 7.5 rounded to a whole number
  // The fill follows the rounded value rather than the press position: 8 / 10 of the 200 unit
  // track is 160.
  EXPECT_NEAR(fill.screenRect().width, 160, 1e-3);

  auto& image = RectTransform::Create("Bar", &root()).gameObject().AddComponent<Image>();
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(std::nanf(""));
  EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(Widgets, ListenersAddedWithAnOwnerDieWithItAndCopiedButtonsStartUnwired) {
  auto& button = RectTransform::Create("Play", &root()).gameObject().AddComponent<Button>();
  GameObject& screen = GameObject::Create("Screen");
  auto& owner = screen.AddComponent<Behaviour>();
  std::vector<std::string> calls;
  // Declared before the listener that captures it by reference, since the id is known only once
  // AddListener has returned.
  int second = 0;
  button.onClick.AddListener(owner, [&] { calls.push_back("owned"); });
  second = button.onClick.AddListener([&] {
    calls.push_back("plain");
    button.onClick.RemoveListener(second);                        // from the next click on
    button.onClick.AddListener([&] { calls.push_back("late"); });  // likewise
  });
  // Listeners may change the list while it is being called. The one added during this press must
  // wait for the next, and the one removing itself still finishes its own call.
  button.Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"owned", "plain"}));
  // No frame runs between the destruction and the next press, so the owned listener has to be out
  // of action at once.
  GameObject::Destroy(screen);
  button.Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"owned", "plain", "late"}));
  EXPECT_EQ(button.onClick.listenerCount(), 1);

  Button& copy = GameObject::Instantiate(button);
  // The copy brings its components along but none of the listeners, so whoever instantiates a
  // button must wire it again.
  EXPECT_EQ(copy.onClick.listenerCount(), 0);
  EXPECT_NE(copy.gameObject().GetComponent<RectTransform>(), nullptr);
}

}  // namespace
}  // namespace vexa::host
