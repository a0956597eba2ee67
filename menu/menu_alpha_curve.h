// A value over time given by key points with straight lines between them, repeating after its
// last key (the blink of an attention marker, the pulse of a locked tile). An empty curve reads 1.
#pragma once

#include <utility>
#include <vector>

namespace vexa {

class MenuAlphaCurve {
 public:
  struct Key {
    float time;
    float value;
  };

  MenuAlphaCurve() = default;
  // Keys in ascending time from 0.
  explicit MenuAlphaCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

  float Evaluate(double time) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace vexa
