// Writes the records of a binary object-graph stream ([MS-NRBF]) into memory. The caller decides the
// object graph and the order; the writer encodes each record exactly and writes the shape of a class
// once, later instances pointing back at the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "profile/nrbf_graph.h"

namespace vexa::nrbf {

class NrbfWriter {
 public:
  void Header(int32_t rootId);
  void Library(int32_t id, std::string_view name);
  // A class instance: the full shape the first time a shape is written, a short record afterwards.
  // Member values follow through the calls below, in member order.
  void ClassRecord(int32_t id, const ClassMetadata& shape);
  void String(int32_t id, std::string_view text);
  void Reference(int32_t id);
  void Null();
  // `count` null elements of an array, in the shortest form.
  void Nulls(std::size_t count);
  // A single-dimension array of `length` elements of the given type; the elements follow.
  void Array(int32_t id, std::size_t length, const MemberType& element);
  void MessageEnd();

  // Primitive values in place, as members of primitive type carry them.
  void Int32(int32_t v);
  void UInt64(uint64_t v);
  void Boolean(bool v);
  void Single(float v);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void Byte(uint8_t b) { bytes_.push_back(b); }
  void Fixed(uint64_t v, std::size_t size);
  void LengthPrefixed(std::string_view text);
  void TypeInfo(const MemberType& type);

  std::vector<uint8_t> bytes_;
  // Shapes written so far by class name, each with the id of the instance that declared it.
  std::unordered_map<std::string, std::vector<std::pair<ClassMetadata, int32_t>>> shapes_;
};

}  // namespace vexa::nrbf
