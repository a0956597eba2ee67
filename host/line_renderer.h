// A polyline (the mesh-mode links between enemies): a list of points, in world space or in the
// object's local frame, a width and a start and end colour. Render data only.
#pragma once

#include <vector>

#include "host/color.h"
#include "host/renderer.h"
#include "host/vec3.h"

namespace vexa::host {

class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  LineRenderer(const LineRenderer&) = default;

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Grows with points at the origin or drops the last ones (a negative count is 0).
  void SetPositionCount(int count);
  // Out-of-range indices throw std::out_of_range.
  void SetPosition(int index, Vec3 point);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
  const std::vector<Vec3>& points() const { return points_; }

  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool value) { useWorldSpace_ = value; }
  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }

 private:
  std::vector<Vec3> points_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
};

}  // namespace vexa::host
