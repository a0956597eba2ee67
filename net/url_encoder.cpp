/*
 * Escapes text byte by byte for query strings and form bodies. The two pair-list methods join
 * components that are already encoded, so a separator inside a key or value cannot be mistaken for
 * a real one.
 */
#include "net/url_encoder.h"

namespace vexa::net {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string UrlEncoder::EncodeQueryComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Without the unsigned cast a byte from 0x80 up could be negative and index outside kHex; 0xC3
    // becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

std::string UrlEncoder::EncodeQuery(const KeyValueList& parameters) {
  std::string out;
  for (const auto& [key, value] : parameters) {
    // The "?" itself makes out non-empty, so each later pair gets "&", even after an empty key.
    out += out.empty() ? '?' : '&';
    out += EncodeQueryComponent(key);
    out += '=';
    out += EncodeQueryComponent(value);
  }
  return out;
}

std::string UrlEncoder::EncodeFormComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += ch;
    } else if (c == ' ') {
      // A literal "+" falls to the branch below and becomes "%2B", so it stays distinct from a
      // space.
      out += '+';
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

std::string UrlEncoder::EncodeForm(const KeyValueList& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    out += EncodeFormComponent(key);
    out += '=';
    out += EncodeFormComponent(value);
  }
  return out;
}

}  // namespace vexa::net
