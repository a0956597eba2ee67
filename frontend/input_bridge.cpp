/*
 * Translates one SDL event at a time into calls on the engine's input and application, and answers
 * what the window loop must act on itself: quitting, a resize, or a move to or from the
 * background. The mouse and touches share one set of finger ids, so mouseDown_ and fingers_
 * together say which ids are taken. Keyboard edits are posted to the engine rather than applied on
 * the spot. The focus and minimised flags fold into a single background state, and only a change
 * of that state is passed on.
 */
#include "frontend/input_bridge.h"

#include <SDL.h>

#include "host/engine.h"
#include "host/input_field.h"

namespace vexa::frontend {
namespace {

// The half moves the point to the centre of its window unit before scaling and flipping. With an
// 800 x 600 window on a 1600 x 1200 drawable, (0, 0) becomes (1, 1199). An empty window size
// scales by 1 instead of dividing by zero.
host::Vec2 FromWindow(int x, int y, PixelSize window, PixelSize drawable) {
  const float sx = window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
  const float sy = window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawable.height) - (static_cast<float>(y) + 0.5f) * sy};
}

host::InputField* FocusedField(host::Engine& engine) {
  for (host::InputField* field : engine.world().ComponentsOf<host::InputField>())
    if (field->isFocused()) return field;
  return nullptr;
}

}  // namespace

bool InputBridge::WantsText(host::Engine& engine) { return FocusedField(engine) != nullptr; }

// The field is looked up when the posted job runs, not now, because the focus may have moved by
// then. The job owns its text but holds the engine by reference.
void InputBridge::EditFocusedField(host::Engine& engine, void (*edit)(host::InputField&, const std::string&), std::string text) {
  engine.Post([&engine, edit, text = std::move(text)] {
    if (host::InputField* field = FocusedField(engine)) edit(*field, text);
  });
}

// Answers -1 for an unknown finger when not creating, as happens when a finger still down moves
// after GoToBackground has emptied the map. With the mouse down, two touches get 1 and 2; if the
// first lifts, the next touch gets 1 again.
int InputBridge::FingerFor(std::int64_t sdlFinger, bool create) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id not in use: the first finger is 0, the pointer, as on a phone; while the desktop
  // mouse holds finger 0 a touch takes the next free one.
  for (int id = 0;; ++id) {
    bool taken = id == host::Input::kMouseFinger && mouseDown_;
    for (const auto& [k, v] : fingers_) taken = taken || v == id;
    if (!taken) {
      fingers_[sdlFinger] = id;
      return id;
    }
  }
}

bool InputBridge::TouchHoldsPointer() const {
  for (const auto& [k, v] : fingers_)
    if (v == host::Input::kMouseFinger) return true;
  return false;
}

void InputBridge::GoToBackground(host::Engine& engine, bool background) {
  // Losing the focus and then being minimised arrives as two events, but notifies the application
  // once.
  if (background == background_) return;
  background_ = background;
  if (background) {
    // Fingers held when the window goes away are lost, as a phone cancels its touches.
    if (mouseDown_) engine.input().Cancel(host::Input::kMouseFinger);
    for (const auto& [k, id] : fingers_) engine.input().Cancel(id);
    mouseDown_ = false;
    fingers_.clear();
    // The two directions mirror each other: focus goes before the pause and returns after the
    // resume.
    engine.application().PostFocus(false);
    engine.application().PostPause(true);
  } else {
    engine.application().PostPause(false);
    engine.application().PostFocus(true);
  }
}

InputBridge::Result InputBridge::Handle(const SDL_Event& e, host::Engine& engine, PixelSize window, PixelSize drawable) {
  host::Input& input = engine.input();
  switch (e.type) {
    case SDL_QUIT:
      return Result::Quit;
    // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID; skipping those here and
    // below keeps one touch from counting twice.
    case SDL_MOUSEBUTTONDOWN:
      // A touch that holds finger 0 owns the pointer until it lifts.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || TouchHoldsPointer()) break;
      mouseDown_ = true;
      input.Press(FromWindow(e.button.x, e.button.y, window, drawable), host::Input::kMouseFinger);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release whose press was cancelled by going to the background finds mouseDown_ false and
      // is dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      input.MoveTo(FromWindow(e.button.x, e.button.y, window, drawable), host::Input::kMouseFinger);
      input.Release(host::Input::kMouseFinger);
      mouseDown_ = false;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || (!mouseDown_ && TouchHoldsPointer())) break;
      if (mouseDown_) input.MoveTo(FromWindow(e.motion.x, e.motion.y, window, drawable), host::Input::kMouseFinger);
      else input.Hover(FromWindow(e.motion.x, e.motion.y, window, drawable));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions are fractions of the window, so they scale straight to the drawable:
      // (0.25, 0.25) on 1600 x 1200 is (400, 900).
      const host::Vec2 p{e.tfinger.x * static_cast<float>(drawable.width), (1.0f - e.tfinger.y) * static_cast<float>(drawable.height)};
      if (e.type == SDL_FINGERDOWN) {
        input.Press(p, FingerFor(e.tfinger.fingerId, true));
      } else if (const int id = FingerFor(e.tfinger.fingerId, false); id >= 0) {
        input.MoveTo(p, id);
        if (e.type == SDL_FINGERUP) {
          input.Release(id);
          fingers_.erase(e.tfinger.fingerId);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
      // Key repeat is ignored for back and Return, so holding them acts once, while a held
      // Backspace goes on deleting.
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        if (!e.key.repeat) input.PressBackKey();
      } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
        EditFocusedField(engine, [](host::InputField& f, const std::string&) { f.Backspace(); }, {});
      } else if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && !e.key.repeat) {
        EditFocusedField(engine, [](host::InputField& f, const std::string&) { f.Submit(); }, {});
      }
      break;
    case SDL_TEXTINPUT:
      EditFocusedField(engine, [](host::InputField& f, const std::string& t) { f.TypeText(t); }, e.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return Result::Resized;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          minimised_ = false;
          break;
        default:
          return Result::None;
      }
      {
        // Focus lost, minimised, restored, focus gained: the answers are WentToBackground, None,
        // None, CameBack, since a restored window without focus still counts as background.
        const bool wasBackground = background_;
        GoToBackground(engine, minimised_ || !focused_);
        if (background_ != wasBackground) return background_ ? Result::WentToBackground : Result::CameBack;
      }
      break;
    default:
      break;
  }
  return Result::None;
}

}  // namespace vexa::frontend
