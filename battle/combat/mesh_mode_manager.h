// Mesh mode: enemies of one colour fall together while it is on. Shape only: the universe reads its
// state when an enemy dies and the tutorials ask whether it is available; the mode itself comes with
// the combat code (until then it stays off).
#pragma once

#include <cstdint>
#include <string_view>

#include "host/singleton.h"

namespace vexa {

enum class MeshModeState : int32_t { on = 0, off = 1, cooldown = 2 };

class MeshModeManager : public host::Singleton<MeshModeManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.MeshModeManager";

  MeshModeState currentState = MeshModeState::off;

  void InitMeshMode() {}
  void TurnOnMeshMode() {}
  void TurnOffMeshMode() {}
  bool MeshModeAvailable() const { return false; }
};

}  // namespace vexa
