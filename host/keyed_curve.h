// A value over time given by key points with straight lines between them, as a scene sets it (the
// blink of a label, the pulse of a locked tile, the no-energy overlay): held flat before the first
// key and after the last, or, when it loops, repeated with the time of its last key. An empty curve
// reads 1.
#pragma once

#include <vector>

namespace vexa::host {

class KeyedCurve {
 public:
  struct Key {
    float time;
    float value;
  };

  KeyedCurve() = default;
  // The keys are put in time order.
  KeyedCurve(std::vector<Key> keys, bool loop);

  float Evaluate(double time) const;
  const std::vector<Key>& keys() const { return keys_; }
  bool loops() const { return loop_; }

 private:
  std::vector<Key> keys_;
  bool loop_ = false;
};

}  // namespace vexa::host
