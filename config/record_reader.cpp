/*
 * Turns one JSON object into typed values and stops at the first fault with a DataError. The typed
 * readings pass through RequireKind and then Require, so a missing key or a wrong kind is reported
 * before anything is converted. Plain number readings take the 32-bit float, while the
 * integer-form readings take the exact digits. Object and ObjectArray hand out child readers that
 * point into the same JsonValue tree, so that tree must stay alive as long as the readers do.
 */
#include "config/record_reader.h"

#include <cmath>
#include <sstream>

#include <limits>

#include "config/number_conversions.h"

namespace vexa {

RecordReader::RecordReader(std::string document, std::string path, const JsonValue& value,
                           const TextLoader* texts)
    : document_(std::move(document)), path_(std::move(path)), value_(&value), texts_(texts) {
  // Checked here because each later look-up by key relies on value_ being an object; the key is
  // empty as the fault is the record itself.
  if (!value_->isObject()) {
    throw DataError(document_, path_, "",
                    "must be an object, not " + std::string(JsonValue::KindName(value_->kind())));
  }
}

std::optional<JsonValue> RecordReader::LoadDocument(const TextLoader& texts, std::string_view resourcePath) {
  // An empty loader counts as an absent resource, since calling an empty std::function would throw
  // bad_function_call.
  std::optional<std::string> text = texts ? texts(resourcePath) : std::nullopt;
  if (!text) return std::nullopt;
  try {
    return JsonValue::Parse(*text);
  } catch (const JsonParseError& e) {
    throw DataError(std::string(resourcePath), "", "",
                    "is not valid JSON (byte " + std::to_string(e.byte()) + "): " + e.what());
  }
}

void RecordReader::Fail(std::string_view key, std::string_view problem) const {
  throw DataError(document_, path_, std::string(key), problem);
}

bool RecordReader::Has(std::string_view key) const { return value_->Find(key) != nullptr; }

const JsonValue& RecordReader::Require(std::string_view key) const {
  const JsonValue* v = value_->Find(key);
  if (!v) Fail(key, "is missing");
  return *v;
}

const JsonValue& RecordReader::RequireKind(std::string_view key, JsonValue::Kind kind) const {
  const JsonValue& v = Require(key);
  if (v.kind() != kind) {
    Fail(key, "must be " + std::string(JsonValue::KindName(kind)) + ", not " +
                  std::string(JsonValue::KindName(v.kind())));
  }
  return v;
}

float RecordReader::Float(std::string_view key) const {
  return RequireKind(key, JsonValue::Kind::Number).number().value;
}

// Goes through the float, so large integers lose low digits: 16777217 reads 16777216. Use
// IntegerForm where each digit counts.
int32_t RecordReader::Int(std::string_view key) const { return SaturatingToInt32(Float(key)); }

namespace {

std::string Shown(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

float RecordReader::Float(std::string_view key, float min, float max) const {
  const float v = Float(key);
  // Must come before the range test: NaN compares false with both bounds and would pass it.
  if (!std::isfinite(v)) Fail(key, "must be a finite number, not " + Shown(v));
  if (v < min || v > max) Fail(key, "must be from " + Shown(min) + " to " + Shown(max) + ", not " + Shown(v));
  return v;
}

int32_t RecordReader::Int(std::string_view key, int32_t min, int32_t max) const {
  // The range is tested before truncation: with a minimum of 1, 0.9 is refused rather than read as
  // 0, while 2.9 reads 2.
  const float v = Float(key, static_cast<float>(min), static_cast<float>(max));
  return SaturatingToInt32(v);
}

uint64_t RecordReader::UInt64(std::string_view key, uint64_t max) const {
  return SaturatingToUInt64(Float(key, 0.0f, static_cast<float>(max)));
}

uint64_t RecordReader::UInt64(std::string_view key) const { return SaturatingToUInt64(Float(key)); }

int64_t RecordReader::IntegerForm(std::string_view key) const {
  const JsonIntegerForm& form = RequireKind(key, JsonValue::Kind::Number).number().integer;
  switch (form.kind) {
    case JsonIntegerForm::Kind::None: return 0;
    case JsonIntegerForm::Kind::Exact: return form.value;
    case JsonIntegerForm::Kind::OutOfRange: break;
  }
  // Reached for OutOfRange; Fail never returns, so no value follows.
  Fail(key, "is an integer beyond 64 bits");
}

uint64_t RecordReader::UnsignedIntegerForm(std::string_view key) const {
  const int64_t v = IntegerForm(key);
  if (v < 0) Fail(key, "must not be negative");
  return static_cast<uint64_t>(v);
}

int32_t RecordReader::IntegerFormLow32(std::string_view key) const {
  // Keeps the bits instead of saturating: 4294967297 reads 1, and -1 stays -1.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(IntegerForm(key))));
}

bool RecordReader::Bool(std::string_view key) const {
  return RequireKind(key, JsonValue::Kind::Bool).boolean();
}

std::string RecordReader::String(std::string_view key) const {
  return RequireKind(key, JsonValue::Kind::String).string();
}

// Refuses ".." anywhere, so "a..b" fails too; an inner slash as in "a/b" passes, and so does an
// empty name.
bool IsSafeResourceName(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  return true;
}

std::string RecordReader::ResourceName(std::string_view key) const {
  std::string name = String(key);
  if (!IsSafeResourceName(name)) {
    Fail(key, "is not a plain resource name (\"..\" or a leading slash): \"" + name + "\"");
  }
  return name;
}

std::string RecordReader::ChildPath(std::string_view key) const {
  // The root has an empty path, so its children get no leading dot: "parameters", but
  // "parameters[2].exp" further down.
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

RecordReader RecordReader::Object(std::string_view key) const {
  const JsonValue& v = RequireKind(key, JsonValue::Kind::Object);
  return RecordReader(document_, ChildPath(key), v, texts_);
}

std::vector<RecordReader> RecordReader::ObjectArray(std::string_view key) const {
  const JsonValue& v = RequireKind(key, JsonValue::Kind::Array);
  std::vector<RecordReader> out;
  out.reserve(v.array().size());
  const std::string base = ChildPath(key);
  for (std::size_t i = 0; i < v.array().size(); ++i) {
    // The constructor refuses an element that is not an object, so the message already carries its
    // index, counted from 0.
    out.emplace_back(document_, base + "[" + std::to_string(i) + "]", v.array()[i], texts_);
  }
  return out;
}

}  // namespace vexa
