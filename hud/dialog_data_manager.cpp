/*
 * Turns a JSON text resource into a map from dialogue identifier to spoken lines and answers
 * lookups in it. Awake fetches the text and passes it to LoadFromText, which checks the document
 * from the outside in: root, language array, dialogue, line. DialogPanel then asks Find for the
 * lines it plays.
 */
#include "hud/dialog_data_manager.h"

#include "config/json_value.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"

namespace vexa {

void DialogDataManager::Awake() {
  const std::string path = enemyDataDirectory + std::string(kDocumentName);
  auto text = host::Engine::Current().resources().Text(path);
  if (!text) {
    host::LogError("Dialogues: the document " + path + " is missing; dialogues close at once");
    return;
  }
  LoadFromText(*text);
}

void DialogDataManager::Start() { host::GameObject::DontDestroyOnLoad(gameObject()); }

void DialogDataManager::LoadFromText(std::string_view text) {
  // Emptied before parsing, so a text that fails to parse leaves no dialogues, not the previous
  // ones.
  dialogues.clear();
  JsonValue root;
  try {
    root = JsonValue::Parse(text);
  } catch (const JsonParseError& e) {
    host::LogError(std::string("Dialogues: not a JSON document: ") + e.what());
    return;
  }
  const JsonValue* list = root.isObject() ? root.Find(kLanguage) : nullptr;
  if (list == nullptr || !list->isArray()) {
    host::LogError("Dialogues: the document holds no \"EN\" array");
    return;
  }
  int index = 0;
  for (const JsonValue& element : list->array()) {
    // The index advances before the checks, so a logged EN[3] is the fourth element even if
    // earlier ones were skipped.
    const std::string where = "Dialogues: EN[" + std::to_string(index++) + "]";
    const JsonValue* condition = element.isObject() ? element.Find("condition") : nullptr;
    const JsonValue* speeches = element.isObject() ? element.Find("speeches") : nullptr;
    if (condition == nullptr || !condition->isString() || speeches == nullptr || !speeches->isArray()) {
      host::LogError(where + " needs a string \"condition\" and an array \"speeches\"; skipped");
      continue;
    }
    std::vector<SpeechData> lines;
    int lineIndex = 0;
    for (const JsonValue& line : speeches->array()) {
      const std::string at = where + ".speeches[" + std::to_string(lineIndex++) + "]";
      const JsonValue* character = line.isObject() ? line.Find("character") : nullptr;
      const JsonValue* speech = line.isObject() ? line.Find("speech") : nullptr;
      const JsonValue* audio = line.isObject() ? line.Find("audioName") : nullptr;
      if (character == nullptr || !character->isNumber() || speech == nullptr || !speech->isString() ||
          audio == nullptr || !audio->isString()) {
        host::LogError(at + " needs a number \"character\" and strings \"speech\" and \"audioName\"; skipped");
        continue;
      }
      // Character 2 is Matt and any other number, such as 1 or 7, is Jack. An empty audioName
      // passes; DialogPanel shows that line without a voice.
      lines.push_back({character->number().value == 2.0f ? "Matt" : "Jack", speech->string(), audio->string()});
    }
    // A dialogue whose lines were all skipped is still stored, so Find gives an empty list for it,
    // not nullptr.
    if (!dialogues.emplace(condition->string(), std::move(lines)).second) {
      host::LogError(where + ": the dialogue \"" + condition->string() + "\" is listed twice; the first one is kept");
    }
  }
}

// The pointer is good until its entry is erased, as LoadFromText does when it starts over.
const std::vector<SpeechData>* DialogDataManager::Find(std::string_view condition) const {
  auto it = dialogues.find(condition);
  return it == dialogues.end() ? nullptr : &it->second;
}

}  // namespace vexa
