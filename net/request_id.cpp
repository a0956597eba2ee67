/*
 * Builds a request's signature by appending a decimal second to the game id and hashing the text
 * with a small streaming digest. Bytes gather in a 64-byte block, each full block is folded into
 * four 32-bit state words, and finishing pads the tail, adds the message length in bits and reads
 * the words out low byte first. One digest object serves one message: Finish comes last, because
 * it leaves the padding folded into the state.
 */
#include "net/request_id.h"

#include <array>
#include <cstring>

namespace vexa::net {
namespace {

// RFC 1321, written out here so that the browser build, which has no crypto library, signs its
// requests with the very same code as the desktop.
class Md5 {
 public:
  void Update(std::string_view bytes) {
    for (unsigned char c : bytes) {
      block_[used_++] = c;
      // Folding a block as soon as it fills keeps used_ below 64 between calls, so Finish has room
      // for its 0x80 byte.
      if (used_ == 64) {
        Transform();
        used_ = 0;
      }
    }
    length_ += bytes.size();
  }

  std::array<unsigned char, 16> Finish() {
    const std::uint64_t bits = length_ * 8;
    block_[used_++] = 0x80;
    // The last 8 bytes are reserved for the length. A 55-byte message brings used_ to 56 and fits;
    // a 56-byte one brings it to 57, so this block is zero-filled and folded, and a second one
    // carries the length.
    if (used_ > 56) {
      std::memset(block_ + used_, 0, 64 - used_);
      Transform();
      used_ = 0;
    }
    std::memset(block_ + used_, 0, 56 - used_);
    for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<unsigned char>(bits >> (8 * i));
    Transform();
    std::array<unsigned char, 16> out{};
    for (int i = 0; i < 16; ++i) out[i] = static_cast<unsigned char>(state_[i / 4] >> (8 * (i % 4)));
    return out;
  }

 private:
  static std::uint32_t Rotate(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  void Transform() {
    static constexpr std::uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int kShift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
    std::uint32_t m[16];
    // Words are read low byte first. The top byte is widened to unsigned before its shift, since
    // 0x80 or more shifted by 24 would not fit a signed int.
    for (int i = 0; i < 16; ++i)
      m[i] = block_[i * 4] | (block_[i * 4 + 1] << 8) | (block_[i * 4 + 2] << 16) |
             (static_cast<std::uint32_t>(block_[i * 4 + 3]) << 24);
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f = 0;
      int g = 0;
      const int round = i / 16;
      if (round == 0) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (round == 1) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (round == 2) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const std::uint32_t next = b + Rotate(a + f + kSine[i] + m[g], kShift[round * 4 + i % 4]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    // The rounds worked on copies, so the block's result is added to the previous state, chaining
    // the blocks together.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  unsigned char block_[64] = {};
  std::size_t used_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

std::string RequestId::Md5Hex(std::string_view bytes) {
  Md5 md5;
  md5.Update(bytes);
  const auto digest = md5.Finish();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (unsigned char byte : digest) {
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

std::string RequestId::Make(std::string_view gameId, int64_t nowUnixSeconds, int64_t offsetSeconds) {
  std::string text(gameId);
  // With a now of 1000 and an offset of 400, "vexa" becomes "vexa600": no separator or zero
  // padding goes in.
  text += std::to_string(nowUnixSeconds - offsetSeconds);
  return Md5Hex(text);
}

}  // namespace vexa::net
