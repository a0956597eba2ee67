/*
 * Builds a JsonValue tree from JSON text and checks the kind on typed access. Parse runs
 * nlohmann's event parser over the text, and TreeBuilder places each value into the innermost open
 * container, tracked by a stack of pointers into the tree. Floating numbers pass through
 * ParseLexedJsonNumber to ParseJsonNumberText, while whole numbers arrive already converted. An
 * event that returns false stops the run, and Parse turns the recorded reason into a
 * JsonParseError.
 */
#include "config/json_value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace vexa {

// A default JsonValue is Null, and assigning data_ selects the variant alternative. kind() casts
// that alternative's index to Kind, so the enumerators and the variant's types must stay in the
// same order.
JsonValue JsonValue::MakeBool(bool b) {
  JsonValue v;
  v.data_ = b;
  return v;
}
JsonValue JsonValue::MakeNumber(JsonNumber n) {
  JsonValue v;
  v.data_ = n;
  return v;
}
JsonValue JsonValue::MakeString(std::string s) {
  JsonValue v;
  v.data_ = std::move(s);
  return v;
}
JsonValue JsonValue::MakeArray() {
  JsonValue v;
  // The empty container is assigned explicitly; without it the value would remain Null and array()
  // would throw.
  v.data_ = Array{};
  return v;
}
JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v.data_ = Object{};
  return v;
}

namespace {

// Takes the wanted kind first and the actual one second. Asking a string for its number gives
// "JSON value is a string, not a number".
[[noreturn]] void WrongKind(JsonValue::Kind want, JsonValue::Kind have) {
  throw std::logic_error("JSON value is " + std::string(JsonValue::KindName(have)) + ", not " +
                         std::string(JsonValue::KindName(want)));
}

}  // namespace

bool JsonValue::boolean() const {
  if (!isBool()) WrongKind(Kind::Bool, kind());
  return std::get<bool>(data_);
}
const JsonNumber& JsonValue::number() const {
  if (!isNumber()) WrongKind(Kind::Number, kind());
  return std::get<JsonNumber>(data_);
}
const std::string& JsonValue::string() const {
  if (!isString()) WrongKind(Kind::String, kind());
  return std::get<std::string>(data_);
}
const JsonValue::Array& JsonValue::array() const {
  if (!isArray()) WrongKind(Kind::Array, kind());
  return std::get<Array>(data_);
}
// The mutable overloads let TreeBuilder append to a container that is already in the tree.
JsonValue::Array& JsonValue::array() {
  if (!isArray()) WrongKind(Kind::Array, kind());
  return std::get<Array>(data_);
}
const JsonValue::Object& JsonValue::members() const {
  if (!isObject()) WrongKind(Kind::Object, kind());
  return std::get<Object>(data_);
}
JsonValue::Object& JsonValue::members() {
  if (!isObject()) WrongKind(Kind::Object, kind());
  return std::get<Object>(data_);
}

// Scans the members in document order and returns the first match. Parse refuses repeated keys, so
// in a parsed object the first match is the only one. The pointer refers into the member vector
// and does not survive its growth.
const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!isObject()) return nullptr;
  for (const JsonMember& m : std::get<Object>(data_)) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

std::string_view JsonValue::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "unknown";
}

JsonNumber ParseJsonNumberText(std::string_view text) {
  JsonNumber n;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  float f = 0.0f;
  auto [ptr, ec] = std::from_chars(first, last, f);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a float: let the double reading decide between infinity and zero.
    double d = 0.0;
    std::from_chars(first, last, d);
    f = static_cast<float>(d);
    if (std::isnan(f)) f = 0.0f;
  } else if (ec != std::errc()) {
    // Text that does not start with a number, empty text included, reads as 0 instead of raising
    // an error.
    f = 0.0f;
  }
  (void)ptr;
  n.value = f;

  // "-42" gets the exact integer -42, while "42.0" and "1e3" keep Kind::None even though their
  // values are whole.
  const bool plainDigits = text.find_first_of(".eE") == std::string_view::npos;
  if (plainDigits) {
    int64_t i = 0;
    auto [iptr, iec] = std::from_chars(first, last, i);
    // The whole text must be consumed and fit 64 signed bits. "9223372036854775807" is Exact; one
    // more is flagged OutOfRange.
    if (iec == std::errc() && iptr == last) {
      n.integer = {JsonIntegerForm::Kind::Exact, i};
    } else {
      n.integer = {JsonIntegerForm::Kind::OutOfRange, 0};
    }
  }
  return n;
}

JsonNumber ParseLexedJsonNumber(std::string_view lexed) {
  // The lexer has already checked the grammar, so any character that is not a digit, sign or
  // exponent mark stands where the document had its ".".
  std::string text(lexed);
  // Under a locale with a decimal comma "-2,5e+3" becomes "-2.5e+3"; text that already has a point
  // is unchanged.
  for (char& c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '-' && c != '+' && c != 'e' && c != 'E') c = '.';
  }
  return ParseJsonNumberText(text);
}

namespace {

// Builds the tree from nlohmann's event stream, which hands over each floating number's raw text.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Pointers in stack_ lead into this value, so it must stay in place until parsing has ended.
  JsonValue root;

  bool null() override { return Put(JsonValue()); }
  bool boolean(bool val) override { return Put(JsonValue::MakeBool(val)); }
  bool number_integer(number_integer_t val) override {
    // The float may round where the integer does not: -16777217 has the float value -16777216 but
    // keeps its exact integer form.
    return Put(JsonValue::MakeNumber({static_cast<float>(val), {JsonIntegerForm::Kind::Exact, val}}));
  }
  bool number_unsigned(number_unsigned_t val) override {
    JsonNumber n{static_cast<float>(val), {}};
    // The parser reports non-negative whole numbers as unsigned 64-bit, whose upper half does not
    // fit the signed form and is flagged.
    if (val <= static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max())) {
      n.integer = {JsonIntegerForm::Kind::Exact, static_cast<int64_t>(val)};
    } else {
      n.integer = {JsonIntegerForm::Kind::OutOfRange, 0};
    }
    return Put(JsonValue::MakeNumber(n));
  }
  // The parser's double is ignored and the raw text is read again, so the float is rounded once
  // from the decimal text, not a second time from a double.
  bool number_float(number_float_t, const string_t& s) override {
    return Put(JsonValue::MakeNumber(ParseLexedJsonNumber(s)));
  }
  bool string(string_t& val) override { return Put(JsonValue::MakeString(std::move(val))); }
  bool binary(binary_t&) override { return Fail("binary values are not JSON text"); }
  bool start_object(std::size_t) override { return Open(JsonValue::MakeObject()); }
  bool key(string_t& val) override {
    JsonValue& top = *stack_.back();
    // Each new key is compared with all earlier ones of the same object, so the cost grows with
    // the square of the member count.
    for (const JsonMember& m : top.members()) {
      if (m.key == val) return Fail("key \"" + val + "\" appears twice in one object");
    }
    // Held until the value's own event arrives, when Place moves it into the new member.
    pendingKey_ = std::move(val);
    return true;
  }
  bool end_object() override {
    // The object was put into the tree when it opened, so closing it only makes its parent current
    // again.
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return Open(JsonValue::MakeArray()); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    errorByte_ = position;
    error_ = ex.what();
    return false;
  }

  std::size_t errorByte() const { return errorByte_; }
  const std::string& error() const { return error_; }

 private:
  // Places a value at the current position and returns where it now lives.
  JsonValue* Place(JsonValue v) {
    // With no container open, the value is the document's root.
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    JsonValue& top = *stack_.back();
    if (top.isArray()) {
      top.array().push_back(std::move(v));
      return &top.array().back();
    }
    top.members().push_back(JsonMember{std::move(pendingKey_), std::move(v)});
    return &top.members().back().value;
  }
  bool Put(JsonValue v) {
    Place(std::move(v));
    return true;
  }
  bool Open(JsonValue v) {
    // With 200 containers open the next one is refused, so 200 nested arrays pass and 201 fail.
    if (static_cast<int>(stack_.size()) >= JsonValue::kMaxDepth) return Fail("nesting is too deep");
    // The value is placed before its address is pushed, so the stack points at its home in the
    // tree and not at the parameter.
    stack_.push_back(Place(std::move(v)));
    return true;
  }
  // Leaves errorByte_ untouched, so a repeated key or excessive depth is reported with byte 0.
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  // The open containers, outermost first. Only the last one grows, and its closed children are no
  // longer on the stack, so a reallocation of its vector never moves a container that is still
  // pointed to.
  std::vector<JsonValue*> stack_;
  std::string pendingKey_;
  std::size_t errorByte_ = 0;
  std::string error_;
};

}  // namespace

JsonValue JsonValue::Parse(std::string_view text) {
  TreeBuilder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    // Library exceptions become JsonParseError too, so callers have one type to catch for bad
    // text.
    throw JsonParseError(0, e.what());
  }
  if (!ok) {
    throw JsonParseError(builder.errorByte(),
                         builder.error().empty() ? std::string("malformed JSON") : builder.error());
  }
  // root is a member, not a local, so without the move the whole tree would be copied.
  return std::move(builder.root);
}

}  // namespace vexa
