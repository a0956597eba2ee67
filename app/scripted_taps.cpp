/*
 * Parses NAME@FRAME requests and feeds them to the engine's input one frame ahead. AfterFrame
 * keeps no record of taps already queued: each is matched by its exact frame number, so a second
 * call within the same frame would queue the same taps again.
 */
#include "app/scripted_taps.h"

#include <charconv>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/input.h"
#include "host/rect_transform.h"

namespace vexa::app {

std::optional<ScriptedTap> ParseScriptedTap(const std::string& text) {
  // The last '@' divides, so `A@B@60` is object `A@B` at frame 60.
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0) return std::nullopt;
  ScriptedTap tap;
  tap.object = text.substr(0, at);
  const char* first = text.data() + at + 1;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, tap.frame);
  // The number must run to the end of the text, or `Tab@60x` would pass as frame 60.
  if (ec != std::errc() || end != last || tap.frame < 1) return std::nullopt;
  return tap;
}

void ScriptedTaps::AfterFrame(host::Engine& engine, std::ostream& err) {
  // A tap queued now is pressed in the next frame: it is due at its frame.
  const int64_t next = engine.time().frameCount() + 1;
  for (const ScriptedTap& tap : taps_) {
    if (tap.frame != next) continue;
    host::GameObject* object = host::GameObject::Find(tap.object);
    host::RectTransform* rect = object ? object->GetComponent<host::RectTransform>() : nullptr;
    if (!rect) {
      err << "vexa: --tap " << tap.object << "@" << tap.frame << ": no active widget of that name at that frame\n";
      continue;
    }
    engine.input().Tap(rect->screenRect().center());
  }
}

}  // namespace vexa::app
