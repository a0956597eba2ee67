/*
 * Loads pictures on demand and keeps one entry per resource path, with or without a texture. Get
 * answers from the map when it can; otherwise it reads the manifest once, tries the picture files
 * and stores the outcome. Since failures are stored too, a file added later is not noticed by the
 * same cache. Loading and destruction need the GL context that owns the textures to be current.
 */
#include "frontend/sprite_cache.h"

#include "frontend/gl_api.h"
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
  if (!manifestRead_) LoadManifest(engine);
  Entry entry;
  if (host::Resources::IsSafePath(resourcePath)) {
    // The .png wins when both exist; the .jpg is also tried when the .png is there but cannot be
    // decoded.
    for (const char* ext : {".png", ".jpg"}) {
      const std::filesystem::path file = engine.resources().root() / (resourcePath + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      int w = 0, h = 0, n = 0;
      // Bottom row first, as GL textures are addressed.
      stbi_set_flip_vertically_on_load(1);
      // The final 4 asks for RGBA whatever the file holds, matching the upload format below.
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
      // A border may take at most half the shorter side, so opposite corners never overlap: a
      // slice of 30 on a 64 x 40 picture becomes 20.
      if (auto slice = slices_.find(resourcePath); slice != slices_.end())
        entry.slice = std::clamp(slice->second, 0, std::min(w, h) / 2);
      break;
    }
  }
  if (!entry.texture) missing_.insert(resourcePath);
  // Map nodes do not move, so the returned reference stays valid as more pictures are added.
  return entries_.emplace(resourcePath, entry).first->second;
}

// The manifest is optional (a development data folder may have none); a damaged one costs the
// nine-slicing, never a picture, and says so once.
void SpriteCache::LoadManifest(host::Engine& engine) {
  // Set before reading, so a missing or damaged manifest is not tried again.
  manifestRead_ = true;
  const std::filesystem::path file = engine.resources().root() / "pictures.json";
  std::ifstream in(file);
  if (!in) return;
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& [path, entry] : doc.at("pictures").items())
      if (entry.contains("slice")) slices_[path] = entry.at("slice").get<int>();
  } catch (const nlohmann::json::exception& e) {
    // An error midway, such as a slice that is not a number, may leave some borders already
    // stored; they are dropped so that all pictures are treated alike.
    slices_.clear();
    engine.log().Warning("pictures manifest " + file.string() + " cannot be read: " + e.what());
  }
}

std::string MissingPicturesMessage(const std::set<std::string>& handles) {
  std::string text = handles.size() == 1 ? "no picture for the sprite handle " : "no picture for the sprite handles ";
  bool first = true;
  for (const std::string& h : handles) {
    if (!first) text += ", ";
    text += h;
    first = false;
  }
  return text;
}

}  // namespace vexa::frontend
