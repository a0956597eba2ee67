#include "config/game_data.h"

#include <filesystem>

#include "config/number_conversions.h"
#include "config/resources_text_loader.h"
#include "host/engine.h"
#include "host/files.h"
#include "host/game_object.h"

namespace vexa {

host::Resolution GameData::StartupResolution(int systemMemoryMB, int width, int height) {
  const int cap = systemMemoryMB > 3584 ? 1080 : 720;
  host::Resolution r;
  r.fullScreen = true;
  r.refreshRate = kTargetFrameRate;
  if (height > cap) {
    r.width = SaturatingToInt32(static_cast<float>(width) / static_cast<float>(height) * static_cast<float>(cap));
    r.height = cap;
  } else {
    r.width = width;
    r.height = height;
  }
  return r;
}

void GameData::ApplyStartupDisplaySettings(host::Display& display, int systemMemoryMB) {
  display.SetTargetFrameRate(kTargetFrameRate);
  display.SetVSyncCount(0);
  const host::Resolution r = StartupResolution(systemMemoryMB, display.width(), display.height());
  display.SetResolution(r.width, r.height, r.fullScreen, r.refreshRate);
}

void GameData::Awake() {
  host::Engine& engine = host::Engine::Current();
  ApplyStartupDisplaySettings(engine.display(), engine.application().systemMemorySize());
  engine.log().SetEnabled(logEnabled);
}

void GameData::Start() {
  host::GameObject::DontDestroyOnLoad(gameObject());
  // A manager that needed the catalogues before this first frame (the profile creating a new
  // profile) has loaded them already; the store never loads twice.
  if (!isLoaded()) Load();
}

void GameData::Load() {
  try {
    GameDataStore::Load(ResourcesTextLoader(host::Engine::Current().resources()));
    loadError_.clear();
  } catch (const std::exception& e) {
    // Kept for the application, which stops the game: nothing can run on missing catalogues.
    loadError_ = e.what();
    throw;
  }
}

void GameData::Deserialize(const JsonValue& gameDataObject) {
  const TextLoader texts = ResourcesTextLoader(host::Engine::Current().resources());
  GameDataStore::Deserialize(RecordReader(std::string(kDocumentPath), "GameData", gameDataObject, &texts));
}

bool GameData::Save(std::string* error) const {
  OrderedJson doc = OrderedJson::object();
  doc["GameData"] = Serialize();
  return host::WriteFileAtomic(std::filesystem::current_path() / kSaveFileName, doc.dump(), error);
}

}  // namespace vexa
