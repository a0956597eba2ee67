#include "profile/statistics.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace vexa {

std::string FormatStatisticsFloat(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0.0f) return "0";  // also folds -0 into the plain form
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}

namespace {

// Writes one JSON object's members in the order they are given; the statistics text is fixed enough that a
// small hand writer keeps the exact number forms the backend has always received.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  std::string& Key(std::string_view key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;  // every key is a fixed ASCII name without quotes or escapes
    out_ += "\":";
    return out_;
  }

  // Int fields are JSON integers; 64-bit counts and the float go through a 32-bit float.
  template <class T>
  void Field(std::string_view key, T value) {
    std::string& out = Key(key);
    if constexpr (std::is_same_v<T, int32_t>) {
      out += std::to_string(value);
    } else {
      out += FormatStatisticsFloat(static_cast<float>(value));
    }
  }

 private:
  std::string& out_;
  bool first_ = true;
};

// The text uses the field names as keys; a visitor over the record's fields writes them all in order.
template <class Record>
void WriteFlat(std::string& out, const Record& record) {
  ObjectWriter object(out);
  record.VisitFields([&object](std::string_view name, const auto& field) { object.Field(name, field); });
}

}  // namespace

std::string Statistics::Serialize() const {
  std::string out;
  out.reserve(1024);
  {
    ObjectWriter root(out);
    {
      ObjectWriter boards(root.Key("Leaderboards"));
      WriteFlat(boards.Key("General"), leaderbordStats.generalLeaderbordStats);
      WriteFlat(boards.Key("Enemies"), leaderbordStats.enemiesLeaderbordStats);
      WriteFlat(boards.Key("Weapons"), leaderbordStats.weaponsLeaderbordStats);
      WriteFlat(boards.Key("Abilities"), leaderbordStats.abilitesLeaderbordStats);
    }
    {
      ObjectWriter general(root.Key("General Stats"));
      WriteFlat(general.Key("General"), generalStats.generalGeneralStats);
    }
  }
  return out;
}

}  // namespace vexa
