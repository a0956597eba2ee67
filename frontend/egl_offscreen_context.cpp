/*
 * Sets up an OpenGL 3.3 core context without a window and draws into renderbuffers behind a
 * framebuffer object. The constructor's order matters: rasteriser threads, display, API, config,
 * context, make current, then storage, since later steps rely on earlier ones. GL calls act on
 * whichever context is current on the calling thread, so Resize and the destructor bind this one
 * before touching its objects.
 */
#include "frontend/egl_offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vexa::frontend {
namespace {

// Reading the EGL error also resets it, so this has to run before another EGL call replaces the
// code of the one that failed.
std::string EglErrorText(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string("offscreen rendering: ") + what + " failed (EGL error " + code + ")";
}

}  // namespace

void GlContext::PrepareSoftwareRasteriser() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // When the affinity cannot be read the variable is left alone and the driver picks its own
  // thread count.
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  // Four usable cores give 5 threads; 32 cores would give 33 and are held to 16.
  const int threads = std::min(CPU_COUNT(&cores) + 1, 16);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);  // 0: a value already set stays
}

EglOffscreenContext::EglOffscreenContext(PixelSize size) : size_(size) {
  if (size.width <= 0 || size.height <= 0 || size.width > 8192 || size.height > 8192)
    throw ContextError("offscreen rendering: the size must be between 1 and 8192 pixels a side");
  // Has to come before eglInitialize, because the driver may read the variable as it starts.
  PrepareSoftwareRasteriser();
  // Asked with no display because this is a client extension: it must be known before a display of
  // that platform can be requested.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    throw ContextError("offscreen rendering: EGL has no surfaceless platform (install the Mesa EGL drivers)");
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) throw ContextError(EglErrorText("eglGetPlatformDisplay"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) throw ContextError(EglErrorText("eglInitialize"));
  display_ = display;
  // A constructor that throws never reaches the destructor, so the display opened above is
  // terminated here. The message is built by the caller before that happens.
  auto fail = [&](const std::string& message) {
    eglTerminate(display);
    throw ContextError(message);
  };
  // EGL creates OpenGL ES contexts unless told otherwise, so desktop GL is bound before
  // eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) fail(EglErrorText("eglBindAPI"));
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Surfaceless needs no config at all; one is asked for only where the driver offers it.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) config = EGL_NO_CONFIG_KHR;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) fail(EglErrorText("creating an OpenGL 3.3 core context"));
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    fail(EglErrorText("eglMakeCurrent"));
  }
  // Needs the context made current just above, as it creates GL objects.
  AllocateTargets();
}

EglOffscreenContext::~EglOffscreenContext() {
  auto display = static_cast<EGLDisplay>(display_);
  // The framebuffer and renderbuffer names belong to this context; with another one current, the
  // deletes would hit that context's objects instead.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  // EGL puts off destroying a context that is still current, so it is released first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, static_cast<EGLContext>(context_));
  eglTerminate(display);
}

void EglOffscreenContext::MakeCurrent() {
  eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                 static_cast<EGLContext>(context_));
}

// There is no surface to swap. glFinish blocks until the drawing is done, so time measured around
// a frame includes the rasterising.
void EglOffscreenContext::Present() { glFinish(); }

void EglOffscreenContext::Release() {
  eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void EglOffscreenContext::Resize(PixelSize size) {
  // Checked before anything changes, so a rejected size leaves the old size and storage in use.
  if (size.width <= 0 || size.height <= 0 || size.width > 8192 || size.height > 8192)
    throw ContextError("offscreen rendering: the size must be between 1 and 8192 pixels a side");
  size_ = size;
  // This context stays current after the call.
  MakeCurrent();
  AllocateTargets();
}

void EglOffscreenContext::AllocateTargets() {
  // The names are made once and reused by Resize, so framebuffer() keeps its value while only the
  // storage behind it is replaced.
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.width, size_.height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth and stencil share one packed buffer, hence the combined attachment point below.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.width, size_.height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw ContextError("offscreen rendering: the framebuffer is incomplete");
}

}  // namespace vexa::frontend
