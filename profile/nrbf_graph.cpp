/*
 * Lookup and naming helpers behind the object graph. The primitive tables turn a type code into a
 * validity check, a byte size or a runtime name, and ArrayTypeName builds on those names so that
 * an array can be compared with a declared type name. Object::Member, Graph::Find and
 * Graph::LibraryName search data filled in elsewhere and report a miss as null or an empty view
 * instead of failing.
 */
#include "profile/nrbf_graph.h"

namespace vexa::nrbf {

bool IsValuePrimitive(uint8_t code) {
  switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
      return true;
    // Every byte may be cast to the enum because its underlying type is fixed; codes without an
    // enumerator, such as 0 or 4, end up here.
    default:
      return false;
  }
}

std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    // Null and String land here too, so a caller has to treat 0 as "no fixed size", not as an
    // empty value.
    default:
      return 0;
  }
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::Null: return "System.DBNull";
    case PrimitiveType::String: return "System.String";
  }
  return "?";
}

// The argument describes one element, not the array, so element types that are arrays themselves
// gain a second pair of brackets: PrimitiveArray of Int32 gives "System.Int32[][]".
std::string ArrayTypeName(const MemberType& element) {
  switch (element.binaryType) {
    case BinaryType::Primitive: return std::string(PrimitiveTypeName(element.primitive)) + "[]";
    case BinaryType::String: return "System.String[]";
    case BinaryType::Object: return "System.Object[]";
    case BinaryType::SystemClass:
    case BinaryType::Class: return element.className + "[]";
    case BinaryType::ObjectArray: return "System.Object[][]";
    case BinaryType::StringArray: return "System.String[][]";
    case BinaryType::PrimitiveArray: return std::string(PrimitiveTypeName(element.primitive)) + "[][]";
  }
  return "?";
}

const Value* Object::Member(std::string_view name) const {
  if (kind != Kind::Class || !metadata) return nullptr;
  // Names and values are parallel lists; stopping at the shorter one keeps the index valid for
  // both.
  for (std::size_t i = 0; i < metadata->memberNames.size() && i < values.size(); ++i) {
    if (metadata->memberNames[i] == name) return &values[i];
  }
  return nullptr;
}

const Object* Graph::Find(int32_t id) const {
  // The map holds positions in `objects`, so the returned pointer is good only until that vector
  // grows or is moved from.
  auto it = indexById.find(id);
  return it == indexById.end() ? nullptr : &objects[it->second];
}

std::string_view Graph::LibraryName(int32_t libraryId) const {
  auto it = libraries.find(libraryId);
  // The view points into the map's own string and must not outlive the graph; an undeclared id
  // gives the same empty view as id 0.
  return it == libraries.end() ? std::string_view{} : std::string_view{it->second};
}

}  // namespace vexa::nrbf
