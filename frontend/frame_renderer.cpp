/*
 * Draws one frame in two layers: the scene through the main camera, then the interface over it.
 * The scene goes either straight into the target or, when it is scaled or an effect needs it, into
 * a texture that a composite pass writes to the target. Both layers share one quad batch, whose
 * counters are reset between them. The glyph atlas and sprite cache are shared as well, so
 * pictures and glyphs loaded once serve later frames.
 */
#include "frontend/frame_renderer.h"

#include "frontend/gl_api.h"

#include <algorithm>
#include <cmath>

#include "host/camera.h"
#include "host/display.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/post_process_volume.h"

namespace vexa::frontend {

FrameRenderer::FrameRenderer() : widgets_(atlas_, sprites_) {
  // Text drawn into the batch can add glyphs after the texture was chosen; asking for it again
  // before a flush uploads them in time. The hook keeps this object's address, so the object must
  // not move.
  batch_.SetBeforeFlush([this] { atlas_.Texture(); });
}

PixelSize FrameRenderer::SceneSize(const host::Display& display, PixelSize target) {
  const auto request = display.requestedResolution();
  // Only a request below the target's height counts, and its width is ignored. The test on the
  // target's height also keeps the division below from dividing by zero.
  if (!request || request->height <= 0 || request->height >= target.height || target.height <= 0) return target;
  const int height = request->height;
  const double width = std::round(static_cast<double>(target.width) * height / target.height);
  // A 1080x1920 target with a requested height of 1280 gives 1080 * 1280 / 1920 = 720, so
  // 720x1280. Very narrow targets could round to 0, hence the minimum of 1.
  return {std::max(1, static_cast<int>(width)), height};
}

void FrameRenderer::Render(host::Engine& engine, GlContext& target) {
  target.MakeCurrent();
  const PixelSize size = target.size();
  // Fewer pixels for the rasteriser where the game asked for a lower resolution; the one pass that
  // scales the picture up also applies the post-processing, so the scaling costs no pass of its own.
  const PixelSize sceneSize = SceneSize(engine.display(), size);
  const bool scaled = !(sceneSize == size);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
  glViewport(0, 0, size.width, size.height);
  // glClear obeys the scissor box and the depth mask, so state left by an earlier pass would leave
  // parts of the target uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  stats_ = {};
  host::Camera* camera = host::Camera::main();
  const host::Color sky = camera ? camera->backgroundColor : host::Color(0.08f, 0.09f, 0.12f, 1);
  std::optional<PostSettings> post;
  if (camera)
    if (auto* volume = camera->gameObject().GetComponent<host::PostProcessVolume>())
      post = PostEffects::From(*volume, static_cast<unsigned>(engine.time().frameCount()), size);
  // Through the scene texture the composite covers every pixel of the frame: no clear needed there.
  const bool throughTexture = camera && (scaled || (post && post->NeedsSceneTexture()));
  if (!throughTexture) {
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  batch_.ResetCounters();
  std::optional<CameraView> view;
  if (camera) {
    stats_.hadCamera = true;
    const host::Transform& t = camera->gameObject().transform();
    view = CameraView::Perspective(t.position(), t.rotation(), camera->fieldOfView, camera->nearClipPlane,
                                   camera->farClipPlane, sceneSize);
    view->cullingMask = camera->cullingMask.value();
    // Redirects the drawing into the scene texture, so it must come before the scene and be
    // matched by Composite, which returns to the target's framebuffer.
    if (throughTexture) post_.BeginScene(sceneSize, sky);
    scene_.Draw(engine, *view, batch_, sprites_);
    stats_.scene = scene_.stats();
    if (throughTexture) {
      // Scaling without a post-process volume still needs the composite pass, so it runs with
      // default settings.
      PostSettings none;
      none.size = size;
      post_.Composite(target.framebuffer(), post ? *post : none, sceneSize);
    } else if (post) {
      post_.Overlay(target.framebuffer(), *post);
    }
    // The bars over the enemies are drawn with the interface, in the target's pixels.
    if (scaled) {
      // Projected points come out in the pixels of the view's size. The screen's centre is (360,
      // 640) in a 720x1280 scene but (540, 960) in a 1080x1920 target, so bars placed with the
      // scene's view would sit wrong.
      view = CameraView::Perspective(t.position(), t.rotation(), camera->fieldOfView, camera->nearClipPlane,
                                     camera->farClipPlane, size);
      view->cullingMask = camera->cullingMask.value();
    }
  }
  batch_.ResetCounters();
  // Without a camera the view is empty and the interface is still drawn.
  widgets_.Draw(engine, size, batch_, view);
  stats_.widgets = widgets_.stats();
}

// Does not make the context current; it relies on Render having just done so for the same target.
void FrameRenderer::DrawDebugOverlay(GlContext& target, const std::string& text) {
  const PixelSize size = target.size();
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
  glViewport(0, 0, size.width, size.height);
  host::TextStyle style;
  style.size = 14;
  style.color = host::Color(1, 1, 0.6f, 1);
  const std::vector<host::TextLine> lines = {host::TextLine{{host::TextRun{text, style}}}};
  // y counts up from the bottom: at a height of 1280 the text box spans 1254 to 1274 and the dark
  // strip behind it 1250 to 1278.
  const PixelRect box{6, static_cast<float>(size.height) - 26, static_cast<float>(size.width) - 12, 20};
  batch_.Begin(size);
  batch_.Rect({0, box.y - 4, static_cast<float>(size.width), 28}, host::Color(0, 0, 0, 0.55f));
  batch_.SetTexture(atlas_.Texture());
  widgets_.DrawLines(lines, box, host::Text::Alignment::MiddleLeft, 1.0f, 1.0f, batch_);
  batch_.End();
}

}  // namespace vexa::frontend
