// Feeds arbitrary bytes to the profile reader: the record reader, the typed profile mapping and the
// profile checks. Anything accepted must write back to bytes that read as the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "profile/nrbf_reader.h"
#include "profile/profile_serializer.h"
#include "profile/profile_validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    vexa::nrbf::NrbfReader::Read(bytes);
  } catch (const vexa::nrbf::FormatError&) {
  }
  vexa::Profile profile;
  try {
    profile = vexa::ProfileSerializer::Deserialize(bytes);
  } catch (const vexa::nrbf::FormatError&) {
    return 0;
  }
  vexa::ProfileValidator::Check(profile, vexa::ProfileLimits{});
  // Compared as bytes: a float that is not a number never equals itself.
  const auto once = vexa::ProfileSerializer::Serialize(profile);
  const auto twice = vexa::ProfileSerializer::Serialize(vexa::ProfileSerializer::Deserialize(once));
  if (once != twice) std::abort();
  return 0;
}
