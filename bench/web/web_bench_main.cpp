// The frontend benchmarks' battle field (60 animated bodies, particles, post-processing, a HUD)
// drawn in the browser at the page's size, one frame per animation frame. Each frame's time is the
// engine's step, the drawing and the read of one pixel back, which waits until the browser's GPU
// process has drawn the whole frame (its glFinish returns before that), as the desktop bench times
// its frames with glFinish. After warming up it times 300 frames and answers their median and 99th
// percentile through vexa_bench_result().
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/frontend/battle_field.h"
#include "frontend/frame_renderer.h"
#include "frontend/web_canvas_context.h"
#include "host/test_host.h"

namespace {

constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 300;

struct Bench {
  std::unique_ptr<vexa::host::TestHost> host;
  std::unique_ptr<vexa::frontend::WebCanvasContext> context;
  std::unique_ptr<vexa::frontend::FrameRenderer> renderer;
  std::vector<double> frames;
  int warm = 0;
  std::string result;
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void Frame() {
  Bench& b = TheBench();
  const double t0 = emscripten_get_now();
  b.host->Frames(1);
  b.renderer->Render(*b.host, *b.context);
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  const double ms = emscripten_get_now() - t0;
  if (b.warm < kWarmFrames) {
    ++b.warm;
    return;
  }
  b.frames.push_back(ms);
  if (static_cast<int>(b.frames.size()) == kTimedFrames) {
    const auto size = b.context->size();
    b.result = "{\"median_ms\":" + std::to_string(Percentile(b.frames, 0.5)) + ",\"p99_ms\":" +
               std::to_string(Percentile(b.frames, 0.99)) + ",\"width\":" + std::to_string(size.width) +
               ",\"height\":" + std::to_string(size.height) + ",\"frames\":" + std::to_string(kTimedFrames) + "}";
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* vexa_bench_result() { return TheBench().result.c_str(); }

int main() {
  Bench& b = TheBench();
  b.host = std::make_unique<vexa::host::TestHost>();
  b.context = std::make_unique<vexa::frontend::WebCanvasContext>();
  const auto size = b.context->size();
  b.host->display().SetScreenSize(size.width, size.height);
  b.renderer = std::make_unique<vexa::frontend::FrameRenderer>();
  vexa::bench::BuildBattleField(1);
  b.host->Frames(2);
  emscripten_set_main_loop(&Frame, 0, 0);
  return 0;
}
