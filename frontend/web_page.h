// The phone browser's game loop: draws every animation frame the browser gives in the host's Draw
// step, feeds the canvas's touches, mouse and keys to the host through the same bridge as the
// desktop, and steps the engine with the measured, clamped frame time. The page going out of sight
// (another tab, the phone's home screen, the page closing) is the application going to the
// background: the game hears it in a frame run at once, since a hidden page gets no more frames,
// and the data folder is copied to the browser's storage. The browser's back navigation and
// Escape are the device's back key.
#pragma once

#include <memory>
#include <string>

namespace vexa::host {
class Engine;
}

namespace vexa::frontend {

class FrameRenderer;
class WebCanvasContext;
class WebStorage;

struct WebFrameTimes {
  double stepMs = 0;        // the engine's step, drawing included
  double firstFrameAt = 0;  // ms since the page began loading, when the first frame was drawn
  int frames = 0;
};

class WebPage {
 public:
  // Throws std::runtime_error when the page has no WebGL 2.
  WebPage(host::Engine& engine, WebStorage& storage);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // One animation frame: the queued events, one step, the drawing.
  void RunFrame();
  // The page was hidden or shown again (visibilitychange, pagehide, pageshow).
  void SetHidden(bool hidden);
  // The browser's back navigation.
  void PressBack();
  // What the page's text field took while a field of the game wanted text.
  enum class EditKey { Backspace = 1, Enter = 2, Escape = 3 };
  void TypeText(const std::string& text);
  void PressKey(EditKey key);
  // Steps of exactly `dt` from now on, and none after frame `lastFrame` (the frames keep being
  // drawn): a page that shows the same frame as the desktop's screenshot of it.
  void UseFixedSteps(float dt, int lastFrame);
  bool hidden() const { return hidden_; }
  WebCanvasContext& context() { return *context_; }
  const WebFrameTimes& times() const { return times_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  host::Engine& engine_;
  WebStorage& storage_;
  std::unique_ptr<WebCanvasContext> context_;
  bool hidden_ = false;
  bool wantsText_ = false;
  WebFrameTimes times_;
  float fixedStep_ = 0;
  int lastFrame_ = -1;
};

}  // namespace vexa::frontend
