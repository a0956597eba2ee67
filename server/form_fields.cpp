/*
 * Turns one form-encoded text into a map of decoded keys and values, or refuses it whole. Parse
 * cuts at "&" and at a pair's first "=" before it decodes, so an escaped %26 or %3D stays part of
 * its key or value; Escape writes such escapes for the other direction.
 */
#include "server/form_fields.h"

#include <cctype>

namespace vexa::server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two digits must follow: "%4" fails because 0 + 2 >= 2, while "%41" passes and gives 4 * 16
      // + 1 = 65, the letter A.
      if (i + 2 >= in.size()) {
        return false;
      }
      const int hi = HexValue(in[i + 1]);
      const int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) {
        return false;
      }
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace

std::optional<FormFields> FormFields::Parse(std::string_view text, std::string& error) {
  FormFields form;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view pair = text.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) {
      continue;
    }
    const std::size_t eq = pair.find('=');
    std::string key;
    std::string value;
    // Without "=", eq is npos: the whole pair is the key and the value stays empty.
    if (!Decode(pair.substr(0, eq), key) ||
        (eq != std::string_view::npos && !Decode(pair.substr(eq + 1), value))) {
      error = "malformed percent-encoding";
      return std::nullopt;
    }
    if (key.empty()) {
      error = "form field without a name";
      return std::nullopt;
    }
    // Keys are compared after decoding, so "a=1&%61=2" is a repeat too.
    if (!form.fields_.emplace(std::move(key), std::move(value)).second) {
      error = "repeated form field";
      return std::nullopt;
    }
  }
  return form;
}

// Null means the field is absent; a field sent without a value gives an empty string. The pointer
// refers into this object's map.
const std::string* FormFields::Find(const std::string& key) const {
  auto it = fields_.find(key);
  return it == fields_.end() ? nullptr : &it->second;
}

std::string FormFields::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // As unsigned char, bytes from 128 up stay valid for isalnum and c >> 4 stays within 0 to 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace vexa::server
