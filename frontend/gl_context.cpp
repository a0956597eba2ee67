/*
 * Reads the current context's framebuffer back as RGBA bytes and flips the rows in place.
 */
#include "frontend/gl_context.h"

#include <algorithm>

#include "frontend/gl_api.h"

namespace vexa::frontend {

std::vector<std::uint8_t> GlContext::ReadPixels() const {
  const PixelSize s = size();
  std::vector<std::uint8_t> rows(static_cast<size_t>(s.width) * s.height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
  // Rows are packed without padding, matching the stride used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL answers the bottom row first; pictures and tests read the top row first.
  const size_t stride = static_cast<size_t>(s.width) * 4;
  std::vector<std::uint8_t> line(stride);
  // Swaps rows in pairs: with a height of 5, rows 0 and 4, then 1 and 3, while row 2 stays.
  for (int y = 0; y < s.height / 2; ++y) {
    std::uint8_t* a = rows.data() + y * stride;
    std::uint8_t* b = rows.data() + (s.height - 1 - y) * stride;
    std::copy(a, a + stride, line.data());
    std::copy(b, b + stride, a);
    std::copy(line.data(), line.data() + stride, b);
  }
  return rows;
}

}  // namespace vexa::frontend
