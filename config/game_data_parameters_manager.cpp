/*
 * Writes the parameter dump once at Start and logs a failed write instead of raising it. GameData
 * must already be loaded, otherwise reading its catalogues throws.
 */
#include "config/game_data_parameters_manager.h"

#include "config/game_data.h"
#include "config/game_data_parameters.h"
#include "host/engine.h"
#include "host/log.h"

namespace vexa {

void GameDataParametersManager::Start() {
  host::Engine& engine = host::Engine::Current();
  std::string error;
  if (!WriteGameDataParameters(GameData::Instance(), engine.application().persistentDataPath(), &error)) {
    engine.log().Error("GameDataParameters.csv not written: " + error);
  }
}

}  // namespace vexa
