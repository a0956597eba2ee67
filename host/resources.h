// Shipped resources by resource path (no extension, "/"-separated, relative to the data folder):
// text documents, and pictures and audio clips as named handles that the window resolves and
// headless code merely carries. A missing resource reads as absent; a path that could leave the
// data folder ("..", a leading "/" or "\") reads as absent too.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::host {

class AudioClip;

struct SpriteHandle {
  std::string path;  // resource path; empty means absent
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const SpriteHandle&) const = default;
};

struct ClipHandle {
  std::string path;  // resource path; empty means absent
  float length = 0.0f;  // seconds
  int frequency = 44100;
  explicit operator bool() const { return !path.empty(); }
  int samples() const { return static_cast<int>(length * static_cast<float>(frequency)); }
  bool operator==(const ClipHandle&) const = default;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();

  const std::filesystem::path& root() const { return root_; }
  static bool IsSafePath(std::string_view resourcePath);

  // Tries root/path.json, .txt, .csv, then root/path itself.
  std::optional<std::string> Text(std::string_view resourcePath) const;
  // A picture exists when it was registered or a .png/.jpg file is at the path.
  SpriteHandle Sprite(std::string_view resourcePath) const;
  // A clip exists when it was registered or an .ogg or .wav file is at the path (the game's clips
  // are under "Audio/"); the file's header gives the length, sample exact.
  ClipHandle Clip(std::string_view resourcePath) const;
  // The clip itself, one object per path for the life of the resources, so its samples are decoded
  // once however often it plays; null when Clip() is absent.
  std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath) const;

  // Headless content and tests declare media that have no file.
  void RegisterSprite(std::string_view resourcePath);
  void RegisterClip(std::string_view resourcePath, float lengthSeconds, int frequency = 44100);
  // Whether the game reports a clip it names without a file as an error (tests) or a warning.
  void SetMissingClipsAreErrors(bool value) { missingClipsAreErrors_ = value; }
  bool missingClipsAreErrors() const { return missingClipsAreErrors_; }
  // Drops cached file look-ups (the registered media stay).
  void Purge();

 private:
  std::filesystem::path root_;
  bool missingClipsAreErrors_ = false;
  std::map<std::string, bool, std::less<>> registeredSprites_;
  std::map<std::string, ClipHandle, std::less<>> registeredClips_;
  struct FoundClip {
    ClipHandle handle;
    std::filesystem::path file;
  };
  const FoundClip& FindClip(std::string_view resourcePath) const;
  mutable std::map<std::string, FoundClip, std::less<>> clipCache_;
  mutable std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> loadedClips_;
};

}  // namespace vexa::host
