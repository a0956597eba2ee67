/*
 * Steps the engine frame by frame and turns one chosen frame into a PNG. The constructor makes the
 * offscreen context, then the renderer, and hooks the Draw stage. Run raises a flag just before
 * stepping the wanted frame, the hook sees it and renders during that step, and a second flag
 * tells Run that there are pixels to read back.
 */
#include "frontend/screenshot.h"

#include <charconv>
#include <memory>

#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_renderer.h"
#include "frontend/png_writer.h"
#include "host/engine.h"
#include "host/hook_handle.h"

namespace vexa::frontend {

struct Screenshot::State {
  std::unique_ptr<EglOffscreenContext> context;
  std::unique_ptr<FrameRenderer> renderer;
  host::HookHandle drawHook;
  bool drawNext = false;
  bool drawn = false;
};

std::optional<PixelSize> ParsePixelSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  PixelSize s;
  // Each number must use up its whole side: "720x1280" passes, while "720x" fails for want of
  // digits and "720x1280px" fails because parsing stops at the p.
  auto a = std::from_chars(text.data(), text.data() + x, s.width);
  auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), s.height);
  if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size())
    return std::nullopt;
  if (s.width < 16 || s.height < 16 || s.width > 8192 || s.height > 8192) return std::nullopt;
  return s;
}

Screenshot::Screenshot(host::Engine& engine, ScreenshotOptions options)
    : state_(std::make_unique<State>()), engine_(engine), options_(std::move(options)) {
  state_->context = std::make_unique<EglOffscreenContext>(options_.size);
  state_->renderer = std::make_unique<FrameRenderer>();
  engine_.display().SetScreenSize(options_.size.width, options_.size.height);
  state_->drawHook = engine_.Hook(host::FrameStage::Draw, [this] {
    if (!state_->drawNext) return;
    // A resolution the game asked for does not change the picture's size.
    engine_.display().SetScreenSize(options_.size.width, options_.size.height);
    state_->renderer->Render(engine_, *state_->context);
    state_->drawn = true;
  }, {.name = "screenshot"});
}

Screenshot::~Screenshot() {
  // The hook's lambda holds this object, so it is cancelled before the renderer it uses goes away.
  // The context is then made current, since GL deletions act on whichever context is current.
  state_->drawHook.Cancel();
  state_->context->MakeCurrent();
  state_->renderer.reset();
}

int Screenshot::Run(const std::function<bool()>& stop, const std::function<std::optional<int>()>& afterFrame,
                    std::ostream& out, std::ostream& err) {
  for (int frame = 1; frame <= options_.atFrame && !engine_.isShutDown(); ++frame) {
    if (stop && stop()) {
      err << "vexa: stopped before frame " << options_.atFrame << "; no picture written\n";
      return 1;
    }
    state_->drawNext = frame == options_.atFrame;
    // Set again before every step, so game code running in it sees the picture's size even if the
    // previous frame changed it.
    engine_.display().SetScreenSize(options_.size.width, options_.size.height);
    engine_.Step(1.0f / 60.0f);
    if (afterFrame)
      if (auto status = afterFrame()) return *status;
  }
  // Also reached when atFrame is 0 or less, as the loop then never steps.
  if (!state_->drawn) {
    err << "vexa: the game ended before frame " << options_.atFrame << "; no picture written\n";
    return 1;
  }
  if (options_.strictAssets && !state_->renderer->missingSprites().empty()) {
    err << "vexa: --strict-assets: " << MissingPicturesMessage(state_->renderer->missingSprites())
        << "; no picture written\n";
    return 1;
  }
  std::string error;
  if (!WritePng(options_.file, options_.size.width, options_.size.height, state_->context->ReadPixels(), &error)) {
    err << "vexa: " << error << "\n";
    return 1;
  }
  out << "vexa: wrote " << options_.file << " (" << options_.size.width << " x " << options_.size.height
      << ", frame " << options_.atFrame << ")\n";
  return 0;
}

}  // namespace vexa::frontend
