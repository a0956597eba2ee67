// The loading-screen hints: read once from "GameData/HintsData" and kept across scene loads. A hint
// is picked at random among those whose first stage the player has reached; a stage with no such
// hint, or a hint without the language asked for, answers the English text or nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/random.h"
#include "host/singleton.h"
#include "hud/hint_data.h"

namespace vexa {

class HintsDataManager : public host::Singleton<HintsDataManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.HintsDataManager";
  static constexpr std::string_view gameDataDir = "GameData";
  static constexpr std::string_view kDocumentName = "HintsData";

  void Awake() override;
  void Start() override;

  std::string LocalizedRandomHint(std::string_view locale, int stage);

  // Replaces the hints with those of a document's text (tests and the loader). A document that is not
  // JSON or holds no "hints" array leaves the list empty; an element without a number "minStage" or
  // an object "text" is skipped. Both are logged as packaging faults.
  void LoadFromText(std::string_view text);
  const std::vector<HintData>& hints() const { return hints_; }

 private:
  void Load();

  std::vector<HintData> hints_;
  host::Random rng_;
  bool loaded_ = false;
};

}  // namespace vexa
