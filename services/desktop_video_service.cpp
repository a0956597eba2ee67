/*
 * Draws a timed overlay and reports how it ended. Show stores the callback, resets the played time
 * and builds the overlay; each Update then adds the frame's time and redraws, until one of the
 * endings calls Finish. The stored callback doubles as the playing flag, so taking it out in
 * Finish is what ends the sequence and makes any further ending do nothing. The parts of the
 * overlay are held by references that are tested before use, since its scene can be unloaded while
 * it plays.
 */
#include "services/desktop_video_service.h"

#include <cmath>
#include <string>
#include <utility>

#include "host/button.h"
#include "host/canvas.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/input.h"
#include "host/rect_transform.h"
#include "host/text.h"

namespace vexa {
namespace {

// Both anchors sit on the same point of the parent, so the size is absolute and the position is
// the offset of the box's centre from that point.
host::RectTransform& Box(const std::string& name, host::RectTransform* parent, host::Vec2 anchor, host::Vec2 pos,
                         host::Vec2 size) {
  host::RectTransform& rt = host::RectTransform::Create(name, parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// The anchors span the parent's corners and the size delta is zero, so the rectangle takes the
// parent's size and follows it.
host::RectTransform& Stretch(const std::string& name, host::RectTransform* parent) {
  host::RectTransform& rt = host::RectTransform::Create(name, parent);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  return rt;
}

host::Image& Fill(host::RectTransform& rt, host::Color color, bool raycast = false) {
  auto& image = rt.gameObject().AddComponent<host::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(raycast);
  return image;
}

host::Text& Words(host::RectTransform& rt, const std::string& text, int size) {
  auto& words = rt.gameObject().AddComponent<host::Text>();
  words.SetText(text);
  words.SetFontSize(size);
  words.SetAlignment(host::Text::Alignment::MiddleCenter);
  words.SetColor(host::Color::white());
  words.SetRaycastTarget(false);
  return words;
}

constexpr host::Color kBandColors[3] = {{0.96f, 0.62f, 0.12f, 1.0f}, {0.2f, 0.6f, 0.95f, 1.0f}, {0.85f, 0.25f, 0.4f, 1.0f}};

}  // namespace

bool DesktopVideoService::IsReady(std::string_view) { return !IsPlaying(); }

void DesktopVideoService::Show(std::string_view, ResultCallback done) {
  // The refusal goes to the new caller's callback; the sequence already playing keeps its own.
  if (IsPlaying()) {
    if (done) done(ShowResult::Failed);
    return;
  }
  done_ = std::move(done);
  played_ = 0.0f;
  Build();
  Draw();
}

// Creates the overlay's objects and keeps references to the ones that Draw and Finish need later.
void DesktopVideoService::Build() {
  host::RectTransform& root = host::RectTransform::Create(kOverlayName);
  auto& canvas = root.gameObject().AddComponent<host::Canvas>();
  canvas.SetSortingOrder(1000);  // above every screen and popup of the game
  overlay_ = root.gameObject();
  // The full-screen ground takes every touch, so nothing under the video can be pressed.
  Fill(Stretch("Ground", &root), {0.02f, 0.02f, 0.04f, 1.0f}, true);
  for (int i = 0; i < 3; ++i) {
    host::RectTransform& band = Box("Band" + std::to_string(i), &root, {0.5f, 0.5f}, {0, 0}, {220, 220});
    Fill(band, kBandColors[i]);
    bands_[i] = &band;
  }
  Words(Box("Caption", &root, {0.5f, 1.0f}, {0, -140}, {640, 80}), "Sponsored break", 40);
  countdown_ = &Words(Box("Countdown", &root, {0.5f, 0.0f}, {0, 240}, {640, 70}), "", 34);
  host::RectTransform& track = Box("Track", &root, {0.5f, 0.0f}, {0, 180}, {600, 16});
  Fill(track, {1, 1, 1, 0.2f});
  host::RectTransform& bar = Stretch("Progress", &track);
  progress_ = &Fill(bar, {0.96f, 0.62f, 0.12f, 1.0f});
  // The bar is laid out at the full width of the track; the filled type lets Draw reveal part of
  // it through the fill amount.
  progress_->SetType(host::Image::Type::Filled);
  progress_->SetFillMethod(host::Image::FillMethod::Horizontal);
  host::RectTransform& skip = Box(kSkipName, &root, {1.0f, 1.0f}, {-110, -60}, {180, 70});
  Fill(skip, {1, 1, 1, 0.25f}, true);
  Words(Box("Caption", &skip, {0.5f, 0.5f}, {0, 0}, {180, 70}), "Skip", 30);
  auto& button = skip.gameObject().AddComponent<host::Button>();
  // The listener captures this object, so the service has to outlive the button.
  button.onClick.AddListener([this] { Finish(ShowResult::Skipped); });
  skip_ = &button;
}

// Everything here is computed from the played time alone, so a long or short frame changes the
// smoothness but not the path.
void DesktopVideoService::Draw() {
  const float t = played_;
  // Three bands circling the centre at different speeds: a picture that visibly plays.
  for (int i = 0; i < 3; ++i) {
    if (!bands_[i]) continue;
    // The bands turn at 1.2, 1.7 and 2.2 radians a second and start about a third of a turn apart,
    // so they don't begin on top of each other.
    const float phase = t * (1.2f + 0.5f * static_cast<float>(i)) + 2.094f * static_cast<float>(i);
    bands_[i]->SetAnchoredPosition({180.0f * std::cos(phase), 220.0f * std::sin(phase)});
    bands_[i]->SetLocalRotationZ(40.0f * t * static_cast<float>(i + 1));
  }
  if (progress_) progress_->SetFillAmount(t / kDuration);
  // Rounded up so that the count starts at 5 and shows 1 through the last second: after 0.1 s, 4.9
  // becomes 5; after 4.2 s, 0.8 becomes 1.
  const int left = static_cast<int>(std::ceil(kDuration - t));
  if (countdown_) countdown_->SetText("Reward in " + std::to_string(left < 0 ? 0 : left) + " s");
}

void DesktopVideoService::Update() {
  if (!IsPlaying()) return;
  // Tested before the clock advances, so a lost overlay is answered as Failed even on the frame
  // that would have completed it.
  if (!overlay_) {
    Finish(ShowResult::Failed);  // its scene went away underneath it
    return;
  }
  if (host::Engine::Current().input().GetBackKeyDown()) {
    Finish(ShowResult::Skipped);
    return;
  }
  // Unscaled time keeps the video running when the game has slowed or stopped its own time.
  played_ += host::Engine::Current().time().unscaledDeltaTime();
  if (played_ >= kDuration) {
    Finish(ShowResult::Finished);
    return;
  }
  Draw();
}

void DesktopVideoService::OnFocusLost() {
  if (IsPlaying()) Finish(ShowResult::Skipped);
}

// The single way out for every ending; the first one to arrive decides the result.
void DesktopVideoService::Finish(ShowResult result) {
  if (!IsPlaying()) return;
  // The callback is called last, from a local copy, after the overlay is released. By then
  // IsPlaying is false, so the callback may start the next video with Show without its state being
  // cleared afterwards.
  ResultCallback done = std::move(done_);
  done_ = nullptr;
  if (overlay_) host::GameObject::Destroy(overlay_.get());
  overlay_ = nullptr;
  done(result);
}

}  // namespace vexa
