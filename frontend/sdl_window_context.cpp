#include "frontend/sdl_window_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vexa::frontend {
namespace {

// With only an X display named, SDL is told so, rather than trying Wayland first and complaining.
void PreferNamedDisplay() {
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if (!std::getenv("SDL_VIDEODRIVER") && (!w || !*w)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

}  // namespace

bool SdlWindowContext::DisplayAvailable(std::string* why) {
  // SDL picks X11 or Wayland from these; with neither set there is nothing to open a window on.
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) {
    if (why) *why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  PreferNamedDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const bool real = ShowsOnScreen();
  if (!real && why) *why = std::string("no display (") + (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") +
                          " cannot be reached)";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

bool SdlWindowContext::ShowsOnScreen() {
  // When no display answers, SDL falls back to drivers that draw where nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

PixelSize SdlWindowContext::FitToDesktop(PixelSize logical, PixelSize desktop) {
  if (desktop.width <= 0 || desktop.height <= 0) return logical;
  // Leave room for the desktop's panels and the window's title bar.
  const double fit = std::min({1.0, desktop.width * 0.9 / logical.width, desktop.height * 0.9 / logical.height});
  return {std::max(1, static_cast<int>(logical.width * fit)), std::max(1, static_cast<int>(logical.height * fit))};
}

SdlWindowContext::SdlWindowContext(const std::string& title, PixelSize logical) {
  PreferNamedDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw ContextError(std::string("window: no display: ") + SDL_GetError());
  if (!ShowsOnScreen()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw ContextError("window: no display can be reached");
  }
  // Mouse and touch stay apart: the window turns each into its own finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  PrepareSoftwareRasteriser();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Rect usable{0, 0, 0, 0};
  PixelSize desktop{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) desktop = {usable.w, usable.h};
  const PixelSize initial = FitToDesktop(logical, desktop);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, initial.width,
                             initial.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::string message = std::string("window: could not open: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw ContextError(message);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string message = std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw ContextError(message);
  }
  SetVSync(true);
}

SdlWindowContext::~SdlWindowContext() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

PixelSize SdlWindowContext::size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void SdlWindowContext::Present() { SDL_GL_SwapWindow(window_); }

void SdlWindowContext::SetVSync(bool on) {
  // Adaptive sync first, then plain; a driver that refuses both leaves the frame pacing to the loop.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace vexa::frontend
