// A strict reader of application/x-www-form-urlencoded text (request bodies and URL queries):
// "+" is a space, %XX a byte, a bad escape or a repeated key makes the whole text malformed, so a
// field can never arrive as two different values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::server {

class FormFields {
 public:
  // Nothing, with error set, when the text is malformed.
  static std::optional<FormFields> Parse(std::string_view text, std::string& error);

  const std::string* Find(const std::string& key) const;

  // The inverse of Parse for one key or value: everything but letters, digits and "-_.~" as %XX.
  // For the clients of this server that live beside it (tests, the benchmark, tools).
  static std::string Escape(std::string_view text);

 private:
  std::map<std::string, std::string> fields_;
};

}  // namespace vexa::server
