// The scripted dialogues between Jack and Matt, read once from "GameData/Dialogues/dialogues" when
// the manager is made and kept across scene loads. A dialogue is the ordered lines under its
// identifier; a malformed element is logged and skipped, and an identifier listed twice keeps its
// first lines (also logged), so one packaging slip never silences the rest.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/singleton.h"
#include "hud/speech_data.h"

namespace vexa {

class DialogDataManager : public host::Singleton<DialogDataManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.DialogDataManager";
  static constexpr std::string_view kDocumentName = "dialogues";
  static constexpr std::string_view kLanguage = "EN";

  std::map<std::string, std::vector<SpeechData>, std::less<>> dialogues;
  const std::string enemyDataDirectory = "GameData/Dialogues/";

  void Awake() override;
  void Start() override;

  // Replaces the dialogues with those of a document's text.
  void LoadFromText(std::string_view text);
  // The lines of a dialogue, or nullptr when the document has no such identifier.
  const std::vector<SpeechData>* Find(std::string_view condition) const;
};

}  // namespace vexa
