/*
 * Turns a Profile into the byte stream of the .NET binary formatter and back, with one set of
 * type-to-name mappings serving both directions. Serialize drives GraphWriter, which writes the
 * root record first and then drains a queue of postponed objects, each already announced by a
 * reference. Deserialize checks the size, lets NrbfReader build a graph and has GraphMapper walk
 * it against the shapes that TypeOf expects, throwing FormatError on the first mismatch.
 * VisitFields supplies field names and order to both sides. Only structure is checked here, so
 * value ranges are left to the caller, as FromBase64Profile does with ProfileValidator.
 */
#include "profile/profile_serializer.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <type_traits>

#include "profile/nrbf_writer.h"

namespace vexa {

using nrbf::BinaryType;
using nrbf::ClassMetadata;
using nrbf::FormatError;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// Library ids the writer gives the two libraries; the reader compares libraries by name instead.
constexpr int32_t kRootId = 1;
constexpr int32_t kGameLibraryId = 2;
constexpr int32_t kSystemLibraryId = 3;
// Ids 1 to 3 belong to the root and the two libraries, so further objects count up from 4 and no
// id is given out twice in a stream.
constexpr int32_t kFirstObjectId = 4;

// Part of every generic type name built below. Names are compared as whole text when reading, so
// changing a character here makes dictionaries in existing profiles unreadable.
constexpr std::string_view kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Tested last in the type chains below, after the enums, maps and the queue have had their own
// cases.
template <class T>
concept Record = requires { T::kTypeName; };

template <class T> struct IsMap : std::false_type {};
// Matches only maps with the default ordering and allocator; a map with a custom comparator would
// reach the static_assert in TypeOf.
template <class K, class V> struct IsMap<std::map<K, V>> : std::true_type {};

template <class T>
std::string CoreTypeName() {
  // These four are the only types a map may have as key or value. The assertion depends on T, so
  // it fires only when some other type is actually used.
  if constexpr (std::is_same_v<T, int32_t>) return "System.Int32";
  else if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
  else if constexpr (std::is_same_v<T, uint64_t>) return "System.UInt64";
  else if constexpr (std::is_same_v<T, std::string>) return "System.String";
  else static_assert(sizeof(T) == 0, "no runtime type name for this key or value");
}

// Gives one bracketed generic argument, for int32_t "[System.Int32, mscorlib, ...]". The class
// names below add the outer brackets, so a dictionary name ends up with doubled ones.
template <class T>
std::string TypeArgument() {
  // Built by appending: GCC 12 at -O3 warns falsely about `"[" + std::string`.
  std::string argument = "[";
  argument += CoreTypeName<T>();
  argument += ", ";
  argument += kCoreLibrary;
  argument += "]";
  return argument;
}

template <class K, class V>
const std::string& DictionaryName() {
  static const std::string name = "System.Collections.Generic.Dictionary`2[" + TypeArgument<K>() + "," + TypeArgument<V>() + "]";
  return name;
}
template <class K, class V>
const std::string& PairName() {
  static const std::string name = "System.Collections.Generic.KeyValuePair`2[" + TypeArgument<K>() + "," + TypeArgument<V>() + "]";
  return name;
}
template <class K>
const std::string& ComparerName() {
  static const std::string name = "System.Collections.Generic.GenericEqualityComparer`1[" + TypeArgument<K>() + "]";
  return name;
}
// The argument is a game type, so it is qualified with the game library instead of the core one.
// The queue class itself belongs to the system library, which is why it carries a library id while
// the dictionary does not.
const std::string& QueueName() {
  static const std::string name = "System.Collections.Generic.Queue`1[[" + std::string(Statistics::kTypeName) + ", " +
         std::string(ProfileSerializer::kGameLibrary) + "]]";
  return name;
}
const std::string& StatisticsArrayName() {
  static const std::string name = std::string(Statistics::kTypeName) + "[]";
  return name;
}

// The declared member type of a field of type F.
template <class F>
MemberType TypeOf() {
  // MemberType::Game takes a library id, so it also describes the queue with the system library's
  // id. Enums are declared as classes too, because the format stores each as an object with one
  // Int32 member. A new field type needs a case here and in both WriteValue and ReadValue.
  if constexpr (std::is_same_v<F, int32_t>) return MemberType::Of(PrimitiveType::Int32);
  else if constexpr (std::is_same_v<F, bool>) return MemberType::Of(PrimitiveType::Boolean);
  else if constexpr (std::is_same_v<F, uint64_t>) return MemberType::Of(PrimitiveType::UInt64);
  else if constexpr (std::is_same_v<F, float>) return MemberType::Of(PrimitiveType::Single);
  else if constexpr (std::is_same_v<F, std::string> || std::is_same_v<F, std::optional<std::string>>) return MemberType::String();
  else if constexpr (std::is_same_v<F, GameMode>) return MemberType::Game(std::string(ProfileSerializer::kGameModeClass), kGameLibraryId);
  else if constexpr (std::is_same_v<F, GrenadeType>) return MemberType::Game(std::string(ProfileSerializer::kGrenadeTypeClass), kGameLibraryId);
  else if constexpr (IsMap<F>::value) return MemberType::System(DictionaryName<typename F::key_type, typename F::mapped_type>());
  else if constexpr (std::is_same_v<F, std::deque<Statistics>>) return MemberType::Game(QueueName(), kSystemLibraryId);
  else if constexpr (Record<F>) return MemberType::Game(std::string(F::kTypeName), kGameLibraryId);
  else static_assert(sizeof(F) == 0, "field type without a mapping");
}

// The shape of a record class, built once from its fields.
template <class R>
const ClassMetadata& ShapeOf(std::string_view name) {
  // There is one static per R, not per name: the first call fixes the name, so a record type must
  // be passed with the same name each time.
  static const ClassMetadata shape = [name] {
    ClassMetadata s;
    s.name = std::string(name);
    s.libraryId = kGameLibraryId;
    R sample{};
    // Member order comes from VisitFields on a sample, and WriteRecord emits values through the
    // same visit. The two orders must agree, since values in the stream carry no names of their
    // own.
    sample.VisitFields([&](std::string_view field, const auto& value) {
      s.memberNames.emplace_back(field);
      s.memberTypes.push_back(TypeOf<std::decay_t<decltype(value)>>());
    });
    return s;
  }();
  return shape;
}

template <class E>
const ClassMetadata& EnumShape(std::string_view name) {
  // An enum value is an object with the single member value__. As with ShapeOf, the name given on
  // the first call stays for that enum type.
  static const ClassMetadata shape{std::string(name), kGameLibraryId, {"value__"}, {MemberType::Of(PrimitiveType::Int32)}};
  return shape;
}

template <class K, class V>
const ClassMetadata& PairShape() {
  // Library id 0 marks a class of the core library, which needs no library record; ClassObject
  // tests for the same 0 when reading.
  static const ClassMetadata shape{PairName<K, V>(), 0, {"key", "value"}, {TypeOf<K>(), TypeOf<V>()}};
  return shape;
}

template <class K, class V>
const ClassMetadata& DictionaryShape(bool withPairs) {
  // Two variants exist because an empty dictionary has three members and a filled one has a
  // fourth, KeyValuePairs. ReadMap tells them apart by that count.
  static const auto make = [](bool pairs) {
    ClassMetadata shape{DictionaryName<K, V>(), 0, {"Version", "Comparer", "HashSize"},
                        {MemberType::Of(PrimitiveType::Int32), MemberType::System(ComparerName<K>()),
                         MemberType::Of(PrimitiveType::Int32)}};
    if (pairs) {
      shape.memberNames.push_back("KeyValuePairs");
      shape.memberTypes.push_back(MemberType::System(PairName<K, V>() + "[]"));
    }
    return shape;
  };
  static const ClassMetadata empty = make(false);
  static const ClassMetadata full = make(true);
  return withPairs ? full : empty;
}

// Hash table size a runtime dictionary reaches when `count` entries are added one by one.
int32_t HashSizeFor(std::size_t count) {
  // Takes the first listed prime that is not below the count: 3 entries give 3, 4 give 7 and 8
  // give 17. Past the end of the list the count itself is used. ReadMap ignores the number.
  static constexpr int32_t kPrimes[] = {3, 7, 17, 37, 89, 197, 431, 919, 1931, 4049, 8419, 17519, 36353, 75431, 156437, 324449, 672827};
  for (int32_t p : kPrimes) {
    if (static_cast<std::size_t>(p) >= count) return p;
  }
  return static_cast<int32_t>(count);
}

// Capacity of a runtime queue after `count` enqueues from empty: 4, then doubling.
std::size_t QueueCapacityFor(std::size_t count) {
  // Five records give 0, 4, 8 and so a capacity of 8; four give exactly 4; none give 0, which
  // WriteQueue must handle before it divides.
  std::size_t capacity = 0;
  while (capacity < count) capacity = capacity < 4 ? 4 : capacity * 2;
  return capacity;
}

// ---------------------------------------------------------------------------------------------
// Writing: objects that members refer to are written after their holder, oldest first, as the
// runtime's formatter does.

class GraphWriter {
 public:
  // The postponed bodies hold references into the profile, so it must stay alive and unchanged
  // until the loop has emptied the queue. Ids and pending work are kept in the writer, hence a new
  // GraphWriter for each profile.
  std::vector<uint8_t> Write(const Profile& profile) {
    w_.Header(kRootId);
    w_.Library(kGameLibraryId, ProfileSerializer::kGameLibrary);
    w_.Library(kSystemLibraryId, ProfileSerializer::kSystemLibrary);
    WriteRecord(kRootId, profile, ProfileSerializer::kProfileClass);
    while (!pending_.empty()) {
      // Moved out and popped before it runs, because the body may append more work to the same
      // queue.
      auto next = std::move(pending_.front());
      pending_.pop_front();
      next();
    }
    w_.MessageEnd();
    return w_.Take();
  }

 private:
  int32_t NewId() { return nextId_++; }

  // Reserves the id now, writes a reference in the member's place and leaves the object for the
  // loop in Write. If the root's first two members were a string and a map, the string would be
  // written in place as object 4 and the map would leave a reference to 5. First in, first out
  // gives the oldest-first order.
  void Later(std::function<void(int32_t)> body) {
    const int32_t id = NewId();
    w_.Reference(id);
    pending_.push_back([body = std::move(body), id] { body(id); });
  }

  template <class R>
  void WriteRecord(int32_t id, const R& record, std::string_view name) {
    w_.ClassRecord(id, ShapeOf<R>(name));
    record.VisitFields([&](std::string_view, const auto& value) { WriteValue(value); });
  }

  template <class F>
  void WriteValue(const F& value) {
    // Primitives, strings and enums are written in place, while maps, the queue and records go
    // through Later. Strings and enum objects still take an id, as they are objects in the stream.
    if constexpr (std::is_same_v<F, int32_t>) w_.Int32(value);
    else if constexpr (std::is_same_v<F, bool>) w_.Boolean(value);
    else if constexpr (std::is_same_v<F, uint64_t>) w_.UInt64(value);
    else if constexpr (std::is_same_v<F, float>) w_.Single(value);
    else if constexpr (std::is_same_v<F, std::string>) w_.String(NewId(), ProfileSerializer::StorableText(value));
    else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
      // An absent text becomes a null and an empty one a string of length zero, so the two stay
      // distinct when read back.
      if (value) w_.String(NewId(), ProfileSerializer::StorableText(*value));
      else w_.Null();
    } else if constexpr (std::is_same_v<F, GameMode>) {
      w_.ClassRecord(NewId(), EnumShape<GameMode>(ProfileSerializer::kGameModeClass));
      w_.Int32(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<F, GrenadeType>) {
      w_.ClassRecord(NewId(), EnumShape<GrenadeType>(ProfileSerializer::kGrenadeTypeClass));
      w_.Int32(static_cast<int32_t>(value));
    } else if constexpr (IsMap<F>::value) {
      // The value is captured by reference, which holds because it lives inside the profile being
      // written and not in a local of the caller.
      Later([this, &value](int32_t id) { WriteMap(id, value); });
    } else if constexpr (std::is_same_v<F, std::deque<Statistics>>) {
      Later([this, &value](int32_t id) { WriteQueue(id, value); });
    } else if constexpr (Record<F>) {
      Later([this, &value](int32_t id) { WriteRecord(id, value, F::kTypeName); });
    } else {
      static_assert(sizeof(F) == 0, "field type without a mapping");
    }
  }

  // The pairs as the file holds them. Text keys are stored as StorableText gives them; two keys that
  // become the same text keep the first entry, since the reader refuses a repeated key.
  template <class K, class V>
  static std::vector<std::pair<K, V>> StoredEntries(const std::map<K, V>& map) {
    std::vector<std::pair<K, V>> entries;
    entries.reserve(map.size());
    if constexpr (std::is_same_v<K, std::string>) {
      std::set<std::string, std::less<>> seen;
      for (const auto& [key, value] : map) {
        // Two different keys can meet here, for instance when each has a different invalid byte in
        // the same place and both become U+FFFD. The map is sorted, so the entry kept is the one
        // whose original key sorts first.
        std::string stored = ProfileSerializer::StorableText(key);
        if (seen.insert(stored).second) entries.emplace_back(std::move(stored), value);
      }
    } else {
      entries.assign(map.begin(), map.end());
    }
    return entries;
  }

  template <class K, class V>
  void WriteMap(int32_t id, const std::map<K, V>& map) {
    // Shared because the array body runs after this method has returned, and a std::function needs
    // a closure it can copy. The emptiness test must use these entries, as they are what the file
    // will hold.
    auto entries = std::make_shared<const std::vector<std::pair<K, V>>>(StoredEntries(map));
    // A dictionary that never held an entry has no table and writes no pairs member.
    const ClassMetadata& shape = DictionaryShape<K, V>(!entries->empty());
    // From here the calls follow the shape's member order: Version, Comparer, HashSize, then
    // KeyValuePairs. Version is the entry count, as if each entry had been added once.
    w_.ClassRecord(id, shape);
    w_.Int32(static_cast<int32_t>(entries->size()));
    // The comparer has no members, so its record is only a class name; ReadMap still insists that
    // it is there.
    Later([this](int32_t comparerId) { w_.ClassRecord(comparerId, ClassMetadata{ComparerName<K>(), 0, {}, {}}); });
    w_.Int32(entries->empty() ? 0 : HashSizeFor(entries->size()));
    if (entries->empty()) return;
    Later([this, entries](int32_t arrayId) {
      const ClassMetadata& pair = PairShape<K, V>();
      w_.Array(arrayId, entries->size(), MemberType::System(pair.name));
      for (const auto& [key, value] : *entries) {
        w_.ClassRecord(NewId(), pair);
        // Text keys pass through StorableText a second time here, which returns them unchanged
        // because its output is already valid and short enough. Keys and values are limited to
        // CoreTypeName's types, so both are written inside the pair and nothing refers to these
        // entries later.
        WriteValue(key);
        WriteValue(value);
      }
    });
  }

  void WriteQueue(int32_t id, const std::deque<Statistics>& queue) {
    static const ClassMetadata shape{QueueName(), kSystemLibraryId, {"_array", "_head", "_tail", "_size", "_version"},
                              {MemberType::Game(StatisticsArrayName(), kGameLibraryId), MemberType::Of(PrimitiveType::Int32),
                               MemberType::Of(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32),
                               MemberType::Of(PrimitiveType::Int32)}};
    // Only the newest records beyond the cap are kept: the oldest are the ones the backend has
    // refused longest.
    const std::size_t count = std::min(queue.size(), ProfileSerializer::kMaxQueuedStatistics);
    // Number of records dropped from the front. A queue three records over the cap starts writing
    // at its fourth record.
    const std::size_t skip = queue.size() - count;
    const std::size_t capacity = QueueCapacityFor(count);
    w_.ClassRecord(id, shape);
    // The queue is captured by reference and must not change before this body runs. Each filled
    // slot gets a reference to a record written later still.
    Later([this, &queue, skip, capacity](int32_t arrayId) {
      w_.Array(arrayId, capacity, MemberType::Game(std::string(Statistics::kTypeName), kGameLibraryId));
      for (std::size_t k = skip; k < queue.size(); ++k) WriteValue(queue[k]);
      // Fills the unused slots so the array has its declared length: five records in a capacity of
      // 8 are followed by three nulls.
      w_.Nulls(capacity - (queue.size() - skip));
    });
    w_.Int32(0);                                                               // _head
    // The next free slot, wrapping when the array is full: five records in 8 slots give 5, four in
    // 4 give 0. The test for zero avoids a division by zero for an empty queue. ReadQueue checks
    // this same relation.
    w_.Int32(capacity == 0 ? 0 : static_cast<int32_t>(count % capacity));  // _tail
    w_.Int32(static_cast<int32_t>(count));                                   // _size
    w_.Int32(static_cast<int32_t>(count));                                   // _version
  }

  nrbf::NrbfWriter w_;
  std::deque<std::function<void()>> pending_;
  int32_t nextId_ = kFirstObjectId;
};

// ---------------------------------------------------------------------------------------------
// Reading: walks the graph from the root along the known shape only.

// Where in the profile a value sits ("profile.statisticsQueue[2].generalStats"); the text is only
// built when something is refused.
struct Where {
  // A chain of stack objects from the value up to the root. A parent must outlive its children, so
  // a Where is passed down by reference and never stored.
  const Where* parent = nullptr;
  std::string_view name;
  long index = -1;

  std::string Text() const {
    std::string text = parent ? parent->Text() : std::string();
    // An index replaces the name and is joined without a dot, so elements of arrays leave the name
    // empty.
    if (index >= 0) return text + "[" + std::to_string(index) + "]";
    return text.empty() ? std::string(name) : text + "." + std::string(name);
  }
};

class GraphMapper {
 public:
  // Keeps only a reference, so the graph must outlive the mapper.
  explicit GraphMapper(const Graph& graph) : g_(graph) {}

  Profile ReadProfile() {
    const Object* root = g_.Root();
    if (!root || root->kind != Object::Kind::Class) throw FormatError("the root object is not a profile");
    Profile profile;
    ReadRecord(*root, profile, ProfileSerializer::kProfileClass, Where{nullptr, "profile"});
    return profile;
  }

 private:
  [[noreturn]] static void Fail(const Where& where, const std::string& what) {
    throw FormatError(where.Text() + ": " + what);
  }

  // Gives empty text for member types that carry no library id, so that field is only used where
  // it applies.
  std::string_view LibraryOf(const MemberType& t) const {
    if (t.binaryType != BinaryType::Class) return {};
    return g_.LibraryName(t.libraryId);
  }

  // Declared type from the stream against the type the mapping expects (library ids as the writer
  // numbers them).
  bool SameType(const MemberType& declared, const MemberType& expected) const {
    if (declared.binaryType != expected.binaryType) return false;
    switch (expected.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return declared.primitive == expected.primitive;
      case BinaryType::SystemClass:
        return declared.className == expected.className;
      case BinaryType::Class:
        // The stream may number its libraries differently, so the declared id is resolved to a
        // name. The expected id is one of the two constants above and only selects which name to
        // compare with.
        return declared.className == expected.className &&
               LibraryOf(declared) == (expected.libraryId == kGameLibraryId ? ProfileSerializer::kGameLibrary
                                                                             : ProfileSerializer::kSystemLibrary);
      default:
        return true;
    }
  }

  // Resolves a reference to an object of exactly the given class. With `system` true the class
  // must have library id 0, otherwise it must come from the game library. The queue fits neither
  // case and is checked in ReadQueue.
  const Object& ClassObject(const Value& v, const Where& where, std::string_view className, bool system) const {
    if (v.kind != Value::Kind::Object) Fail(where, "is null");
    const Object* o = g_.Find(v.objectId);
    if (!o || o->kind != Object::Kind::Class || o->metadata->name != className) {
      Fail(where, "is not a " + std::string(className));
    }
    const std::string_view lib = g_.LibraryName(o->metadata->libraryId);
    if (system ? o->metadata->libraryId != 0 : lib != ProfileSerializer::kGameLibrary) {
      Fail(where, "class " + std::string(className) + " comes from an unexpected library");
    }
    return *o;
  }

  // The members of `o` must be exactly the expected ones (any order); answers each member's value.
  const Value& Member(const Object& o, std::string_view name, const MemberType& expected, const Where& where) const {
    const ClassMetadata& meta = *o.metadata;
    for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
      if (meta.memberNames[i] != name) continue;
      // Checking the declared type here is what lets ReadValue take a primitive's bits without
      // testing the kind again, so values should reach it through this method.
      if (!SameType(meta.memberTypes[i], expected)) Fail(Where{&where, name}, "has the wrong member type");
      return o.values[i];
    }
    Fail(where, "member " + std::string(name) + " is missing");
  }

  template <class R>
  void ReadRecord(const Object& o, R& record, std::string_view className, const Where& where) {
    if (o.metadata->name != className || g_.LibraryName(o.metadata->libraryId) != ProfileSerializer::kGameLibrary) {
      Fail(where, "is not a " + std::string(className));
    }
    std::size_t fields = 0;
    record.VisitFields([&](std::string_view name, auto& field) {
      using F = std::decay_t<decltype(field)>;
      ReadValue(Member(o, name, TypeOf<F>(), where), field, Where{&where, name});
      ++fields;
    });
    // Each field was found by its own name, so an equal count also rules out extra and repeated
    // members.
    if (o.metadata->memberNames.size() != fields) Fail(where, "has members this game does not know");
  }

  template <class F>
  void ReadValue(const Value& v, F& out, const Where& where) {
    if constexpr (std::is_same_v<F, int32_t>) {
      // The low 32 bits are reinterpreted as signed: 0xFFFFFFFF becomes -1.
      out = static_cast<int32_t>(static_cast<uint32_t>(v.primitive.bits));
    } else if constexpr (std::is_same_v<F, bool>) {
      out = v.primitive.bits != 0;
    } else if constexpr (std::is_same_v<F, uint64_t>) {
      out = v.primitive.bits;
    } else if constexpr (std::is_same_v<F, float>) {
      // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
      out = std::bit_cast<float>(static_cast<uint32_t>(v.primitive.bits));
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (v.kind != Value::Kind::Object) Fail(where, "is null");
      out = g_.Find(v.objectId)->text;  // the reader checked that the target is a string
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
      if (v.kind == Value::Kind::Object) out = g_.Find(v.objectId)->text;
      else out.reset();
    } else if constexpr (std::is_same_v<F, GameMode> || std::is_same_v<F, GrenadeType>) {
      const std::string_view name = std::is_same_v<F, GameMode> ? ProfileSerializer::kGameModeClass
                                                                 : ProfileSerializer::kGrenadeTypeClass;
      const Object& e = ClassObject(v, where, name, false);
      // Member below proves that value__ exists, so a count of one means there is nothing else.
      if (e.metadata->memberNames.size() != 1) Fail(where, "has members this game does not know");
      int32_t raw = 0;
      ReadValue(Member(e, "value__", MemberType::Of(PrimitiveType::Int32), where), raw, where);
      out = static_cast<F>(raw);  // unknown numbers are refused by the profile checks
    } else if constexpr (IsMap<F>::value) {
      ReadMap(v, out, where);
    } else if constexpr (std::is_same_v<F, std::deque<Statistics>>) {
      ReadQueue(v, out, where);
    } else if constexpr (Record<F>) {
      const Object& o = ClassObject(v, where, F::kTypeName, false);
      ReadRecord(o, out, F::kTypeName, where);
    } else {
      static_assert(sizeof(F) == 0, "field type without a mapping");
    }
  }

  template <class K, class V>
  void ReadMap(const Value& v, std::map<K, V>& out, const Where& where) {
    const Object& dict = ClassObject(v, where, DictionaryName<K, V>(), true);
    const std::size_t members = dict.metadata->memberNames.size();
    // Version and HashSize must be present as Int32, but their values do not affect the result, so
    // they are read and dropped.
    int32_t ignored = 0;
    ReadValue(Member(dict, "Version", MemberType::Of(PrimitiveType::Int32), where), ignored, where);
    ReadValue(Member(dict, "HashSize", MemberType::Of(PrimitiveType::Int32), where), ignored, where);
    const Object& comparer =
        ClassObject(Member(dict, "Comparer", MemberType::System(ComparerName<K>()), where), Where{&where, "Comparer"}, ComparerName<K>(), true);
    if (!comparer.metadata->memberNames.empty()) Fail(Where{&where, "Comparer"}, "has members this game does not know");
    // A default Profile can already hold entries, such as its upgrade levels. Left in place, they
    // would survive the load or be reported as repeated keys.
    out.clear();
    // Version, HashSize and Comparer have been found by now, so three members means exactly those.
    if (members == 3) return;  // never held an entry
    if (members != 4) Fail(where, "has members this game does not know");
    const Value& pairsValue = Member(dict, "KeyValuePairs", MemberType::System(PairName<K, V>() + "[]"), where);
    if (pairsValue.kind != Value::Kind::Object) Fail(Where{&where, "KeyValuePairs"}, "is null");
    const Object* pairs = g_.Find(pairsValue.objectId);
    if (pairs->kind != Object::Kind::Array || !SameType(pairs->elementType, MemberType::System(PairName<K, V>()))) {
      Fail(Where{&where, "KeyValuePairs"}, "is not an array of pairs");
    }
    for (std::size_t i = 0; i < pairs->values.size(); ++i) {
      const Where at{&where, {}, static_cast<long>(i)};
      const Object& pair = ClassObject(pairs->values[i], at, PairName<K, V>(), true);
      if (pair.metadata->memberNames.size() != 2) Fail(at, "has members this game does not know");
      K key{};
      V value{};
      ReadValue(Member(pair, "key", TypeOf<K>(), at), key, Where{&at, "key"});
      ReadValue(Member(pair, "value", TypeOf<V>(), at), value, Where{&at, "value"});
      // A repeated key fails the whole profile instead of choosing one value; StoredEntries keeps
      // the writer from producing one.
      if (!out.emplace(std::move(key), value).second) Fail(at, "repeats a key");
    }
  }

  void ReadQueue(const Value& v, std::deque<Statistics>& out, const Where& where) {
    if (v.kind != Value::Kind::Object) Fail(where, "is null");
    const Object* q = g_.Find(v.objectId);
    // Done by hand because ClassObject accepts only core classes or game classes, and this one
    // belongs to the system library.
    if (q->kind != Object::Kind::Class || q->metadata->name != QueueName() ||
        g_.LibraryName(q->metadata->libraryId) != ProfileSerializer::kSystemLibrary) {
      Fail(where, "is not a queue of statistics");
    }
    if (q->metadata->memberNames.size() != 5) Fail(where, "has members this game does not know");
    const MemberType int32 = MemberType::Of(PrimitiveType::Int32);
    int32_t head = 0, tail = 0, size = 0, version = 0;
    ReadValue(Member(*q, "_head", int32, where), head, where);
    ReadValue(Member(*q, "_tail", int32, where), tail, where);
    ReadValue(Member(*q, "_size", int32, where), size, where);
    ReadValue(Member(*q, "_version", int32, where), version, where);
    const Value& arrayValue = Member(*q, "_array", MemberType::Game(StatisticsArrayName(), kGameLibraryId), where);
    if (arrayValue.kind != Value::Kind::Object) Fail(Where{&where, "_array"}, "is null");
    const Object* array = g_.Find(arrayValue.objectId);
    if (array->kind != Object::Kind::Array ||
        !SameType(array->elementType, MemberType::Game(std::string(Statistics::kTypeName), kGameLibraryId))) {
      Fail(Where{&where, "_array"}, "is not an array of statistics");
    }
    // The conditions below run in order: size and head are bounded by the array length before they
    // are added, so the sum stays small, and the remainder is never taken with a capacity of zero.
    const auto capacity = static_cast<int64_t>(array->values.size());
    // The ring buffer's indices must describe the array: a wrong head or size would read slots
    // that hold nothing.
    const bool fits = size >= 0 && size <= capacity &&
                      (capacity == 0 ? head == 0 && tail == 0
                                     : head >= 0 && head < capacity && tail == (head + size) % capacity);
    if (!fits) Fail(where, "head, tail and size do not fit its array");
    out.clear();
    for (int64_t k = 0; k < size; ++k) {
      // Follows the ring from its head: with capacity 4, head 3 and size 3 the slots are 3, 0 and
      // 1, and tail must be 2. Saving again writes the records from slot 0.
      const std::size_t slot = static_cast<std::size_t>((head + k) % capacity);
      const Where at{&where, {}, static_cast<long>(k)};
      Statistics s;
      // A null inside the used part of the ring is refused by ClassObject; nulls in unused slots
      // are never looked at.
      ReadValue(array->values[slot], s, at);
      out.push_back(s);
    }
  }

  const Graph& g_;
};

}  // namespace

// Returns valid UTF-8 of at most kMaxStringBytes, replacing bad bytes and cutting whole characters
// off the end. Text that already fits is returned unchanged, so applying it twice gives the same
// result as once.
std::string ProfileSerializer::StorableText(std::string_view text) {
  if (text.size() <= kMaxStringBytes && nrbf::IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(std::min(text.size(), kMaxStringBytes) + 3);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Only a guess from the first byte, confirmed by IsValidUtf8 below. A stray continuation byte
    // such as 0x80 guesses 2, fails the check and is replaced alone, so scanning resumes at the
    // very next byte.
    const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + len <= text.size() && nrbf::IsValidUtf8(text.substr(i, len))) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";  // U+FFFD for the byte that starts no character
      i += 1;
    }
  }
  // Checked after the replacement, because one bad byte grows to three and can push a text that
  // was short enough over the limit.
  if (out.size() > kMaxStringBytes) {
    std::size_t cut = kMaxStringBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    // The loop has moved the cut back while the first dropped byte was a continuation byte. If a
    // three-byte character starts one byte before the limit, the cut moves back by one and the
    // whole character goes.
    out.resize(cut);
  }
  return out;
}

nrbf::ReaderLimits ProfileSerializer::Limits() {
  nrbf::ReaderLimits limits;
  limits.maxObjects = 1u << 18;
  limits.maxMembers = 256;
  limits.maxArrayLength = 1u << 16;
  limits.maxTotalValues = 1u << 20;
  // The same constant StorableText cuts to, so text written here stays within the bound when it is
  // read again.
  limits.maxStringBytes = kMaxStringBytes;
  return limits;
}

std::vector<uint8_t> ProfileSerializer::Serialize(const Profile& profile) { return GraphWriter().Write(profile); }

// Throws FormatError for oversized data or an unexpected shape, and other exceptions such as a
// failed allocation can pass through. The profile is returned by value, so a caller never sees one
// that is half filled.
Profile ProfileSerializer::Deserialize(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxBytes) throw FormatError("profile data larger than " + std::to_string(kMaxBytes) + " bytes");
  // Kept in a local because GraphMapper refers to its graph until ReadProfile has returned.
  const auto result = nrbf::NrbfReader::Read(bytes, Limits());
  return GraphMapper(result.graph).ReadProfile();
}

}  // namespace vexa
