// A picture of the game without any display: the engine is stepped at a fixed 1/60 s up to the
// asked frame, which alone is drawn offscreen (EGL surfaceless) and written as a PNG. The same
// seed and frame always give the same picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frontend/gl_context.h"

namespace vexa::host {
class Engine;
}

namespace vexa::frontend {

struct ScreenshotOptions {
  std::string file;
  int atFrame = 180;
  PixelSize size{720, 1280};
  // A drawn sprite handle without a picture fails the run, naming the handle, and writes nothing.
  bool strictAssets = false;
};

class Screenshot {
 public:
  // Makes the offscreen context and sizes the display before any scene is built. Throws
  // ContextError when offscreen rendering is not available.
  Screenshot(host::Engine& engine, ScreenshotOptions options);
  ~Screenshot();
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  // Steps to the frame (stopping early when `stop()` or `afterFrame` says so), draws it and writes
  // the file. Answers the exit status: 0 written, 1 with the reason on `err`.
  int Run(const std::function<bool()>& stop, const std::function<std::optional<int>()>& afterFrame,
          std::ostream& out, std::ostream& err);

 private:
  struct State;
  std::unique_ptr<State> state_;
  host::Engine& engine_;
  ScreenshotOptions options_;
};

// Parses "WxH" (each side 16 to 8192); absent on a malformed size.
std::optional<PixelSize> ParsePixelSize(const std::string& text);

}  // namespace vexa::frontend
