/*
 * Turns resource paths into files under the data folder, or into media registered without a file,
 * which take precedence over files. Clip look-ups are remembered, misses included, until Purge,
 * whereas texts and pictures are looked up afresh on each call. LoadClip builds on Clip and hands
 * out one shared object per path.
 */
#include "host/resources.h"

#include <cstdint>
#include <cstring>

#include "host/audio_clip.h"
#include "host/files.h"

namespace vexa::host {

namespace {

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() = default;

bool Resources::IsSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
  // System file calls end a path at a NUL, so the file reached would not be the one named here.
  if (p.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = p.size();
    // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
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
    // Appends instead of replacing an extension, so a path "list.v2" is tried as "list.v2.json".
    // The first file that can be read wins.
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

// Expects a path that IsSafePath has accepted. The reference points into the map, whose entries
// stay put when others are added, so it holds until Purge.
const Resources::FoundClip& Resources::FindClip(std::string_view resourcePath) const {
  if (auto it = clipCache_.find(resourcePath); it != clipCache_.end()) return it->second;
  FoundClip found;
  {
    for (const char* ext : {".ogg", ".wav"}) {
      std::filesystem::path file = root_ / std::string(resourcePath);
      file += ext;
      int frequency = 0, channels = 0;
      long long frames = 0;
      // A file whose header cannot be probed is passed over, so a bad .ogg still lets a .wav of
      // the same name be found.
      if (!FileExists(file) || !AudioClip::Probe(file, frequency, channels, frames)) continue;
      found.handle.path = std::string(resourcePath);
      found.handle.frequency = frequency;
      // For example, 132300 frames at 44100 per second give 3 seconds.
      found.handle.length = static_cast<float>(static_cast<double>(frames) / frequency);
      found.file = file;
      return clipCache_.emplace(std::string(resourcePath), std::move(found)).first->second;
    }
  }
  // The miss is stored as an empty entry, so a file added later is not seen before Purge.
  return clipCache_.emplace(std::string(resourcePath), std::move(found)).first->second;
}

ClipHandle Resources::Clip(std::string_view resourcePath) const {
  if (!IsSafePath(resourcePath)) return {};
  if (auto it = registeredClips_.find(resourcePath); it != registeredClips_.end()) return it->second;
  return FindClip(resourcePath).handle;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(std::string_view resourcePath) const {
  if (auto it = loadedClips_.find(resourcePath); it != loadedClips_.end()) return it->second;
  ClipHandle h = Clip(resourcePath);
  if (!h || h.frequency <= 0) return nullptr;
  std::string name = h.path;
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  std::filesystem::path file;
  // A registered clip keeps an empty file path, even when a file exists at that resource path.
  if (!registeredClips_.count(resourcePath)) file = FindClip(resourcePath).file;
  auto clip = std::make_shared<const AudioClip>(std::move(name), h.length, h.frequency, h.path, std::move(file));
  loadedClips_.emplace(std::string(resourcePath), clip);
  return clip;
}

void Resources::RegisterSprite(std::string_view resourcePath) { registeredSprites_[std::string(resourcePath)] = true; }

void Resources::RegisterClip(std::string_view resourcePath, float lengthSeconds, int frequency) {
  ClipHandle clip{std::string(resourcePath), lengthSeconds, frequency};
  registeredClips_[std::string(resourcePath)] = clip;
  // Drops a clip built from earlier values, so the next LoadClip uses the new length and
  // frequency; holders of the old object keep it.
  loadedClips_.erase(std::string(resourcePath));
}

void Resources::Purge() {
  clipCache_.clear();
  loadedClips_.clear();
}

}  // namespace vexa::host
