// The object graph of one binary object-graph stream ([MS-NRBF]) as the reader leaves it: classes,
// arrays and strings with their ids, their member types and their values, references already
// resolved and type-checked. It only describes what the stream holds; nothing here creates game objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexa::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// True for the primitive type codes a stream may carry as values (Null and String are not values).
bool IsValuePrimitive(uint8_t code);
// Bytes of a fixed-size primitive value; 0 for Char and Decimal, whose size varies.
std::size_t PrimitiveSize(PrimitiveType type);
// The runtime's name of a primitive type ("System.Int32"), used for array type names.
std::string_view PrimitiveTypeName(PrimitiveType type);

// The declared type of one member or of an array's elements.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  std::string className;                           // SystemClass and Class
  int32_t libraryId = 0;                           // Class

  static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, 0}; }
  static MemberType System(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0}; }
  static MemberType Game(std::string name, int32_t library) { return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library}; }
  bool operator==(const MemberType&) const = default;
};

// The shape of a class as its first record in the stream declares it; later instances share it.
struct ClassMetadata {
  std::string name;
  int32_t libraryId = 0;  // 0: a system class of the core library
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;
  bool operator==(const ClassMetadata&) const = default;
};

// One primitive value: integers keep their bits in `bits` (sign-extended for signed types, the IEEE
// bits for Single and Double); Char and Decimal keep their text.
struct PrimitiveValue {
  PrimitiveType type = PrimitiveType::Int32;
  uint64_t bits = 0;
  std::string text;
};

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Object };
  Kind kind = Kind::Null;
  PrimitiveValue primitive;
  int32_t objectId = 0;  // Kind::Object: the id of the object in the graph

  bool IsNull() const { return kind == Kind::Null; }
};

struct Object {
  enum class Kind : uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  int32_t id = 0;
  // Class
  std::shared_ptr<const ClassMetadata> metadata;
  // Array: element type; arrays of the single-object and single-string records use Object and String.
  MemberType elementType;
  // Class members in declaration order, or array elements.
  std::vector<Value> values;
  // String
  std::string text;

  // The member's value by name, or null when the class has no such member.
  const Value* Member(std::string_view name) const;
};

struct Library {
  int32_t id = 0;
  std::string name;
};

struct Graph {
  int32_t rootId = 0;
  std::vector<Object> objects;  // in stream order
  std::unordered_map<int32_t, std::size_t> indexById;
  std::unordered_map<int32_t, std::string> libraries;  // id -> library name

  const Object* Find(int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  // The library name of a game class, "" for a system class.
  std::string_view LibraryName(int32_t libraryId) const;
};

// The runtime's type name of an array with these elements ("VEXA.Statistics[]", "System.Int32[]").
std::string ArrayTypeName(const MemberType& element);

}  // namespace vexa::nrbf
