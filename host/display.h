// Display settings: the target frame rate, vertical sync, the screen size and the last full-screen
// resolution request (recorded, so tests and the window can read what the game asked for).
#pragma once

#include <optional>

namespace vexa::host {

struct Resolution {
  int width = 0;
  int height = 0;
  bool fullScreen = true;
  int refreshRate = 0;
  bool operator==(const Resolution&) const = default;
};

class Display {
 public:
  Display(int width, int height) : width_(width), height_(height) {}

  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetVSyncCount(int count) { vSyncCount_ = count; }
  int vSyncCount() const { return vSyncCount_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Records the request and makes it the current screen size (the window applies it).
  void SetResolution(int width, int height, bool fullScreen, int refreshRate);
  std::optional<Resolution> requestedResolution() const { return requested_; }
  // The window reports its real size here.
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_;
  int height_;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  std::optional<Resolution> requested_;
};

}  // namespace vexa::host
