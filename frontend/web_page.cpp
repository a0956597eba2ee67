#include "frontend/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "frontend/frame_clock.h"
#include "frontend/frame_renderer.h"
#include "frontend/input_bridge.h"
#include "frontend/web_audio_output.h"
#include "frontend/web_canvas_context.h"
#include "frontend/web_storage.h"
#include "host/engine.h"
#include "host/hook_handle.h"
#include "host/media_system.h"

namespace vexa::frontend {

struct WebPage::State {
  std::unique_ptr<FrameRenderer> renderer;
  InputBridge input;
  FrameClock clock;
  host::HookHandle drawHook;
  std::shared_ptr<WebAudioOutput> audio;
};

namespace {

// A phone shows its keyboard only for a text field of the page: a hidden one takes the typing
// while a field of the game wants text, and hands each piece of text and the editing keys over.
EM_JS(void, vexa_text_field, (int wanted), {
  var field = document.getElementById("vexa-text");
  if (!field) {
    field = document.createElement("input");
    field.id = "vexa-text";
    field.type = "text";
    field.autocomplete = "off";
    field.autocapitalize = "off";
    field.spellcheck = false;
    field.setAttribute("aria-label", "text");
    // 16 px keeps phones from zooming in; invisible, but focusable.
    field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;font-size:16px;border:0;padding:0";
    field.addEventListener("input", function() {
      if (field.value) {
        var bytes = lengthBytesUTF8(field.value) + 1;
        var text = _malloc(bytes);
        stringToUTF8(field.value, text, bytes);
        _vexa_page_text(text);
        _free(text);
      }
      field.value = "";
    });
    field.addEventListener("keydown", function(e) {
      var key = {Backspace: 1, Enter: 2, Escape: 3}[e.key];
      if (key) {
        _vexa_page_key(key);
        e.preventDefault();
      }
    });
    // A tap while the game wants text brings the keyboard back (phones open it only on a gesture).
    document.addEventListener("touchend", function() { if (Module.vexaWantsText) field.focus(); });
    document.body.appendChild(field);
  }
  Module.vexaWantsText = !!wanted;
  if (wanted) field.focus();
  else if (document.activeElement === field) { field.blur(); Module.canvas.focus(); }
});

void PushWindowEvent(SDL_Window* window, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&e);
}

}  // namespace

WebPage::WebPage(host::Engine& engine, WebStorage& storage)
    : state_(std::make_unique<State>()), engine_(engine), storage_(storage) {
  context_ = std::make_unique<WebCanvasContext>();
  context_->MakeCurrent();
  state_->renderer = std::make_unique<FrameRenderer>();
  // The speakers: the mix of every frame, heard from the player's first touch on.
  state_->audio = std::make_shared<WebAudioOutput>();
  host::MediaSystem::Of(engine_).AddAudioSink(state_->audio);
  const PixelSize size = context_->size();
  engine_.display().SetScreenSize(size.width, size.height);
  state_->drawHook = engine_.Hook(host::FrameStage::Draw, [this] {
    if (hidden_ || state_->input.inBackground()) return;
    const PixelSize s = context_->size();
    engine_.display().SetScreenSize(s.width, s.height);
    state_->renderer->Render(engine_, *context_);
  }, {.name = "page"});
}

WebPage::~WebPage() {
  host::MediaSystem::Of(engine_).RemoveAudioSink(state_->audio.get());
  state_->drawHook.Cancel();
  context_->MakeCurrent();
  state_->renderer.reset();
}

void WebPage::RunFrame() {
  SDL_Event event;
  const PixelSize window = context_->windowSize();
  const PixelSize drawable = context_->size();
  while (SDL_PollEvent(&event)) {
    switch (state_->input.Handle(event, engine_, window, drawable)) {
      case InputBridge::Result::Resized: {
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
  if (engine_.isShutDown()) return;
  const auto start = FrameClock::Clock::now();
  engine_.display().SetScreenSize(drawable.width, drawable.height);
  if (lastFrame_ >= 0 && times_.frames >= lastFrame_) {
    const PixelSize s = context_->size();
    engine_.display().SetScreenSize(s.width, s.height);
    state_->renderer->Render(engine_, *context_);
    return;
  }
  const float dt = state_->clock.Tick(start);
  engine_.Step(fixedStep_ > 0 ? fixedStep_ : dt);
  times_.stepMs = std::chrono::duration<double, std::milli>(FrameClock::Clock::now() - start).count();
  if (times_.frames++ == 0) times_.firstFrameAt = emscripten_get_now();
  // The on-screen keyboard comes up only while a field takes text.
  const bool wantsText = InputBridge::WantsText(engine_);
  if (wantsText != wantsText_) {
    wantsText_ = wantsText;
    vexa_text_field(wantsText ? 1 : 0);
  }
  storage_.SaveIfChanged();
}

void WebPage::UseFixedSteps(float dt, int lastFrame) {
  fixedStep_ = dt;
  lastFrame_ = lastFrame;
}

void WebPage::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // The bridge takes a minimised window for the background, as on the desktop.
  PushWindowEvent(context_->window(), hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
  state_->audio->SetHidden(hidden);
  if (hidden) {
    // No animation frame comes while the page is hidden, and a closing page gets none at all:
    // the game pauses and saves in a frame of its own, now, and the folder goes to storage.
    RunFrame();
    storage_.Save();
  }
}

void WebPage::TypeText(const std::string& text) {
  // SDL carries text in pieces of up to 31 bytes, cut between characters.
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t n = std::min<std::size_t>(text.size() - at, sizeof(SDL_TextInputEvent::text) - 1);
    while (n > 0 && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) --n;
    if (n == 0) break;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(context_->window());
    std::memcpy(e.text.text, text.data() + at, n);
    SDL_PushEvent(&e);
    at += n;
  }
}

void WebPage::PressKey(EditKey key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.windowID = SDL_GetWindowID(context_->window());
  e.key.keysym.sym = key == EditKey::Backspace ? SDLK_BACKSPACE : key == EditKey::Enter ? SDLK_RETURN : SDLK_ESCAPE;
  SDL_PushEvent(&e);
}

void WebPage::PressBack() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  e.key.windowID = SDL_GetWindowID(context_->window());
  SDL_PushEvent(&e);
}

}  // namespace vexa::frontend
