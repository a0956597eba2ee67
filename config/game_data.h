// The configuration root as a scene component: on creation it applies the start-up display
// settings and the log switch; on its first frame it survives scene changes and loads the
// catalogues from the shipped resources, before the profile manager starts.
#pragma once

#include <string>
#include <string_view>

#include "config/game_data_store.h"
#include "host/display.h"
#include "host/singleton.h"

namespace vexa {

class GameData : public host::Singleton<GameData>, public GameDataStore {
 public:
  static constexpr std::string_view kTypeName = "VEXA.GameData";
  static constexpr int kExecutionOrder = -100;
  static constexpr int kTargetFrameRate = 60;
  static constexpr std::string_view kSaveFileName = "GameData.json";

  void Awake() override;
  void Start() override;

  using GameDataStore::Deserialize;
  using GameDataStore::Load;
  // Loads "GameData/GameData" and its tables from the current engine's resources. A failure is
  // thrown and also kept in loadError().
  void Load();
  // Why the last load failed; empty when it did not.
  const std::string& loadError() const { return loadError_; }
  // Builds the catalogues from the object under "GameData"; tables come from the engine's resources.
  void Deserialize(const JsonValue& gameDataObject);
  // Development aid: writes {"GameData": Serialize()} as compact JSON to "GameData.json" in the
  // working folder. False (with `error`) when the file cannot be written.
  bool Save(std::string* error = nullptr) const;

  // The start-up resolution request: the height is capped at 1080 on devices with more than
  // 3584 MB of memory, else at 720, keeping the screen's aspect.
  static host::Resolution StartupResolution(int systemMemoryMB, int width, int height);
  static void ApplyStartupDisplaySettings(host::Display& display, int systemMemoryMB);

  bool logEnabled = true;

 private:
  std::string loadError_;
};

}  // namespace vexa
