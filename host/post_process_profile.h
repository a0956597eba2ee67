// The settings of a post-processing volume: vignette, grain and colour grading (lift). The game
// keeps profiles as shared objects and swaps them on a volume; a volume's current profile is
// compared by identity (the same shared object), never by value.
#pragma once

#include <memory>
#include <string>

#include "host/color.h"
#include "host/vec4.h"

namespace vexa::host {

struct VignetteSettings {
  bool enabled = false;
  float intensity = 0.0f;
  Color color = Color::black();
};

struct GrainSettings {
  bool enabled = false;
  float intensity = 0.0f;
};

struct ColorGradingSettings {
  bool enabled = false;
  Vec4 lift{1.0f, 1.0f, 1.0f, 0.0f};  // r, g, b multipliers of the shadows and an offset in w
};

class PostProcessProfile {
 public:
  explicit PostProcessProfile(std::string name = {}) : name_(std::move(name)) {}
  static std::shared_ptr<PostProcessProfile> Create(std::string name = {}) {
    return std::make_shared<PostProcessProfile>(std::move(name));
  }

  const std::string& name() const { return name_; }
  VignetteSettings vignette;
  GrainSettings grain;
  ColorGradingSettings colorGrading;

 private:
  std::string name_;
};

}  // namespace vexa::host
