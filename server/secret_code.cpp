/*
 * Makes backup codes, reads typed ones back and hashes them for storage. A typed code goes through
 * Normalize before Digest, so different spellings of one code reach the same hash. The functions
 * keep no state between calls.
 */
#include "server/secret_code.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace vexa::server {

std::string SecretCode::Generate() {
  // Rounds 75 bits up to 10 whole bytes; the last 5 bits stay unused.
  std::array<unsigned char, (kSymbols * 5 + 7) / 8> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a secret code");
  }
  std::string code;
  int bit = 0;
  for (int s = 0; s < kSymbols; ++s) {
    if (s > 0 && s % 5 == 0) {
      code += '-';
    }
    unsigned value = 0;
    for (int k = 0; k < 5; ++k, ++bit) {
      // Takes bits from the top of each byte down, so the second symbol joins the last 3 bits of
      // byte 0 to the first 2 of byte 1. Five bits give 0 to 31, one for each letter of the
      // alphabet.
      value = (value << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    code += kAlphabet[value];
  }
  return code;
}

std::optional<std::string> SecretCode::Normalize(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    if (c == ' ' || c == '-' || c == '\t') {
      continue;
    }
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    // Runs after upper-casing, so a typed "o" or "l" is mapped too.
    if (c == 'O') {
      c = '0';
    } else if (c == 'I' || c == 'L') {
      c = '1';
    }
    // Refuses a foreign character such as U, and also a sixteenth symbol, so overlong input ends
    // early.
    if (kAlphabet.find(c) == std::string_view::npos || out.size() >= static_cast<std::size_t>(kSymbols)) {
      return std::nullopt;
    }
    out += c;
  }
  if (out.size() != static_cast<std::size_t>(kSymbols)) {
    return std::nullopt;
  }
  return out;
}

// Hashes the bytes exactly as given: the dashed text from Generate has a different digest from its
// normalized form.
std::string SecretCode::Digest(std::string_view canonical) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), canonical.data(), canonical.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace vexa::server
