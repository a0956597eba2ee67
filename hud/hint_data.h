// One loading-screen hint: the first stage it may be shown for and its text per language code.
#pragma once

#include <map>
#include <string>

namespace vexa {

struct HintData {
  int minStage = 0;
  std::map<std::string, std::string, std::less<>> text;
};

}  // namespace vexa
