/*
 * Lets a browser test steer and observe the running page. InstallWebTestHooks remembers the page
 * and can put it on fixed time steps; after that the exported state function gathers a JSON
 * snapshot from the engine, the page and the battle's singletons whenever JavaScript calls it. The
 * two share the page pointer, so a call made before installation answers an empty object.
 */
#include "app/web_test_hooks.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "frontend/web_canvas_context.h"
#include "frontend/web_page.h"
#include "host/box_collider.h"
#include "host/camera.h"
#include "host/engine.h"
#include "host/selectable.h"
#include "host/text.h"

namespace {

// Not owned: the page must outlive every later call for the state.
vexa::frontend::WebPage* thePage = nullptr;
// Keeps the last answer alive after the function returns, since JavaScript gets a bare pointer
// into it. The next call overwrites it, so the caller has to copy the text first.
std::string lastState;

// ?fixed-frames=N: steps of 1/60 s from the first frame, and none after frame N.
EM_JS(int, vexa_test_fixed_frames, (), {
  var n = new URLSearchParams(location.search).get("fixed-frames");
  return n ? parseInt(n, 10) : -1;
});

}  // namespace

namespace vexa::app {

void InstallWebTestHooks(frontend::WebPage& page) {
  thePage = &page;
  // An absent parameter comes back as -1 and leaves the page's timing alone, whereas 0 is a real
  // frame count and does switch to fixed steps.
  if (const int frames = vexa_test_fixed_frames(); frames >= 0) page.UseFixedSteps(1.0f / 60.0f, frames);
}

}  // namespace vexa::app

// The page's state as JSON: the frame, the scene, every text shown, the enemies on screen at their
// places in CSS pixels from the page's top-left corner, the kills and whether the battle is paused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vexa_test_state() {
  using namespace vexa;
  nlohmann::json out;
  host::Engine* engine = host::Engine::TryCurrent();
  if (engine == nullptr || thePage == nullptr) return "{}";
  out["frame"] = engine->time().frameCount();
  out["pageFrames"] = thePage->times().frames;
  out["stepMs"] = thePage->times().stepMs;
  out["firstFrameMs"] = thePage->times().firstFrameAt;
  out["scene"] = engine->scenes().activeScene().name;
  out["hidden"] = thePage->hidden();
  nlohmann::json texts = nlohmann::json::array();
  for (host::Text* text : engine->world().ComponentsOf<host::Text>())
    if (text->gameObject().activeInHierarchy() && text->enabled() && !text->text().empty()) texts.push_back(text->text());
  out["texts"] = texts;
  const frontend::PixelSize window = thePage->context().windowSize();
  const frontend::PixelSize drawable = thePage->context().size();
  // CSS pixels per drawable pixel: a window 400 wide over a drawable 800 wide gives 0.5. The lower
  // bound of 1 avoids a division by zero while the canvas has no size.
  const float sx = static_cast<float>(window.width) / static_cast<float>(std::max(1, drawable.width));
  const float sy = static_cast<float>(window.height) / static_cast<float>(std::max(1, drawable.height));
  // Screen pixels (bottom-left origin) to the page's CSS pixels (top-left origin).
  auto onPage = [&](float x, float y) {
    // The flip happens in drawable pixels, before scaling: with a height of 1600 and sy of 0.5, y
    // = 1500 lands at (1600 - 1500) * 0.5 = 50 from the top.
    return nlohmann::json{{"x", x * sx}, {"y", (static_cast<float>(drawable.height) - y) * sy}};
  };
  nlohmann::json widgets = nlohmann::json::array();
  for (host::Selectable* widget : engine->world().ComponentsOf<host::Selectable>()) {
    if (!widget->IsInteractable()) continue;
    const host::Vec2 c = widget->screenRect().center();
    nlohmann::json w = onPage(c.x, c.y);
    // The object's name after its parent's: "EnlistButton/Button".
    std::string name = widget->gameObject().name();
    if (const host::Transform* parent = widget->gameObject().transform().parent()) name = parent->gameObject().name() + "/" + name;
    w["name"] = name;
    widgets.push_back(w);
  }
  out["widgets"] = widgets;
  nlohmann::json enemies = nlohmann::json::array();
  // Without a battle the keys `kills` and `paused` are left out, while `enemies` is still written
  // as an empty array.
  if (const UniverseManager* universe = UniverseManager::TryInstance()) {
    out["kills"] = universe->statsTotalEnemiesKills;
    out["paused"] = universe->isPaused();
    host::Camera* camera = host::Camera::main();
    for (const auto& ref : universe->enemiesObject) {
      const host::GameObject* object = ref.get();
      if (object == nullptr || !object->activeInHierarchy() || camera == nullptr) continue;
      const auto* collider = object->GetComponent<host::BoxCollider>();
      if (collider == nullptr || !collider->enabled()) continue;
      const host::Vec3 p = camera->WorldToScreenPoint(collider->worldCenter());
      // The low edges count as on screen and the high ones do not: in a drawable 800 wide, x = 0
      // is kept and x = 800 is dropped.
      if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= drawable.width || p.y >= drawable.height) continue;
      enemies.push_back(onPage(p.x, p.y));
    }
  }
  out["enemies"] = enemies;
  if (const LevelPlayManager* flow = LevelPlayManager::TryInstance())
    out["playing"] = flow->currentState == LevelPlayState::playing;
  lastState = out.dump();
  return lastState.c_str();
}
