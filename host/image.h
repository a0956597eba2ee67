// A picture widget: a sprite (a named handle the window resolves), a colour and an optional fill
// that hides part of it, horizontally from one side or radially around the centre, for progress
// bars and cooldown rings. The fill only changes what is drawn, never the pointer target.
#pragma once

#include <string>

#include "host/graphic.h"

namespace vexa::host {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts: Horizontal Left or Right, Vertical Bottom or Top, Radial360 Top,
  // Right, Bottom or Left (clockwise from there unless fillClockwise is false).
  enum class FillOrigin { Left, Right, Bottom, Top };

  Image() = default;
  Image(const Image&) = default;

  // The sprite's resource path ("UI/Icons/Gun"); empty draws a plain rectangle of the colour.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name) { sprite_ = std::move(name); }

  Type type() const { return type_; }
  void SetType(Type value) { type_ = value; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod value) { fillMethod_ = value; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin value) { fillOrigin_ = value; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value) { fillClockwise_ = value; }
  // Fraction shown when the type is Filled, clamped to [0, 1]; NaN reads as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace vexa::host
