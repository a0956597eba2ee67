// Percent-encoding for the backend's requests: query components and application/x-www-form-urlencoded
// bodies. Every byte outside the unreserved set is escaped, so "+", "/", "=" and "&" inside a value
// (a Base64 profile, a statistics document, a typed secret code) reach the server as that one value.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa::net {

using KeyValueList = std::vector<std::pair<std::string, std::string>>;

class UrlEncoder {
 public:
  // RFC 3986 query component: unreserved characters stay, a space becomes "%20".
  static std::string EncodeQueryComponent(std::string_view text);
  // "?k=v&k2=v2" in insertion order; empty text for no parameters.
  static std::string EncodeQuery(const KeyValueList& parameters);
  // One form value: letters, digits and "*-._" stay, a space becomes "+", all else "%XX".
  static std::string EncodeFormComponent(std::string_view text);
  // "k=v&k2=v2" in insertion order, the body of a form post.
  static std::string EncodeForm(const KeyValueList& fields);
};

}  // namespace vexa::net
