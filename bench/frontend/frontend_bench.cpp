// The window's cost per frame at 720 x 1280 through EGL (Mesa's software rasteriser on a machine
// without a GPU): a battle-sized field of 60 animated bodies with their weapons, paint, flashes
// and bars over them, 200 particles, mesh links, six stage lamps with their glows and pools of
// light, the turning fan, a camera shake running throughout, post-processing and a HUD of 40 labels
// and bars.
// Reports the median and 99th percentile of the frame time and the CPU time per frame (all threads,
// the rasteriser's included). taskset -c 0,1 gives the figure for two cores (the renderer then
// gives the rasteriser three threads of its own, unless LP_NUM_THREADS is set). With VEXA_BENCH_FRAMES set to a folder, each case writes its last
// frame there as a picture, to look at what was measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frontend/battle_field.h"
#include "frontend/egl_offscreen_context.h"
#include "frontend/frame_renderer.h"
#include "frontend/png_writer.h"
#include "host/camera.h"
#include "host/canvas.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/line_renderer.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "host/post_process_volume.h"
#include "host/rect_transform.h"
#include "host/test_host.h"
#include "host/text.h"
#include "fx/camera_controller.h"
#include "scenes/game_scenes.h"
#include "scenes/level_effects.h"
#include "config/game_scene_type.h"

namespace {

using namespace vexa;
using host::Color;
using host::Vec3;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void WriteFrame(benchmark::State& state, frontend::GlContext& context, const std::string& name) {
  const char* dir = std::getenv("VEXA_BENCH_FRAMES");
  if (!dir || !*dir) return;
  const frontend::PixelSize size = context.size();
  std::string error;
  if (!frontend::WritePng(std::string(dir) + "/" + name + ".png", size.width, size.height, context.ReadPixels(), &error))
    state.SkipWithError(error.c_str());
}

// The stage's own effects over the shared field: the window draws these only on the desktop bench.
void AddStageEffects() {
  // Shaking for the whole run: every frame sees the camera somewhere else.
  host::GameObject::FindWithTag("MainCamera")->AddComponent<CameraController>().Shake(0.2f, 1e6f, CameraController::ShakeTransitionNone);
  // The lamps stand among the bodies, so their glows and pools of light are drawn over the crowd.
  for (int i = 0; i < 6; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    scenes::BuildLamp("Lamp", {side * 4.6f, 0, 2.5f + static_cast<float>(i / 2) * 7.0f}, 3.4f, {-side, 0, 0});
  }
  scenes::BuildFan({-2.5f, 0.06f, 2.0f}, 2.4f);
}

void BM_Frame(benchmark::State& state) {
  host::TestHost host;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  frontend::EglOffscreenContext context({w, h});
  // The game's start-up resolution request, as the game data store makes it: the scene is then
  // drawn at that height and scaled to the frame.
  if (const int cap = static_cast<int>(state.range(3)); cap > 0) host.display().SetResolution(w * cap / h, cap, true, 60);
  host.display().SetScreenSize(w, h);
  frontend::FrameRenderer renderer;
  bench::BuildBattleField(static_cast<int>(state.range(2)));
  AddStageEffects();
  host.Frames(2);
  for (int i = 0; i < 10; ++i) renderer.Render(host, context), glFinish();  // warm the glyphs and buffers
  std::vector<double> wall, cpu, main;
  for (auto _ : state) {
    const double c0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    host.Frames(1);
    const double m0 = ThreadSeconds();
    renderer.Render(host, context);
    main.push_back(ThreadSeconds() - m0);
    glFinish();
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(CpuSeconds() - c0);
  }
  auto pct = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
  };
  WriteFrame(state, context,
             "frame_" + std::to_string(w) + "x" + std::to_string(h) + "_post" + std::to_string(state.range(2)) + "_cap" +
                 std::to_string(state.range(3)));
  state.counters["median_ms"] = pct(wall, 0.5) * 1e3;
  state.counters["p99_ms"] = pct(wall, 0.99) * 1e3;
  state.counters["cpu_ms_per_frame"] = pct(cpu, 0.5) * 1e3;
  // The renderer's own work on the main thread (walking the host, batching, the draw calls).
  state.counters["render_call_ms"] = pct(main, 0.5) * 1e3;
  state.counters["meshes"] = renderer.stats().scene.meshes;
  state.counters["particles"] = renderer.stats().scene.particles;
  state.counters["draw_calls"] = renderer.stats().scene.drawCalls + renderer.stats().widgets.drawCalls;
}
// Arguments: width, height, post-processing (see BuildBattleField), the start-up height cap (0:
// none). The phone size with every effect is the figure that counts, with the cap of a phone of
// more (1080) or less (720) memory; the others show what the post-processing and the pixel count cost.
BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "post", "cap"})
    ->Args({720, 1280, 1, 0})
    ->Args({720, 1280, 1, 1080})
    ->Args({720, 1280, 1, 720})
    ->Args({720, 1280, 0, 0})
    ->Args({720, 1280, 2, 0})
    ->Args({360, 640, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The real Level scene of a development start at stage 10, drawn at its busiest frame of a short
// run: whatever the spawner has on the field then, with the HUD and its effects.
void BM_LevelScene(benchmark::State& state) {
  host::TestHost host;
  frontend::EglOffscreenContext context({720, 1280});
  host.display().SetScreenSize(720, 1280);
  frontend::FrameRenderer renderer;
  scenes::GameOptions options;
  options.skipSplash = options.skipMenu = true;
  options.stage = 10;
  scenes::RegisterGameScenes(host, options);
  host.scenes().LoadScene(kSplashSceneIndex);
  host.Frames(1200);
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    const double c0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    host.display().SetScreenSize(720, 1280);
    host.Frames(1);
    renderer.Render(host, context);
    glFinish();
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(CpuSeconds() - c0);
  }
  WriteFrame(state, context, "level_scene");
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["median_ms"] = wall[wall.size() / 2] * 1e3;
  state.counters["p99_ms"] = wall[std::min(wall.size() - 1, wall.size() * 99 / 100)] * 1e3;
  state.counters["cpu_ms_per_frame"] = cpu[cpu.size() / 2] * 1e3;
  state.counters["meshes"] = renderer.stats().scene.meshes;
  state.counters["texts"] = renderer.stats().widgets.texts;
}
BENCHMARK(BM_LevelScene)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
