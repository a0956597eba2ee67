// The backend's base address and the rule for which addresses the client may talk to at all:
// HTTPS anywhere, plain HTTP only to a loopback host (a local development backend) or, in the
// browser, to the origin the page itself came from over plain HTTP; never credentials in the
// address. Paths of the API are resolved against the base as relative references.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::net {

class BaseUrl {
 public:
  // Parses "scheme://host[:port][/path/]"; a missing trailing "/" is added so that the API paths
  // extend the base path instead of replacing its last segment. Query, fragment and user info are
  // refused. On failure returns nothing and puts the reason in *error.
  // `pageOrigin` ("http://host:port"): the plain-HTTP origin the game was loaded from, if any.
  static std::optional<BaseUrl> Parse(std::string_view text, std::string* error = nullptr,
                                      std::string_view pageOrigin = {});

  // Checks any absolute request URL against the transport rule; empty text means allowed.
  static std::string CheckTarget(std::string_view url, std::string_view pageOrigin = {});

  // localhost, 127.0.0.0/8 or [::1].
  static bool IsLoopbackHost(std::string_view host);
  // Whether an absolute URL names a loopback host (false for anything that does not parse).
  static bool IsLoopbackTarget(std::string_view url);

  // base + relative path (a relative reference without "..", "//" or a scheme).
  std::string Resolve(std::string_view relativePath) const;

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  const std::string& text() const { return text_; }

 private:
  std::string scheme_;
  std::string host_;
  std::string text_;  // normalised, ends in "/"
};

}  // namespace vexa::net
