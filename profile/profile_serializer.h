// Maps a Profile to and from the bytes of its save file and backup text: the object graph that the
// standard runtime's binary formatter writes for classes with these fields (maps, pairs, comparers and
// the queue under the runtime's own type names), so any standard reader of the format can open it.
// Reading knows exactly the classes the profile holds; any other class, shape or member type is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/nrbf_reader.h"
#include "profile/profile.h"

namespace vexa {

class ProfileSerializer {
 public:
  // The library record of the game's own classes, and the runtime library that holds the queue class.
  static constexpr std::string_view kGameLibrary = "VEXA, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kSystemLibrary =
      "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  static constexpr std::string_view kProfileClass = "VEXA.Profile";
  static constexpr std::string_view kGameModeClass = "VEXA.GameMode";
  static constexpr std::string_view kGrenadeTypeClass = "VEXA.Menu.GrenadeType";

  // Largest stream a profile may be; a longer file or backup is refused before it is parsed.
  static constexpr std::size_t kMaxBytes = 16u << 20;
  // Most statistics records a profile keeps waiting; beyond it the oldest are not written, so that a
  // queue that grew through a long time offline never makes a file (or a backup text) too large to read.
  static constexpr std::size_t kMaxQueuedStatistics = 4096;
  // Longest text a profile keeps, in bytes.
  static constexpr std::size_t kMaxStringBytes = 1u << 16;

  // The text as the file stores it: invalid UTF-8 replaced by U+FFFD and cut to kMaxStringBytes at a
  // character boundary. Whatever the writer writes, the reader accepts.
  static std::string StorableText(std::string_view text);

  // Every text goes through StorableText, map keys that become equal that way keep their first entry,
  // and only the newest kMaxQueuedStatistics records of the queue are written.
  static std::vector<uint8_t> Serialize(const Profile& profile);
  // The profile in the stream; bytes after the end record are ignored. Throws nrbf::FormatError.
  static Profile Deserialize(std::span<const uint8_t> bytes);

  static nrbf::ReaderLimits Limits();
};

}  // namespace vexa
