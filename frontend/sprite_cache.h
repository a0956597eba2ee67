// Pictures for sprite handles: a handle whose resource path has a .png or .jpg file under the data
// folder is loaded once into a texture; a handle without a picture answers no texture, and the
// widget renderer draws a labelled placeholder for it instead. Loading failures are remembered, so
// a missing picture costs one look-up, not one a frame.
#pragma once

#include <map>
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
  };
  SpriteCache() = default;
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  const Entry& Get(host::Engine& engine, const std::string& resourcePath);

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace vexa::frontend
