// The OpenGL entry points the renderer draws with: libepoxy's desktop GL 3.3 in a window or
// offscreen, the browser's WebGL 2 (OpenGL ES 3.0) in the phone build. The shaders keep to what
// both take; `ShaderProgram::ContextIsEs()` tells the drawing code which one it has.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Named by the desktop's one-pass post-processing, which an ES context never takes.
#ifndef GL_SRC1_COLOR
#define GL_SRC1_COLOR 0x88F9
#endif
#else
#include <epoxy/gl.h>
#endif
