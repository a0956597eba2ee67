// The root of a widget tree drawn over the screen. A canvas on a root object covers the whole
// screen: its rectangle is the screen size divided by a scale factor that fits the 720 x 1280
// portrait reference layout to the screen's aspect (the whole reference area always shows; the
// longer side gains room). Canvases draw and take pointer events by sort order, higher on top.
// A world-space canvas (a health bar over an enemy) is placed by its Transform in the 3D scene,
// drawn through the camera, and takes no pointer events.
#pragma once

#include "host/behaviour.h"
#include "host/vec2.h"

namespace vexa::host {

class RectTransform;

class Canvas : public Behaviour {
 public:
  // How the reference resolution is fitted to the screen.
  enum class ScaleMode {
    Expand,         // scale = min(screen / reference): the reference area fits, one side grows (default)
    Shrink,         // scale = max(screen / reference): the reference area fills, one side is cut
    MatchWidth,     // scale = screen width / reference width
    MatchHeight,    // scale = screen height / reference height
    ConstantPixel,  // scale = 1: canvas units are pixels
  };
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  static constexpr Vec2 kReferenceResolution{720.0f, 1280.0f};

  Canvas() = default;
  Canvas(const Canvas&) = default;

  // Higher sort orders draw later and take pointer events first. A nested canvas uses its own
  // order only with overrideSorting; otherwise it belongs to its parent canvas.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value);
  // The sort order this canvas's widgets take part in (a plain nested canvas answers its parent's).
  int effectiveSortingOrder() const;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // A root canvas in screen space: laid over the whole screen.
  bool coversScreen() const { return renderMode_ == RenderMode::ScreenSpaceOverlay && isRootCanvas(); }

  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 value);
  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode);

  // True for a canvas on an object without a parent RectTransform: it covers the screen.
  bool isRootCanvas() const;
  // Screen pixels per canvas unit (a nested canvas answers its root canvas's).
  float scaleFactor() const;
  // The screen size in canvas units, e.g. 720 x 1560 on a 1080 x 2340 phone with Expand (a
  // world-space or nested canvas answers the size of its own rectangle).
  Vec2 canvasSize() const;
  // The screen size in pixels this canvas fits itself to (the engine's display).
  static Vec2 ScreenSize();

  RectTransform& rectTransform() const;
  // For a canvas that covers the screen: places its RectTransform over it (RectTransform::Sync calls it).
  void FitToScreen() const;

  // Registration order among canvases of one sort order (later draws on top).
  uint64_t canvasIndex() const { return creationIndex(); }

  void Awake() override;

 private:
  void NoteChange() const;

  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vec2 referenceResolution_ = kReferenceResolution;
  ScaleMode scaleMode_ = ScaleMode::Expand;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
};

}  // namespace vexa::host
