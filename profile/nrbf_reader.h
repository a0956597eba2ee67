// Reads one binary object-graph stream ([MS-NRBF]) into a Graph without trusting any of it: the loop
// is iterative, every length and count is checked against the bytes left and the limits, ids must be
// unique, references must land on an object of the declared type, and the end record is required.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "profile/nrbf_graph.h"

namespace vexa::nrbf {

// Every refusal of the reader and of the typed mappings built on it.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReaderLimits {
  std::size_t maxObjects = 1u << 18;       // classes, arrays and strings together
  std::size_t maxMembers = 4096;           // members of one class
  std::size_t maxArrayLength = 1u << 18;   // elements of one array
  std::size_t maxTotalValues = 1u << 20;   // members and elements of the whole graph
  std::size_t maxStringBytes = 1u << 20;   // one string
};

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

class NrbfReader {
 public:
  struct Result {
    Graph graph;
    std::size_t consumed = 0;  // bytes up to and including the end record; the rest is ignored
  };

  // Throws FormatError naming what is wrong and where.
  static Result Read(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});
};

}  // namespace vexa::nrbf
