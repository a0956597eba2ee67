// The desktop game loop: opens the window, draws every frame in the host's Draw step, feeds the
// window's events to the host and steps the engine with the measured, clamped frame time at the
// display settings' target rate. In the background it keeps stepping slowly (the inbox, timers and
// network go on, as on a phone) without drawing. F3 shows a debug line (frame time, counts). The
// frames' mix plays through the audio device (SdlAudioOutput).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frontend/egl_offscreen_context.h"

namespace vexa::host {
class Engine;
}

namespace vexa::frontend {

class FrameRenderer;
class SdlAudioOutput;
class SdlWindowContext;

struct WindowOptions {
  std::string title = "VEXA";
  PixelSize logicalSize{720, 1280};
  int maxFrames = -1;  // stop after this many frames; -1 runs until the window closes
  bool strictAssets = false;  // a drawn sprite handle without a picture ends the run with an error
  // When set, one line per frame: the interval since the previous frame began and the frame's own
  // work (events, step, drawing, present; not the wait for the target rate), in milliseconds.
  std::string frameTimesFile{};
};

class GameWindow {
 public:
  // Throws ContextError when no window can be opened.
  GameWindow(host::Engine& engine, WindowOptions options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Runs until the window is closed, the engine shuts down, maxFrames pass or `stop()` answers
  // true; `afterFrame` may end the run with an exit status. Answers the exit status.
  int Run(const std::function<bool()>& stop, const std::function<std::optional<int>()>& afterFrame = {});
  // One iteration of the loop (events, step, draw); false when the window was asked to close.
  bool RunFrame();
  SdlWindowContext& context() { return *context_; }
  int framesRun() const { return frames_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  host::Engine& engine_;
  WindowOptions options_;
  std::unique_ptr<SdlWindowContext> context_;
  std::shared_ptr<SdlAudioOutput> audio_;
  int frames_ = 0;
};

}  // namespace vexa::frontend
