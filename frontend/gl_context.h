// Where the renderer draws: a GL 3.3 core context with a framebuffer of a known size, either the
// desktop window's or an offscreen one. The renderer only ever binds `framebuffer()` and reads the
// size, so the same drawing code makes the window's frames and the screenshots.
#pragma once

#include <cstdint>
#include <vector>

namespace vexa::frontend {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual void MakeCurrent() = 0;
  // The GL name of the framebuffer to draw into (0 for a window's own).
  virtual unsigned framebuffer() const = 0;
  virtual PixelSize size() const = 0;
  // Shows the finished frame (a window swaps; offscreen it only flushes).
  virtual void Present() = 0;
  // RGBA rows of the current framebuffer, top row first.
  std::vector<std::uint8_t> ReadPixels() const;

  // Called before the GL driver starts: unless LP_NUM_THREADS is set, the software rasteriser gets
  // one thread more than the cores the process may run on. With exactly one thread per core a
  // frame now and then ran on one core alone (on two cores one frame in five or so took 12 ms
  // instead of 8); a spare thread keeps every core busy. Other drivers ignore the variable.
  static void PrepareSoftwareRasteriser();
};

}  // namespace vexa::frontend
