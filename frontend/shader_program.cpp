/*
 * Compiles a vertex and a fragment body, links them and owns the resulting GL program. The
 * constructor runs Compile for each stage, and a failure at any step deletes what was made so far
 * before throwing. A GL context must be current for construction, use and destruction; moving
 * hands the program id over and leaves 0 behind, which the destructor skips.
 */
#include "frontend/shader_program.h"

#include "frontend/gl_api.h"

#include <stdexcept>
#include <utility>

namespace vexa::frontend {
namespace {

unsigned Compile(const std::string& label, GLenum kind, const std::string& body) {
  const bool es = ShaderProgram::ContextIsEs();
  // The version directive has to come before any other code in GLSL, so bodies must not carry
  // their own.
  const std::string source = std::string(es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + body;
  unsigned shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error("shader " + label + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

#ifdef __EMSCRIPTEN__
bool ShaderProgram::ContextIsEs() { return true; }
#else
bool ShaderProgram::ContextIsEs() { return !epoxy_is_desktop_gl(); }
#endif

ShaderProgram::ShaderProgram(const std::string& label, const std::string& vertexBody, const std::string& fragmentBody) {
  unsigned vs = Compile(label, GL_VERTEX_SHADER, vertexBody);
  unsigned fs = 0;
  // If the fragment stage throws, nothing else would free the vertex shader already compiled.
  try {
    fs = Compile(label, GL_FRAGMENT_SHADER, fragmentBody);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL only marks attached shaders for deletion, so they live until the program itself is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // A constructor that throws gets no destructor call, so the program is deleted here, after its
    // log is read.
    glDeleteProgram(program_);
    program_ = 0;
    throw std::runtime_error("shader " + label + " does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  // Without this check a self-move would delete the program and then keep its dead id.
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace vexa::frontend
