// A linked GL program built from shader bodies written in the common subset of GLSL 330 core and
// GLSL ES 3.00: the version line (and the ES precision line) is added here, so the same sources
// serve a desktop context and a GLES 3.0 one. Compile and link errors throw with the driver's log.
#pragma once

#include <string>

namespace vexa::frontend {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // Throws std::runtime_error naming `label` and carrying the compiler's log.
  ShaderProgram(const std::string& label, const std::string& vertexBody, const std::string& fragmentBody);
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const;
  int Uniform(const char* name) const;
  unsigned id() const { return program_; }
  // True when the current context is GLES (the sources then get "#version 300 es").
  static bool ContextIsEs();

 private:
  unsigned program_ = 0;
};

}  // namespace vexa::frontend
