/*
 * Splits absolute http and https URLs into their parts and decides which of them may be contacted.
 * Parse, CheckTarget and IsLoopbackTarget all go through SplitUrl, so they agree on what the host
 * is; the first two then apply TransportRule. Parse also stores the base text with a closing
 * slash, which Resolve relies on when it appends a path. A host is judged by its spelling alone,
 * without a name lookup.
 */
#include "net/base_url.h"

#include <algorithm>
#include <cctype>

namespace vexa::net {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The strings are copies, but rest is a view into the text given to SplitUrl, so that text must
// outlive it.
struct Authority {
  std::string scheme;
  std::string host;
  std::string port;       // empty: the scheme's own
  std::string_view rest;  // path, query and fragment
};

// Splits "scheme://authority rest" and validates scheme, host and port.
std::optional<Authority> SplitUrl(std::string_view text, std::string& error) {
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
    error = "not an absolute URL";
    return std::nullopt;
  }
  Authority out;
  out.scheme = Lower(text.substr(0, schemeEnd));
  if (out.scheme != "https" && out.scheme != "http") {
    error = "unsupported scheme \"" + out.scheme + "\"";
    return std::nullopt;
  }
  std::string_view after = text.substr(schemeEnd + 3);
  const auto authorityEnd = after.find_first_of("/?#");
  std::string_view authority = after.substr(0, authorityEnd);
  out.rest = authorityEnd == std::string_view::npos ? std::string_view{} : after.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) {
    error = "credentials in the URL are not allowed";
    return std::nullopt;
  }
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 literal has colons of its own, so the port is looked for only behind the bracket:
  // "[::1]:8080" gives host "[::1]" and port "8080". The brackets stay in the host, as
  // IsLoopbackHost expects.
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) {
      error = "malformed IPv6 host";
      return std::nullopt;
    }
    host = authority.substr(0, close + 1);
    std::string_view tail = authority.substr(close + 1);
    if (!tail.empty()) {
      if (tail.front() != ':') {
        error = "malformed host";
        return std::nullopt;
      }
      port = tail.substr(1);
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) {
    error = "missing host";
    return std::nullopt;
  }
  for (unsigned char c : host) {
    if (c <= ' ' || c == '\\' || c == '%' || c >= 0x7F) {
      error = "malformed host";
      return std::nullopt;
    }
  }
  // A bare trailing colon leaves port empty and would pass the digit test, so it is caught first.
  // The length is tested before std::stoi, which therefore sees at most five digits: 65535 passes,
  // 65536 does not.
  if (authority.back() == ':' ||
      !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
      port.size() > 5 || (!port.empty() && std::stoi(std::string(port)) > 65535)) {
    error = "malformed port";
    return std::nullopt;
  }
  out.host = Lower(host);
  out.port = std::string(port);
  return out;
}

std::string PortOf(const Authority& a) {
  if (!a.port.empty()) return a.port;
  return a.scheme == "https" ? "443" : "80";
}

// Plain HTTP to the page's own origin (the game loaded from it over plain HTTP) exposes nothing the
// page's own delivery did not.
bool IsPageOrigin(const Authority& a, std::string_view pageOrigin) {
  if (pageOrigin.empty()) return false;
  std::string error;
  const auto page = SplitUrl(pageOrigin, error);
  return page && page->scheme == "http" && a.scheme == "http" && page->host == a.host && PortOf(*page) == PortOf(a);
}

std::string TransportRule(const Authority& a, std::string_view pageOrigin) {
  if (a.scheme == "https" || BaseUrl::IsLoopbackHost(a.host) || IsPageOrigin(a, pageOrigin)) return {};
  return "plain http is only allowed to a loopback host";
}

}  // namespace

bool BaseUrl::IsLoopbackHost(std::string_view rawHost) {
  const std::string host = Lower(rawHost);
  if (host == "localhost" || host == "[::1]") return true;
  // Dotted quad with the first octet 127.
  int parts = 0;
  std::string_view rest = host;
  std::string_view first;
  while (true) {
    const auto dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    if (parts == 0) first = part;
    ++parts;
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  return parts == 4 && first == "127";
}

std::optional<BaseUrl> BaseUrl::Parse(std::string_view text, std::string* error, std::string_view pageOrigin) {
  std::string reason;
  auto fail = [&](std::string why) -> std::optional<BaseUrl> {
    if (error) *error = "base URL refused: " + why;
    return std::nullopt;
  };
  auto parts = SplitUrl(text, reason);
  if (!parts) return fail(reason);
  if (parts->rest.find_first_of("?#") != std::string_view::npos) return fail("a query or fragment is not allowed");
  if (std::string rule = TransportRule(*parts, pageOrigin); !rule.empty()) return fail(rule);
  BaseUrl url;
  url.scheme_ = parts->scheme;
  url.host_ = parts->host;
  url.text_ = std::string(text);
  if (parts->rest.empty() || url.text_.back() != '/') url.text_ += '/';
  return url;
}

// Unlike Parse, this accepts a query or fragment, since it judges complete request URLs.
std::string BaseUrl::CheckTarget(std::string_view url, std::string_view pageOrigin) {
  std::string reason;
  auto parts = SplitUrl(url, reason);
  if (!parts) return "URL refused: " + reason;
  return TransportRule(*parts, pageOrigin);
}

bool BaseUrl::IsLoopbackTarget(std::string_view url) {
  std::string reason;
  auto parts = SplitUrl(url, reason);
  return parts && IsLoopbackHost(parts->host);
}

std::string BaseUrl::Resolve(std::string_view relativePath) const {
  while (!relativePath.empty() && relativePath.front() == '/') relativePath.remove_prefix(1);
  return text_ + std::string(relativePath);
}

}  // namespace vexa::net
