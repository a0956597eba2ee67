/*
 * Records a resolution request and adopts its size at once; a non-positive size changes nothing.
 */
#include "host/display.h"

namespace vexa::host {

void Display::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
  if (width <= 0 || height <= 0) return;
  requested_ = Resolution{width, height, fullScreen, refreshRate};
  width_ = width;
  height_ = height;
}

}  // namespace vexa::host
