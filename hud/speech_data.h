// One line of a scripted dialogue: who speaks ("Jack" or "Matt"), the line, and its voice clip.
#pragma once

#include <string>

namespace vexa {

struct SpeechData {
  std::string character;
  std::string speech;
  std::string audioSource;
};

}  // namespace vexa
