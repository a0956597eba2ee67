// A read-only JSON tree for the shipped documents. Numbers keep the two readings the documents rely
// on: a 32-bit float parsed from the number's own text (locale independent) and, for text without a
// decimal point or exponent, its exact 64-bit integer form. Object members keep document order.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vexa {

struct JsonMember;

// The integer reading of a number. A number written with "." or an exponent has none (reads 0);
// digits beyond the 64-bit range are flagged so a reader can refuse them instead of guessing.
struct JsonIntegerForm {
  enum class Kind { None, Exact, OutOfRange };
  Kind kind = Kind::None;
  int64_t value = 0;
};

struct JsonNumber {
  float value = 0.0f;
  JsonIntegerForm integer;
};

class JsonParseError : public std::runtime_error {
 public:
  JsonParseError(std::size_t byte, const std::string& what)
      : std::runtime_error(what), byte_(byte) {}
  std::size_t byte() const { return byte_; }

 private:
  std::size_t byte_;
};

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Object = std::vector<JsonMember>;

  JsonValue() = default;
  static JsonValue MakeBool(bool b);
  static JsonValue MakeNumber(JsonNumber n);
  static JsonValue MakeString(std::string s);
  static JsonValue MakeArray();
  static JsonValue MakeObject();

  // Parses a whole document. Throws JsonParseError on malformed text, on a key repeated within one
  // object (which reading would otherwise resolve silently) and on nesting deeper than kMaxDepth.
  static JsonValue Parse(std::string_view text);
  static constexpr int kMaxDepth = 200;

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }

  // Typed access; each expects the matching kind (std::logic_error otherwise).
  bool boolean() const;
  const JsonNumber& number() const;
  const std::string& string() const;
  const Array& array() const;
  Array& array();
  const Object& members() const;
  Object& members();

  // The member with this key, or nullptr (also for a non-object).
  const JsonValue* Find(std::string_view key) const;

  static std::string_view KindName(Kind kind);

 private:
  std::variant<std::monostate, bool, JsonNumber, std::string, Array, Object> data_;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// Reads a number's text the way the documents define it: the float from std::from_chars (a value
// beyond the float range becomes +-infinity, below it 0), the integer form only for plain digits.
JsonNumber ParseJsonNumberText(std::string_view text);

// Reads a number's text as the JSON lexer hands it over. The lexer writes the C library's decimal
// point (which the process locale may set to ",") in place of "."; it is put back first, so a
// document reads the same whatever the device's language settings.
JsonNumber ParseLexedJsonNumber(std::string_view lexed);

}  // namespace vexa
