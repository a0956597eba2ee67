// Taps on named widgets at given frames, for pictures of screens that are reached by tapping
// (`vexa --screenshot FILE --tap SurvivalButton@60 --tap EquipmentTab@90`). Each tap lands at the
// centre of the first active object of that name; a name with no active object is reported once,
// and the run goes on.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vexa::host {
class Engine;
}

namespace vexa::app {

struct ScriptedTap {
  std::string object;
  int frame = 0;
};

// "NAME@FRAME" with a frame of 1 or more; absent when malformed.
std::optional<ScriptedTap> ParseScriptedTap(const std::string& text);

class ScriptedTaps {
 public:
  explicit ScriptedTaps(std::vector<ScriptedTap> taps) : taps_(std::move(taps)) {}

  // Called once after every frame: queues the taps due on the next frame.
  void AfterFrame(host::Engine& engine, std::ostream& err);

 private:
  std::vector<ScriptedTap> taps_;
};

}  // namespace vexa::app
