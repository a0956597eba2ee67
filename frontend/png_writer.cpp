/*
 * Checks the arguments before touching the disk, then encodes to a temporary name and renames it
 * into place. Failures go through one lambda, which fills `error` only when the caller passed one.
 */
#include "frontend/png_writer.h"

#include <stb_image_write.h>

#include <system_error>

namespace vexa::frontend {

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  // The cast makes the product a size_t: in int, 30000 x 30000 x 4 would overflow.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return fail("the picture's size does not match its pixels");
  if (path.empty()) return fail("no file name");
  std::filesystem::path temp = path;
  temp += ".part";
  if (!stbi_write_png(temp.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return fail("cannot write " + path.string());
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail("cannot write " + path.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace vexa::frontend
