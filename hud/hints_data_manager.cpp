/*
 * Reads the hints document into a list and answers requests for a random hint by stage and
 * language. Both Awake and LocalizedRandomHint call Load, which reads the resource on its first
 * call alone, so whichever comes first fills the list. Faulty input is logged and leaves fewer
 * hints or none; a request then gets an empty string, which callers must accept.
 */
#include "hud/hints_data_manager.h"

#include <cmath>
#include <string>

#include "config/json_value.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"

namespace vexa {

void HintsDataManager::Awake() {
  // The loading screen may ask for a hint before this component's first frame.
  rng_ = host::Engine::Current().random().Fork();
  Load();
}

void HintsDataManager::Start() { host::GameObject::DontDestroyOnLoad(gameObject()); }

void HintsDataManager::Load() {
  if (loaded_) return;
  // Set before the read, so a missing document is logged once and not looked up again at each
  // request for a hint.
  loaded_ = true;
  const std::string path = std::string(gameDataDir) + "/" + std::string(kDocumentName);
  auto text = host::Engine::Current().resources().Text(path);
  if (!text) {
    host::LogError("HintsData: the document " + path + " is missing; the loading screen shows no hints");
    return;
  }
  LoadFromText(*text);
}

void HintsDataManager::LoadFromText(std::string_view text) {
  // Marks text passed in directly as loaded too; otherwise the next Load could replace it with the
  // packaged document.
  loaded_ = true;
  // Cleared before parsing, so a document that fails to parse leaves no hints from the previous
  // one.
  hints_.clear();
  JsonValue root;
  try {
    root = JsonValue::Parse(text);
  } catch (const JsonParseError& e) {
    host::LogError(std::string("HintsData: not a JSON document: ") + e.what());
    return;
  }
  const JsonValue* list = root.Find("hints");
  if (list == nullptr || !list->isArray()) {
    host::LogError("HintsData: the document holds no \"hints\" array");
    return;
  }
  int index = 0;
  for (const JsonValue& element : list->array()) {
    const std::string where = "HintsData: hints[" + std::to_string(index++) + "]";
    const JsonValue* minStage = element.Find("minStage");
    const JsonValue* texts = element.Find("text");
    // The finite check must precede the cast below, because converting a NaN or infinite value to
    // int is undefined.
    if (minStage == nullptr || !minStage->isNumber() || !std::isfinite(minStage->number().value) || texts == nullptr ||
        !texts->isObject()) {
      host::LogError(where + " needs a number \"minStage\" and an object \"text\"; skipped");
      continue;
    }
    HintData hint;
    // The fraction is cut off: a minStage of 2.9 becomes 2.
    hint.minStage = static_cast<int>(minStage->number().value);
    for (const JsonMember& member : texts->members()) {
      if (member.value.isString()) hint.text[member.key] = member.value.string();
    }
    hints_.push_back(std::move(hint));
  }
}

std::string HintsDataManager::LocalizedRandomHint(std::string_view locale, int stage) {
  Load();
  // These pointers refer into hints_, which must not change before the pick is read.
  std::vector<const HintData*> eligible;
  for (const HintData& hint : hints_) {
    if (hint.minStage <= stage) eligible.push_back(&hint);
  }
  if (eligible.empty()) return {};
  // The upper bound has to be exclusive: three eligible hints need an index from 0 to 2. The empty
  // case has already returned, so the range is never empty.
  const HintData& picked = *eligible[static_cast<size_t>(rng_.Range(0, static_cast<int>(eligible.size())))];
  if (auto it = picked.text.find(locale); it != picked.text.end()) return it->second;
  if (auto it = picked.text.find("EN"); it != picked.text.end()) return it->second;
  return {};
}

}  // namespace vexa
