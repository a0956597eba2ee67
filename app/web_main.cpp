// The phone build's entry: loads the data folder from the browser's storage, then starts the game
// on the page's canvas and runs it on the browser's animation frames. The backend is the page's
// own server unless the page's address names another (?backend=URL).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/web_test_hooks.h"
#include "config/game_scene_type.h"
#include "frontend/web_page.h"
#include "frontend/web_storage.h"
#include "app/platform_services.h"
#include "host/engine.h"
#include "host/log.h"
#include "net/network_manager.h"
#include "scenes/game_scenes.h"

namespace {

constexpr const char* kDataFolder = "/vexa";      // kept in IndexedDB
constexpr const char* kShippedDocuments = "/data"; // packed beside the WebAssembly

// What lives for the whole life of the page: the browser calls back into it between frames, so
// it cannot sit on main's stack.
struct Game {
  std::unique_ptr<vexa::host::Engine> engine;
  vexa::frontend::WebStorage storage{kDataFolder};
  std::unique_ptr<vexa::frontend::WebPage> page;
};

Game& TheGame() {
  static Game game;
  return game;
}

void Frame() {
  Game& game = TheGame();
  if (game.page) game.page->RunFrame();
}

EM_JS(char*, vexa_page_backend, (), {
  var named = new URLSearchParams(location.search).get("backend");
  var url = named ? named : location.origin + "/";
  return stringToNewUTF8(url);
});

// The page tells the game when it hides, shows again, or the browser goes back.
EM_JS(void, vexa_listen_to_page, (), {
  function hidden(h) { _vexa_page_hidden(h ? 1 : 0); }
  document.addEventListener("visibilitychange", function() { hidden(document.visibilityState === "hidden"); });
  window.addEventListener("pagehide", function() { hidden(true); });
  window.addEventListener("pageshow", function() { hidden(document.visibilityState === "hidden"); });
  // One entry of our own in the history: going back from it is the back key, and it comes back.
  history.pushState({vexa: true}, "");
  window.addEventListener("popstate", function() {
    _vexa_page_back();
    history.pushState({vexa: true}, "");
  });
});

void Start(bool loaded) {
  using namespace vexa;
  if (!loaded) host::LogError("the browser's storage could not be read: this session starts from an empty folder");
  Game& game = TheGame();
  host::EngineConfig config;
  config.dataDir = kShippedDocuments;
  config.persistentDir = kDataFolder;
  game.engine = std::make_unique<host::Engine>(config);
  scenes::GameOptions options;
  net::NetworkSettingsOverrides overrides;
  char* backend = vexa_page_backend();
  overrides.baseURL = backend;
  free(backend);
  std::string error;
  if (!NetworkManager::ResolveSettings(*game.engine, overrides, options.network, &error)) {
    host::LogError("backend: " + error + "; playing offline");
    options.network.reset();
  }
  scenes::RegisterGameScenes(*game.engine, options);
  try {
    game.page = std::make_unique<frontend::WebPage>(*game.engine, game.storage);
  } catch (const std::exception& e) {
    host::LogError(e.what());
    EM_ASM({ document.body.classList.add("no-webgl"); });
    return;
  }
  app::InstallWebTestHooks(*game.page);
  // The page's reminders are kept while it runs and written to the log when due in the background.
  app::InstallWindowServices({});
  game.engine->scenes().LoadScene(kSplashSceneIndex);
  vexa_listen_to_page();
  emscripten_set_main_loop(&Frame, 0, 0);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vexa_page_hidden(int hidden) {
  if (TheGame().page) TheGame().page->SetHidden(hidden != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void vexa_page_text(const char* text) {
  if (TheGame().page && text) TheGame().page->TypeText(text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void vexa_page_key(int key) {
  if (TheGame().page && key >= 1 && key <= 3) TheGame().page->PressKey(static_cast<vexa::frontend::WebPage::EditKey>(key));
}

extern "C" EMSCRIPTEN_KEEPALIVE void vexa_page_back() {
  if (TheGame().page) TheGame().page->PressBack();
}

int main() {
  vexa::frontend::WebStorage::Mount(kDataFolder, &Start);
  return 0;
}
