#include "frontend/sprite_cache.h"

#include "frontend/gl_api.h"
#include <stb_image.h>

#include <filesystem>

#include "host/engine.h"

namespace vexa::frontend {

SpriteCache::~SpriteCache() {
  for (auto& [path, e] : entries_)
    if (e.texture) glDeleteTextures(1, &e.texture);
}

const SpriteCache::Entry& SpriteCache::Get(host::Engine& engine, const std::string& resourcePath) {
  static const Entry kNone{};
  if (resourcePath.empty()) return kNone;
  if (auto it = entries_.find(resourcePath); it != entries_.end()) return it->second;
  Entry entry;
  if (host::Resources::IsSafePath(resourcePath)) {
    for (const char* ext : {".png", ".jpg"}) {
      const std::filesystem::path file = engine.resources().root() / (resourcePath + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      int w = 0, h = 0, n = 0;
      // Bottom row first, as GL textures are addressed.
      stbi_set_flip_vertically_on_load(1);
      unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
      stbi_set_flip_vertically_on_load(0);
      if (!pixels) {
        engine.log().Warning("picture " + file.string() + " cannot be read: " + stbi_failure_reason());
        continue;
      }
      glGenTextures(1, &entry.texture);
      glBindTexture(GL_TEXTURE_2D, entry.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      stbi_image_free(pixels);
      entry.width = w;
      entry.height = h;
      break;
    }
  }
  return entries_.emplace(resourcePath, entry).first->second;
}

}  // namespace vexa::frontend
