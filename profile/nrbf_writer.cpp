/*
 * Appends the records of a binary object-graph stream, with their fields in the order the reader
 * parses them. The caller drives the sequence: the header, libraries before the classes that name
 * them, each class or array record followed by its slot values, and MessageEnd last. The caller
 * also assigns the ids; shapes_ remembers which id first declared a class shape, so that later
 * instances can refer to it.
 */
#include "profile/nrbf_writer.h"

#include <bit>

namespace vexa::nrbf {

// Writes the lowest byte first, so 0x0102 in two bytes becomes 02 01.
void NrbfWriter::Fixed(uint64_t v, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) Byte(static_cast<uint8_t>(v >> (8 * k)));
}

void NrbfWriter::LengthPrefixed(std::string_view text) {
  auto n = static_cast<uint32_t>(text.size());
  // The loop runs at least once, so an empty text still gets its length byte 0. A length of 300 is
  // written as AC 02.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    Byte(b);
  } while (n != 0);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NrbfWriter::Header(int32_t rootId) {
  Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(-1);  // header id: no header objects
  Int32(1);   // major version
  Int32(0);   // minor version
}

void NrbfWriter::Library(int32_t id, std::string_view name) {
  Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
  Int32(id);
  LengthPrefixed(name);
}

void NrbfWriter::TypeInfo(const MemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<uint8_t>(type.primitive));
      break;
    case BinaryType::SystemClass:
      LengthPrefixed(type.className);
      break;
    case BinaryType::Class:
      LengthPrefixed(type.className);
      Int32(type.libraryId);
      break;
    default:
      break;
  }
}

void NrbfWriter::ClassRecord(int32_t id, const ClassMetadata& shape) {
  auto& known = shapes_[shape.name];
  for (const auto& [seen, firstId] : known) {
    // Sharing a name is not enough: members, their types and the library must match too, otherwise
    // the instance is written with its own full shape.
    if (seen == shape) {
      Byte(static_cast<uint8_t>(RecordType::ClassWithId));
      Int32(id);
      Int32(firstId);
      return;
    }
  }
  known.emplace_back(shape, id);
  const bool system = shape.libraryId == 0;
  Byte(static_cast<uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(shape.name);
  Int32(static_cast<int32_t>(shape.memberNames.size()));
  for (const std::string& name : shape.memberNames) LengthPrefixed(name);
  // The type codes must all precede the details, as the reader takes them in two passes.
  for (const MemberType& t : shape.memberTypes) Byte(static_cast<uint8_t>(t.binaryType));
  for (const MemberType& t : shape.memberTypes) TypeInfo(t);
  if (!system) Int32(shape.libraryId);
}

void NrbfWriter::String(int32_t id, std::string_view text) {
  Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
  Int32(id);
  LengthPrefixed(text);
}

void NrbfWriter::Reference(int32_t id) {
  Byte(static_cast<uint8_t>(RecordType::MemberReference));
  Int32(id);
}

void NrbfWriter::Null() { Byte(static_cast<uint8_t>(RecordType::ObjectNull)); }

void NrbfWriter::Nulls(std::size_t count) {
  if (count == 0) return;
  if (count == 1) {
    // A single null is written as a plain record, which a class member accepts too; the reader
    // takes runs only inside arrays.
    Null();
  } else if (count < 256) {
    // 255 is the largest count that fits one byte, so 256 moves to the four-byte form.
    Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
    Byte(static_cast<uint8_t>(count));
  } else {
    Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
    Int32(static_cast<int32_t>(count));
  }
}

void NrbfWriter::Array(int32_t id, std::size_t length, const MemberType& element) {
  Byte(static_cast<uint8_t>(RecordType::BinaryArray));
  Int32(id);
  Byte(0);   // single dimension
  Int32(1);  // rank
  Int32(static_cast<int32_t>(length));
  Byte(static_cast<uint8_t>(element.binaryType));
  // The caller writes the elements next, and they must add up to `length`.
  TypeInfo(element);
}

void NrbfWriter::MessageEnd() { Byte(static_cast<uint8_t>(RecordType::MessageEnd)); }

void NrbfWriter::Int32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
void NrbfWriter::UInt64(uint64_t v) { Fixed(v, 8); }
void NrbfWriter::Boolean(bool v) { Byte(v ? 1 : 0); }
// Stores the bit pattern, not a converted number: 1.0f is 0x3F800000 and is written as 00 00 80
// 3F.
void NrbfWriter::Single(float v) { Fixed(std::bit_cast<uint32_t>(v), 4); }

}  // namespace vexa::nrbf
