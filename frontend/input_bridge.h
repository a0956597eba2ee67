// Turns the window's SDL events into the host's input and application notifications: the mouse is
// finger 0, the pointer (hovering moves only the mouse position); touch-screen fingers take the
// smallest free id, so the first one is the pointer as on a phone; Escape is the device's back key, and a lost focus or a minimised window is the
// application going to the background (pause and focus notifications), a regained one the return.
// Window coordinates (top-left origin, window units) become drawable pixels with the origin at the
// bottom-left, as the host's screen points are. Typed text, Backspace and Return go to the focused
// input field (the name screen), delivered in the next frame's inbox so its listeners run inside a
// frame like every other input.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "frontend/gl_context.h"

union SDL_Event;

namespace vexa::host {
class Engine;
class InputField;
}

namespace vexa::frontend {

class InputBridge {
 public:
  enum class Result { None, Quit, Resized, WentToBackground, CameBack };

  // `windowSize` in window units and `drawableSize` in pixels (they differ on high-density screens).
  Result Handle(const SDL_Event& event, host::Engine& engine, PixelSize windowSize, PixelSize drawableSize);
  bool inBackground() const { return background_; }
  // Whether an input field is taking typed text now: the window turns the keyboard's text input
  // (the phone's on-screen keyboard) on and off with it.
  static bool WantsText(host::Engine& engine);

 private:
  int FingerFor(std::int64_t sdlFinger, bool create);
  bool TouchHoldsPointer() const;
  void GoToBackground(host::Engine& engine, bool background);
  // Runs `edit` on the focused input field in the next frame, if one is still focused then.
  static void EditFocusedField(host::Engine& engine, void (*edit)(host::InputField&, const std::string&), std::string text);

  std::map<std::int64_t, int> fingers_;
  bool mouseDown_ = false;
  bool background_ = false;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace vexa::frontend
