// One frame of the window from the host's state: clears to the main camera's background, draws
// the scene through the main camera, its post-processing, then every canvas. The scene is drawn at
// the height the game asked for at start-up when that is lower than the target's (an offscreen
// picture scaled to the target in the post-processing pass); the interface always at full size. The same object
// serves the desktop window and the offscreen framebuffer; it owns the GL resources it needs and
// must live while its context is current. Headless runs never make one, so they draw nothing.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "frontend/gl_context.h"
#include "frontend/glyph_atlas.h"
#include "frontend/post_effects.h"
#include "frontend/quad_batch.h"
#include "frontend/scene_renderer.h"
#include "frontend/sprite_cache.h"
#include "frontend/widget_renderer.h"

namespace vexa::host {
class Display;
class Engine;
}

namespace vexa::frontend {

struct FrameStats {
  SceneStats scene;
  WidgetStats widgets;
  bool hadCamera = false;
};

class FrameRenderer {
 public:
  // Needs a current GL 3.3 context; throws std::runtime_error when shaders or fonts fail.
  FrameRenderer();

  void Render(host::Engine& engine, GlContext& target);
  // The window's debug line (frame time, object counts) over the top-left corner of the frame
  // just rendered; screenshots never call it.
  void DrawDebugOverlay(GlContext& target, const std::string& text);
  const FrameStats& stats() const { return stats_; }
  // The scene's pixel size in a target of `target` pixels: the target itself, or with a lower
  // height in the display's resolution request that height, the width keeping the target's aspect.
  static PixelSize SceneSize(const host::Display& display, PixelSize target);
  GlyphAtlas& atlas() { return atlas_; }
  // Sprite handles drawn so far that have no picture (the strict check's list).
  const std::set<std::string>& missingSprites() const { return sprites_.missing(); }

 private:
  GlyphAtlas atlas_;
  SpriteCache sprites_;
  QuadBatch batch_;
  SceneRenderer scene_;
  PostEffects post_;
  WidgetRenderer widgets_;
  FrameStats stats_;
};

}  // namespace vexa::frontend
