/*
 * Turns resource paths into file contents or media handles below one root folder. Each look-up
 * first passes the path through IsSafePath and answers with an absent value if it is refused.
 * Sprite and Clip then prefer registered media to the disk, and Clip remembers what it read,
 * misses included, until Purge. For audio only the chunk headers are interpreted, to work out the
 * clip's length.
 */
#include "host/resources.h"

#include <cstdint>
#include <cstring>

#include "host/files.h"

namespace vexa::host {

namespace {

// Puts the lowest byte first: 44 AC 00 00 in hex reads as 44100. The caller makes sure that four
// bytes exist from at.
uint32_t Le32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t Le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// Reads the length of a PCM WAV file from its "fmt " and "data" chunks; nullopt if malformed.
std::optional<ClipHandle> ReadWav(const std::string& bytes, std::string path) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  uint32_t rate = 0, byteRate = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = Le32(bytes, at + 4);
    std::string id = bytes.substr(at, 4);
    size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      rate = Le32(bytes, body + 4);
      byteRate = Le32(bytes, body + 8);
      (void)Le16(bytes, body);
    } else if (id == "data") {
      // A data chunk ahead of a usable format chunk counts as malformed; this also keeps zero out
      // of the division below.
      if (rate == 0 || byteRate == 0) return std::nullopt;
      // A file cut short counts only the bytes it has. The loop condition keeps body within the
      // file, so the subtraction cannot wrap.
      uint64_t dataSize = std::min<uint64_t>(size, bytes.size() - body);
      ClipHandle clip;
      clip.path = std::move(path);
      clip.frequency = static_cast<int>(rate);
      // With 176400 data bytes at 88200 bytes per second the length is 2 seconds.
      clip.length = static_cast<float>(static_cast<double>(dataSize) / byteRate);
      return clip;
    }
    // Chunks are padded to an even size, so a 5-byte body moves the position on by 6.
    at = body + size + (size & 1u);
  }
  return std::nullopt;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

bool Resources::IsSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
  if (p.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = p.size();
    // Compares whole segments between either kind of slash: "a/../b" is refused while "a..b"
    // passes.
    if (p.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Resources::Text(std::string_view resourcePath) const {
  if (!IsSafePath(resourcePath)) return std::nullopt;
  std::filesystem::path base = root_ / std::string(resourcePath);
  for (const char* ext : {".json", ".txt", ".csv", ""}) {
    std::filesystem::path candidate = base;
    // Extends the last name, where the / operator would start a new path level.
    candidate += ext;
    if (auto text = ReadFile(candidate)) return text;
  }
  return std::nullopt;
}

SpriteHandle Resources::Sprite(std::string_view resourcePath) const {
  if (!IsSafePath(resourcePath)) return {};
  if (registeredSprites_.count(resourcePath)) return {std::string(resourcePath)};
  std::filesystem::path base = root_ / std::string(resourcePath);
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    std::filesystem::path candidate = base;
    candidate += ext;
    if (FileExists(candidate)) return {std::string(resourcePath)};
  }
  return {};
}

ClipHandle Resources::Clip(std::string_view resourcePath) const {
  if (!IsSafePath(resourcePath)) return {};
  if (auto it = registeredClips_.find(resourcePath); it != registeredClips_.end()) return it->second;
  if (auto it = clipCache_.find(resourcePath); it != clipCache_.end()) return it->second;
  std::filesystem::path file = root_ / std::string(resourcePath);
  file += ".wav";
  ClipHandle clip;
  if (auto bytes = ReadFile(file)) {
    if (auto parsed = ReadWav(*bytes, std::string(resourcePath))) clip = *parsed;
  }
  // A missing or malformed file is stored as an empty clip too, so a file added later is noticed
  // only after Purge.
  clipCache_.emplace(std::string(resourcePath), clip);
  return clip;
}

void Resources::RegisterSprite(std::string_view resourcePath) { registeredSprites_[std::string(resourcePath)] = true; }

void Resources::RegisterClip(std::string_view resourcePath, float lengthSeconds, int frequency) {
  ClipHandle clip{std::string(resourcePath), lengthSeconds, frequency};
  registeredClips_[std::string(resourcePath)] = clip;
}

void Resources::Purge() { clipCache_.clear(); }

}  // namespace vexa::host
