/*
 * Converts profiles between their save file and editable JSON for the "show" and "write" commands.
 * Run picks the command; Show reads the file and prints ToJson's result, while Write parses a
 * document with FromJson, validates it, keeps the previous file and replaces it atomically. Both
 * conversions walk the records through VisitFields and choose the JSON form by field type at
 * compile time. Reading is strict: each error names the path of the offending value, and fields
 * left out are collected so that Write can decide about them.
 */
#include "profile/profile_tool.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "profile/nrbf_reader.h"
#include "profile/profile_serializer.h"
#include "profile/profile_store.h"
#include "profile/profile_validator.h"

namespace vexa {

using Json = nlohmann::ordered_json;

namespace {

// Records are recognised by their kTypeName member; ToJsonValue also names Profile explicitly.
template <class T>
concept Record = requires { T::kTypeName; };

template <class T> struct IsMap : std::false_type {};
template <class K, class V> struct IsMap<std::map<K, V>> : std::true_type {};

constexpr std::size_t kMaxDocumentBytes = 64u << 20;

// The shortest decimal text that reads back as the same float, carried as a double so the JSON
// writer prints it without the float's binary noise (0.1f shows as 0.1).
double ShortestDouble(float value) {
  // to_chars gives the fewest digits that identify the float, and parsing them as a double keeps
  // those digits. A direct cast of 0.1f would print as 0.10000000149011612.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shown = 0;
  std::from_chars(buffer, result.ptr, shown);
  return shown;
}

// Throws instead of returning, so functions may end in it without a return value. where is the
// path built up on the way down, such as "profile.playerStage".
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Each branch exists only for its own type. The final static_assert depends on F, so it stops the
// build only when a field of an unlisted type is visited.
template <class F>
Json ToJsonValue(const F& value) {
  if constexpr (std::is_same_v<F, int32_t> || std::is_same_v<F, uint64_t> || std::is_same_v<F, bool>) {
    return Json(value);
  } else if constexpr (std::is_same_v<F, float>) {
    // JSON has no NaN or infinity, so those become null.
    return std::isfinite(value) ? Json(ShortestDouble(value)) : Json(nullptr);
  } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
    return value ? Json(*value) : Json(nullptr);
  } else if constexpr (std::is_same_v<F, GameMode>) {
    const auto name = GameModeName(value);
    // A value without a name is shown as its number, so it stays visible in the output.
    return name.empty() ? Json(static_cast<int32_t>(value)) : Json(std::string(name));
  } else if constexpr (std::is_same_v<F, GrenadeType>) {
    const auto name = GrenadeTypeName(value);
    return name.empty() ? Json(static_cast<int32_t>(value)) : Json(std::string(name));
  } else if constexpr (IsMap<F>::value) {
    Json object = Json::object();
    // The document keeps insertion order and std::map iterates sorted, so integer keys come out in
    // numeric order, 2 before 10, although they are written as text.
    for (const auto& [key, v] : value) {
      if constexpr (std::is_same_v<typename F::key_type, std::string>) object[key] = ToJsonValue(v);
      else object[std::to_string(key)] = ToJsonValue(v);
    }
    return object;
  } else if constexpr (std::is_same_v<F, std::deque<Statistics>>) {
    Json array = Json::array();
    for (const Statistics& s : value) array.push_back(ToJsonValue(s));
    return array;
  } else if constexpr (Record<F> || std::is_same_v<F, Profile>) {
    Json object = Json::object();
    value.VisitFields([&](std::string_view name, const auto& field) { object[std::string(name)] = ToJsonValue(field); });
    return object;
  } else {
    static_assert(sizeof(F) == 0, "field type without a JSON form");
  }
}

// Takes whole numbers only; 1.0 is a floating-point value in JSON and is refused. The unsigned
// test comes first because is_number_integer is also true for unsigned values, and those above the
// int64_t maximum would not survive get<int64_t>.
template <class I>
I IntegerFrom(const Json& j, const std::string& where) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) Refuse(where, "is out of range");
    return static_cast<I>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    // The v > 0 test keeps negatives out of the unsigned comparison: -5 would convert to
    // 18446744073709551611 and be refused for an int32_t. For a uint64_t the minimum is 0, so -5
    // already fails the first test.
    if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max()))) {
      Refuse(where, "is out of range");
    }
    return static_cast<I>(v);
  }
  Refuse(where, "must be an integer");
}

std::string TextFrom(const Json& j, const std::string& where) {
  if (!j.is_string()) Refuse(where, "must be a string");
  const auto& text = j.get_ref<const std::string&>();
  // The JSON parser checks this for parsed text, but FromJson also takes documents built in
  // memory.
  if (!nrbf::IsValidUtf8(text)) Refuse(where, "is not valid UTF-8");
  return text;
}

// Fields a document leaves out, by their path ("profile.playerStage"); null when nobody asks.
using MissingFields = std::vector<std::string>;

// Declared ahead because records and values call each other: a record reads its fields through
// this, and a field may hold further records.
template <class F>
void FromJsonValue(const Json& j, F& out, const std::string& where, MissingFields* missing);

// A field absent from the document keeps the value the record came with, and its path goes to
// missing when the caller passed a list. Names outside the record are refused, so a misspelt field
// is reported and not silently dropped.
template <class R>
void RecordFromJson(const Json& j, R& record, const std::string& where, MissingFields* missing) {
  if (!j.is_object()) Refuse(where, "must be an object");
  std::set<std::string, std::less<>> known;
  record.VisitFields([&](std::string_view name, auto& field) {
    known.emplace(name);
    const std::string key(name);
    if (auto it = j.find(key); it != j.end()) {
      FromJsonValue(*it, field, where + "." + key, missing);
    } else if (missing) {
      missing->push_back(where + "." + key);
    }
  });
  for (const auto& item : j.items()) {
    if (!known.count(item.key())) Refuse(where, "unknown field \"" + item.key() + "\"");
  }
}

template <class F>
void FromJsonValue(const Json& j, F& out, const std::string& where, MissingFields* missing) {
  if constexpr (std::is_same_v<F, int32_t> || std::is_same_v<F, uint64_t>) {
    out = IntegerFrom<F>(j, where);
  } else if constexpr (std::is_same_v<F, bool>) {
    if (!j.is_boolean()) Refuse(where, "must be true or false");
    out = j.get<bool>();
  } else if constexpr (std::is_same_v<F, float>) {
    if (!j.is_number()) Refuse(where, "must be a number");
    const double v = j.get<double>();
    // Tested as a double before narrowing, since converting a value beyond float's range is
    // undefined: 1e39 is refused, the float maximum being about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Refuse(where, "is out of range");
    out = static_cast<float>(v);
  } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
    // An explicit null means no text. This differs from leaving the field out, which is recorded
    // as missing.
    if (j.is_null()) out.reset();
    else out = TextFrom(j, where);
  } else if constexpr (std::is_same_v<F, GameMode> || std::is_same_v<F, GrenadeType>) {
    std::optional<F> value;
    if constexpr (std::is_same_v<F, GameMode>) value = GameModeFromName(TextFrom(j, where));
    else value = GrenadeTypeFromName(TextFrom(j, where));
    if (!value) Refuse(where, "unknown name \"" + j.get<std::string>() + "\"");
    out = *value;
  } else if constexpr (IsMap<F>::value) {
    using K = typename F::key_type;
    if (!j.is_object()) Refuse(where, "must be an object");
    // The document's entries replace the map's contents; without this, entries already in the map
    // would be mixed in.
    out.clear();
    for (const auto& item : j.items()) {
      const std::string at = where + "[" + item.key() + "]";
      typename F::mapped_type value{};
      FromJsonValue(item.value(), value, at, missing);
      if constexpr (std::is_same_v<K, std::string>) {
        if (!nrbf::IsValidUtf8(item.key())) Refuse(at, "key is not valid UTF-8");
        out[item.key()] = value;
      } else {
        const std::string& text = item.key();
        K key{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        // The whole key must be consumed: "7x" stops at the x and is refused, as is " 7", because
        // from_chars skips no spaces.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) Refuse(at, "key must be a whole number");
        // Different texts can give the same number: "7" and "07" are separate JSON keys but both
        // parse to 7, and neither should win silently.
        if (!out.emplace(key, value).second) Refuse(at, "repeats a key");
      }
    }
  } else if constexpr (std::is_same_v<F, std::deque<Statistics>>) {
    if (!j.is_array()) Refuse(where, "must be an array");
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
      // A fresh record for each element, so fields left out take starting values and not those of
      // the element before.
      Statistics s;
      RecordFromJson(j[i], s, where + "[" + std::to_string(i) + "]", missing);
      out.push_back(s);
    }
  } else if constexpr (Record<F>) {
    RecordFromJson(j, out, where, missing);
  } else {
    static_assert(sizeof(F) == 0, "field type without a JSON form");
  }
}

// Shows what the file holds without running ProfileValidator. The text is built completely before
// it is printed, so a failure in the conversion leaves out empty.
int Show(const std::string& file, std::ostream& out, std::ostream& err) {
  try {
    const Profile profile = ProfileStore::ReadProfileFile(file);
    out << ProfileTool::ToJson(profile).dump(2) << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "vexa profile show: " << file << " is not a readable profile: " << e.what() << "\n";
    return 1;
  }
}

// Parsing, the missing-field decision and validation all finish before anything on disk changes.
// Returns 0 on success and 1 after reporting an error.
int Write(const std::string& jsonFile, const std::string& file, bool partial, std::ostream& err) {
  Profile profile;
  std::vector<std::string> missing;
  try {
    std::ifstream in(jsonFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > kMaxDocumentBytes) throw std::runtime_error("the document is too large");
    profile = ProfileTool::FromJson(Json::parse(text.str()), &missing);
  } catch (const std::exception& e) {
    err << "vexa profile write: " << jsonFile << " is not a profile document: " << e.what() << "\n";
    return 1;
  }
  // A field left out is far more often a slip than a wish for its starting value.
  if (!missing.empty()) {
    std::string list;
    // Names at most eight fields: with ten missing, eight are listed, followed by "... (10 in
    // all)".
    for (std::size_t i = 0; i < missing.size() && i < 8; ++i) list += (i ? ", " : "") + missing[i];
    if (missing.size() > 8) list += ", ... (" + std::to_string(missing.size()) + " in all)";
    if (!partial) {
      err << "vexa profile write: " << jsonFile << " leaves out " << list
          << "; give --partial to write it with their starting values\n";
      return 1;
    }
    err << "vexa profile write: " << missing.size() << " fields left out take their starting values: " << list << "\n";
  }
  // Uses default limits, as no game configuration is passed in. A refusal ends the command, while
  // repairs are only reported.
  ProfileCheck check = ProfileValidator::Check(profile, ProfileLimits{});
  if (!check.accepted) {
    err << "vexa profile write: " << jsonFile << ": " << check.error << "\n";
    return 1;
  }
  for (const std::string& repair : check.repairs) err << "vexa profile write: repaired " << repair << "\n";
  std::string error;
  // The file replaced stays beside it as FILE.bak; a damaged one goes to FILE.bad instead when a
  // backup is already there, since that backup may be the last good copy.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    std::ifstream old(file, std::ios::binary);
    const std::vector<uint8_t> previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    // A file that cannot be opened has failbit set without eofbit, so the command stops here
    // instead of keeping an empty copy and replacing the original.
    if (!old.good() && !old.eof()) {
      err << "vexa profile write: cannot read " << file << " to keep it as " << file << ".bak\n";
      return 1;
    }
    std::string keep = file + ".bak";
    if (std::filesystem::exists(keep, ec)) {
      try {
        // Called only for its exception; the profile it returns is dropped.
        ProfileSerializer::Deserialize(previous);
      } catch (const std::exception&) {
        keep = file + ".bad";
        err << "vexa profile write: " << file << " is not a readable profile; it is kept as " << keep
            << " and " << file << ".bak is left as it was\n";
      }
    }
    // The old bytes are copied, not renamed, so the file keeps its name and content until the
    // final replacement. If the copy fails, that replacement is not attempted.
    if (!ProfileStore::WriteAtomically(keep, previous, &error)) {
      err << "vexa profile write: cannot keep the previous file: " << error << "\n";
      return 1;
    }
  }
  const auto bytes = ProfileSerializer::Serialize(profile);
  if (!ProfileStore::WriteAtomically(file, bytes, &error)) {
    err << "vexa profile write: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

Json ProfileTool::ToJson(const Profile& profile) { return ToJsonValue(profile); }

Profile ProfileTool::FromJson(const Json& json, std::vector<std::string>* missing) {
  Profile profile;
  // The root goes straight to the record reader, which makes "profile" the start of each reported
  // path.
  RecordFromJson(json, profile, "profile", missing);
  return profile;
}

// args begins with the command, without the program name or "profile". Returns 2 for wrong usage,
// otherwise the result of Show or Write.
int ProfileTool::Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  auto usage = [&err] {
    err << "usage: vexa profile show FILE\n"
           "       vexa profile write [--partial] JSON FILE\n";
    return 2;
  };
  if (args.empty()) return usage();
  const std::string& command = args[0];
  if (command == "show") {
    if (args.size() == 2) return Show(args[1], out, err);
  } else if (command == "write") {
    const bool partial = args.size() == 4 && args[1] == "--partial";
    // Counting from the end gives JSON and FILE the same positions with or without the flag:
    // args[1] and args[2] of three arguments, args[2] and args[3] of four.
    if (args.size() == 3 || partial) return Write(args[args.size() - 2], args[args.size() - 1], partial, err);
  } else {
    err << "vexa profile: unknown command \"" << command << "\"\n";
    return usage();
  }
  // Reached only when a known command has the wrong number or form of arguments.
  err << "vexa profile " << command << ": wrong arguments\n";
  return usage();
}

int RunProfileTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return ProfileTool::Run(args, out, err);
}

}  // namespace vexa
