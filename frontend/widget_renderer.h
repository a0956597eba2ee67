// Draws the interface over the battle: every canvas in sort order (equal orders by creation),
// each widget tree depth first in child order so later siblings lie on top. Images with colour,
// opacity and horizontal, vertical or radial fill; texts laid out in their rectangles with the
// rich-text colours and sizes, wrapped at word breaks and aligned; opacity groups multiply alpha;
// masks and scroll viewports clip what lies under them. A sprite with no picture is drawn as a
// rounded tile in its category's colour with a short label, so no screen shows an empty box.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "frontend/camera_view.h"
#include "frontend/glyph_atlas.h"
#include "frontend/quad_batch.h"
#include "frontend/sprite_cache.h"
#include "host/text.h"

namespace vexa::host {
class Material;
class Canvas;
class Engine;
class GameObject;
class Image;
class RectTransform;
}  // namespace vexa::host

namespace vexa::frontend {

struct WidgetStats {
  int images = 0;
  int texts = 0;
  int placeholders = 0;
  int drawCalls = 0;
};

class WidgetRenderer {
 public:
  WidgetRenderer(GlyphAtlas& atlas, SpriteCache& sprites) : atlas_(atlas), sprites_(sprites) {}

  // World-space canvases (bars over enemies) need the camera; without one they are not drawn.
  // They lie under every screen canvas, the farthest first.
  void Draw(host::Engine& engine, PixelSize size, QuadBatch& batch, const std::optional<CameraView>& camera = {});
  const WidgetStats& stats() const { return stats_; }

  // Lays out and draws styled lines into `box` (pixels) with the given alignment; `scale` turns
  // canvas units into pixels. Also used for placeholder labels.
  void DrawLines(const std::vector<host::TextLine>& lines, const PixelRect& box, host::Text::Alignment alignment,
                 float scale, float alpha, QuadBatch& batch);
  // The placeholder's label for a resource path: its last part, words split ("UI/Icons/GunIcon" -> "Gun Icon").
  static std::string PlaceholderLabel(const std::string& resourcePath);
  // The category colour of a resource path (its folder), the same on every run.
  static host::Color PlaceholderColor(const std::string& resourcePath);

 private:
  void Walk(host::GameObject& object, const host::Canvas& canvas, std::optional<PixelRect> clip, QuadBatch& batch);
  void DrawImage(host::Image& image, const PixelRect& rect, QuadBatch& batch);
  void DrawSliced(const SpriteCache::Entry& picture, const PixelRect& r, host::Color colour, QuadBatch& batch);
  void DrawPlaceholder(host::Image& image, const PixelRect& rect, host::Color tint, QuadBatch& batch);
  void DrawDistorted(const host::Image& image, const PixelRect& rect, host::Color colour, const host::Material& material,
                     QuadBatch& batch);
  void DrawText(host::Text& text, const PixelRect& rect, QuadBatch& batch);

  GlyphAtlas& atlas_;
  SpriteCache& sprites_;
  host::Engine* engine_ = nullptr;
  std::set<const host::RectTransform*> viewports_;
  float scale_ = 1;
  const CameraView* camera_ = nullptr;  // set while a world-space canvas is drawn
  WidgetStats stats_;
};

}  // namespace vexa::frontend
