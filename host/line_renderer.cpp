/*
 * Sizes the point list and reads or replaces single points in it. Setting a point never grows the
 * list, so SetPositionCount or SetPositions has to come first.
 */
#include "host/line_renderer.h"

#include <stdexcept>
#include <string>

namespace vexa::host {

// The sign is tested before the cast, which would turn -1 into a huge size.
void LineRenderer::SetPositionCount(int count) { points_.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, Vec3 point) {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("LineRenderer::SetPosition: index " + std::to_string(index) + " of " +
                            std::to_string(positionCount()) + " points");
  points_[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount())
    throw std::out_of_range("LineRenderer::GetPosition: index " + std::to_string(index) + " of " +
                            std::to_string(positionCount()) + " points");
  return points_[static_cast<size_t>(index)];
}

}  // namespace vexa::host
