#include "frontend/game_window.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "frontend/frame_clock.h"
#include "frontend/frame_renderer.h"
#include "frontend/input_bridge.h"
#include "frontend/sdl_audio_output.h"
#include "frontend/sdl_window_context.h"
#include "host/engine.h"
#include "host/hook_handle.h"
#include "host/media_system.h"

namespace vexa::frontend {

struct GameWindow::State {
  std::unique_ptr<FrameRenderer> renderer;
  InputBridge input;
  FrameClock clock;
  host::HookHandle drawHook;
  bool quit = false;
  bool overlay = false;  // F3: frame time and object counts
  float frameMs = 0;
  std::ofstream frameTimes;
  std::optional<FrameClock::Clock::time_point> lastFrameStart;
};

GameWindow::GameWindow(host::Engine& engine, WindowOptions options)
    : state_(std::make_unique<State>()), engine_(engine), options_(std::move(options)) {
  context_ = std::make_unique<SdlWindowContext>(options_.title, options_.logicalSize);
  context_->MakeCurrent();
  // The speakers: the mix of every frame from now on; without a device the game goes on silent.
  audio_ = std::make_shared<SdlAudioOutput>();
  if (audio_->opened()) {
    host::MediaSystem::Of(engine_).AddAudioSink(audio_);
  } else {
    engine_.log().Warning("no audio device (" + audio_->error() + "): the game runs silent");
  }
  state_->renderer = std::make_unique<FrameRenderer>();
  if (!options_.frameTimesFile.empty()) {
    state_->frameTimes.open(options_.frameTimesFile);
    if (!state_->frameTimes) engine_.log().Error("cannot write the frame times to " + options_.frameTimesFile);
  }
  const PixelSize size = context_->size();
  engine_.display().SetScreenSize(size.width, size.height);
  // Drawing is the frame's last step, so the picture shows the state after every update of the frame.
  state_->drawHook = engine_.Hook(host::FrameStage::Draw, [this] {
    if (state_->input.inBackground()) return;
    // The game may have asked for another resolution this frame; the canvases lay out in the
    // window's real pixels all the same.
    const PixelSize s = context_->size();
    engine_.display().SetScreenSize(s.width, s.height);
    state_->renderer->Render(engine_, *context_);
    if (state_->overlay) {
      const FrameStats& st = state_->renderer->stats();
      char line[160];
      std::snprintf(line, sizeof line, "%.1f ms  %d meshes  %d particles  %d images  %d texts  %d draws",
                    state_->frameMs, st.scene.meshes, st.scene.particles, st.widgets.images, st.widgets.texts,
                    st.scene.drawCalls + st.widgets.drawCalls);
      state_->renderer->DrawDebugOverlay(*context_, line);
    }
  }, {.name = "window"});
}

GameWindow::~GameWindow() {
  if (audio_ && audio_->opened()) host::MediaSystem::Of(engine_).RemoveAudioSink(audio_.get());
  state_->drawHook.Cancel();
  context_->MakeCurrent();
  state_->renderer.reset();
}

bool GameWindow::RunFrame() {
  const auto frameStart = FrameClock::Clock::now();
  SDL_Event event;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(context_->window(), &ww, &wh);
  const PixelSize drawable = context_->size();
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F3 && !event.key.repeat) state_->overlay = !state_->overlay;
    switch (state_->input.Handle(event, engine_, {ww, wh}, drawable)) {
      case InputBridge::Result::Quit:
        state_->quit = true;
        break;
      case InputBridge::Result::Resized: {
        // Widgets follow their anchors: the canvases refit to the new size on their next read.
        const PixelSize s = context_->size();
        engine_.display().SetScreenSize(s.width, s.height);
        break;
      }
      case InputBridge::Result::CameBack:
        state_->clock.Resume();
        break;
      default:
        break;
    }
  }
  if (state_->quit) return false;
  state_->clock.SetTargetFrameRate(engine_.display().targetFrameRate() > 0 ? engine_.display().targetFrameRate() : 60);
  const auto now = FrameClock::Clock::now();
  engine_.display().SetScreenSize(drawable.width, drawable.height);
  const float dt = state_->clock.Tick(now);
  state_->frameMs = dt * 1000.0f;
  engine_.Step(dt);
  ++frames_;
  // The keyboard's text input (a phone's on-screen keyboard) is on only while a field takes text.
  const bool wantsText = InputBridge::WantsText(engine_);
  if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wantsText) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  if (!state_->input.inBackground()) context_->Present();
  if (state_->frameTimes.is_open()) {
    const auto done = FrameClock::Clock::now();
    const double interval =
        state_->lastFrameStart ? std::chrono::duration<double, std::milli>(frameStart - *state_->lastFrameStart).count() : 0.0;
    state_->frameTimes << interval << ' ' << std::chrono::duration<double, std::milli>(done - frameStart).count() << '\n';
  }
  state_->lastFrameStart = frameStart;
  // Keep to the target rate when the driver does not wait for the display; in the background a
  // few frames a second keep the inbox and the timers going.
  auto wait = state_->clock.WaitBeforeNextFrame(FrameClock::Clock::now());
  if (state_->input.inBackground()) wait = std::chrono::milliseconds(100);
  if (wait > FrameClock::Clock::duration::zero()) std::this_thread::sleep_for(wait);
  return true;
}

int GameWindow::Run(const std::function<bool()>& stop, const std::function<std::optional<int>()>& afterFrame) {
  while (!engine_.isShutDown() && (options_.maxFrames < 0 || frames_ < options_.maxFrames) && !(stop && stop())) {
    if (!RunFrame()) break;
    if (afterFrame)
      if (auto status = afterFrame()) return *status;
    if (options_.strictAssets && !state_->renderer->missingSprites().empty()) {
      engine_.log().Error("--strict-assets: " + MissingPicturesMessage(state_->renderer->missingSprites()));
      return 1;
    }
  }
  return 0;
}

}  // namespace vexa::frontend
