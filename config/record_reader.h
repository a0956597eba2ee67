// Reads one record of a shipped document under the shared conventions: every key required, numbers
// as 32-bit floats, integer fields truncated (saturating), integer-form keys from the number's exact
// digits, enumerations by member name, lists in order. Every fault throws a DataError that names the
// document, this record's path and the key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/data_error.h"
#include "config/enum_names.h"
#include "config/json_value.h"

namespace vexa {

// Gives the text of a resource path ("GameData/GameData"), or nothing when it does not exist.
using TextLoader = std::function<std::optional<std::string>(std::string_view resourcePath)>;

class RecordReader {
 public:
  // `value` must outlive the reader; `texts` (optional) serves records that open further documents.
  RecordReader(std::string document, std::string path, const JsonValue& value,
               const TextLoader* texts = nullptr);

  // Parses the resource's text; nullopt when it does not exist, DataError when it is not JSON.
  static std::optional<JsonValue> LoadDocument(const TextLoader& texts, std::string_view resourcePath);

  const std::string& document() const { return document_; }
  const std::string& path() const { return path_; }
  const JsonValue& value() const { return *value_; }
  const TextLoader* texts() const { return texts_; }

  bool Has(std::string_view key) const;
  const JsonValue& Require(std::string_view key) const;

  float Float(std::string_view key) const;
  // The float truncated toward zero, saturating (NaN reads 0).
  int32_t Int(std::string_view key) const;
  uint64_t UInt64(std::string_view key) const;
  // The same readings held to a range (both ends inclusive): a balance value far outside what the
  // game can play (a reload of 1e308 s, a negative health) is a packaging fault, named with its key.
  float Float(std::string_view key, float min, float max) const;
  int32_t Int(std::string_view key, int32_t min, int32_t max) const;
  uint64_t UInt64(std::string_view key, uint64_t max) const;
  // The exact integer form: 0 for a number written with "." or an exponent; DataError when the
  // digits exceed 64 bits. The unsigned reading refuses a negative value.
  int64_t IntegerForm(std::string_view key) const;
  uint64_t UnsignedIntegerForm(std::string_view key) const;
  // The low 32 bits of the integer form.
  int32_t IntegerFormLow32(std::string_view key) const;

  bool Bool(std::string_view key) const;
  std::string String(std::string_view key) const;
  // A picture or document name relative to a folder: refused when it could leave that folder.
  std::string ResourceName(std::string_view key) const;

  template <class E>
  E Enum(std::string_view key) const {
    const std::string name = String(key);
    if (auto e = EnumFromName<E>(name)) return *e;
    Fail(key, "names no " + std::string(EnumTypeName<E>()) + " member: \"" + name + "\"");
  }

  RecordReader Object(std::string_view key) const;
  // The array under `key`, each element an object; element paths read "key[i]".
  std::vector<RecordReader> ObjectArray(std::string_view key) const;

  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

 private:
  const JsonValue& RequireKind(std::string_view key, JsonValue::Kind kind) const;
  std::string ChildPath(std::string_view key) const;

  std::string document_;
  std::string path_;
  const JsonValue* value_;
  const TextLoader* texts_;
};

// True when a name read from a document stays inside the folder it is relative to.
bool IsSafeResourceName(std::string_view name);

}  // namespace vexa
