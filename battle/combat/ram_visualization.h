// The ram's placement marker: it follows the finger across the lanes (its z from the drag), and its
// wave sprites climb towards the wave head and start over, fading in as they go.
#pragma once

#include <vector>

#include "host/behaviour.h"
#include "host/ref.h"
#include "host/vec3.h"

namespace vexa {

class RamVisualization : public host::Behaviour {
 public:
  host::Vec3 targetDirection;
  host::Ref<host::GameObject> waveHead;
  std::vector<host::Ref<host::GameObject>> waves;

  void OnEnable() override;
  void Update() override;
};

}  // namespace vexa
