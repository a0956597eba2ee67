// What the battle interface needs from an ability button's cooldown display: whether it is cooling
// down, and the switches for dragging and the short-of-energy look. The combat code's cooldown
// display implements it on the button's object; the interface finds it there.
#pragma once

namespace vexa {

class AbilityButtonControl {
 public:
  virtual ~AbilityButtonControl() = default;
  virtual bool IsCoolingDown() const = 0;
  virtual void SetDraggable(bool draggable) = 0;
  virtual void SetNoEnergy(bool noEnergy) = 0;
};

}  // namespace vexa
