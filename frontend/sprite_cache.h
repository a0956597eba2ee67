// Pictures for sprite handles: a handle whose resource path has a .png or .jpg file under the data
// folder is loaded once into a texture; a handle without a picture answers no texture, and the
// widget renderer draws a labelled placeholder for it instead (development builds only: a strict
// run refuses any handle without a picture). Loading failures are remembered, so a missing picture
// costs one look-up, not one a frame, and every handle that had none is listed for the strict check.
#pragma once

#include <map>
#include <set>
#include <string>

namespace vexa::host {
class Engine;
}

namespace vexa::frontend {

class SpriteCache {
 public:
  struct Entry {
    unsigned texture = 0;  // 0: no picture
    int width = 0, height = 0;
    // Nine-slice border in texture pixels from the pictures' manifest: the corners keep their
    // shape when the picture is stretched; 0 stretches the whole picture.
    int slice = 0;
  };
  SpriteCache() = default;
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  const Entry& Get(host::Engine& engine, const std::string& resourcePath);
  // Every non-empty handle asked for that has no picture, in name order.
  const std::set<std::string>& missing() const { return missing_; }

 private:
  void LoadManifest(host::Engine& engine);

  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string> missing_;
  std::map<std::string, int, std::less<>> slices_;
  bool manifestRead_ = false;
};

// "no picture for the sprite handles A, B" for the strict check's error.
std::string MissingPicturesMessage(const std::set<std::string>& handles);

}  // namespace vexa::frontend
