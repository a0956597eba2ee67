/*
 * Joins the game id and the shifted time into one string and hashes it through OpenSSL, throwing
 * if any digest step fails.
 */
#include "net/request_id.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace vexa::net {

std::string RequestId::Md5Hex(std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    throw std::runtime_error("MD5 digest is not available");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high nibble goes first: the byte 0x3A becomes "3a".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

std::string RequestId::Make(std::string_view gameId, int64_t nowUnixSeconds, int64_t offsetSeconds) {
  std::string text(gameId);
  // No separator goes between the parts: game id "vexa", time 1000 and offset 400 hash the text
  // "vexa600".
  text += std::to_string(nowUnixSeconds - offsetSeconds);
  return Md5Hex(text);
}

}  // namespace vexa::net
