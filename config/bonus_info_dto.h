// One prize dealt onto a bonus plate: the catalogue entry's kind, texts, range and picture, and an
// amount drawn from the range by the prize's own generator the first time it is read.
#pragma once

#include <cstdint>
#include <string>

#include "config/bonus_type.h"
#include "host/random.h"

namespace vexa {

class BonusInfoDTO {
 public:
  explicit BonusInfoDTO(host::Random generator) : rng(generator) {}

  // The amount, drawn on first read and kept: a multiple of ten in [min, max) when both bounds are
  // above 9, else min + [0, max - min) (min itself when the bounds are equal). A drawn 0 is kept
  // too, so the plate, the confirmation and the grant always agree.
  uint64_t Value();

  uint64_t value = 0;
  bool drawn = false;
  host::Random rng;
  BonusType type = BonusType::Tokens;
  std::string title;
  std::string description;
  uint64_t minValue = 0;
  uint64_t maxValue = 0;
  std::string sprite;  // picture resource path; empty when none
  int perkKey = 0;
};

}  // namespace vexa
