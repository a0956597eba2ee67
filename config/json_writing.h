// Helpers for writing records back as JSON: a float is written by its shortest text, so 0.1 reads
// back as 0.1 rather than as the double nearest the float.
#pragma once

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

namespace vexa {

using OrderedJson = nlohmann::ordered_json;

inline OrderedJson JsonFloat(float f) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0.0;
  std::from_chars(buf, res.ptr, d);
  return OrderedJson(d);
}

// The platform's default text of a float: the shortest text that reads back as the same float.
inline std::string FloatText(float f) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
}

}  // namespace vexa
