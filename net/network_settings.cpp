/*
 * Parses the settings document strictly and merges it with the command-line overrides. FromJson()
 * stops at the first bad entry and returns nothing, so half-read settings never get out.
 * ResolveNetworkSettings() picks one document, never a mix of two, and lays the overrides on top.
 */
#include "net/network_settings.h"

#include <nlohmann/json.hpp>

namespace vexa::net {

std::optional<NetworkSettings> NetworkSettings::FromJson(std::string_view text, std::string* error) {
  using nlohmann::json;
  auto fail = [&](const std::string& why) -> std::optional<NetworkSettings> {
    if (error) *error = "network settings: " + why;
    return std::nullopt;
  };
  // With exceptions off, bad syntax gives a discarded value, which the next line tests.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");

  NetworkSettings s;
  // fail() is called here only for its message; the caller returns the empty optional itself. Zero
  // is refused, and so is 30000.0, which JSON reads as a float.
  auto positive = [&](const json& v, const std::string& key, int64_t& out) {
    if (!v.is_number_integer() || v.get<int64_t>() <= 0) {
      fail("\"" + key + "\" must be a positive integer");
      return false;
    }
    out = v.get<int64_t>();
    return true;
  };
  for (const auto& [key, value] : doc.items()) {
    if (key == "baseURL" || key == "gameId" || key == "buildVersion" || key == "caBundlePath") {
      if (!value.is_string()) return fail("\"" + key + "\" must be a string");
      const auto str = value.get<std::string>();
      if (key == "baseURL") s.baseURL = str;
      else if (key == "gameId") s.gameId = str;
      else if (key == "buildVersion") s.buildVersion = str;
      else s.transport.caBundlePath = str;
    } else if (key == "requestIdOffset") {
      if (!value.is_number_integer()) return fail("\"requestIdOffset\" must be an integer");
      s.requestIdOffset = value.get<int64_t>();
    } else if (key == "connectTimeoutMs" || key == "totalTimeoutMs" || key == "maxBodyBytes") {
      int64_t n = 0;
      if (!positive(value, key, n)) return std::nullopt;
      if (key == "connectTimeoutMs") s.transport.connectTimeout = std::chrono::milliseconds(n);
      else if (key == "totalTimeoutMs") s.transport.totalTimeout = std::chrono::milliseconds(n);
      else s.transport.maxBodyBytes = static_cast<std::size_t>(n);
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  // gameId starts as "vexa", so only an explicit empty string is caught here.
  if (s.gameId.empty()) return fail("\"gameId\" must not be empty");
  return s;
}

bool ResolveNetworkSettings(const NetworkSettingsSources& sources, std::optional<NetworkSettings>& out,
                            std::string* error) {
  out.reset();
  const std::optional<std::string>& text = sources.localText ? sources.localText : sources.shippedText;
  if (text) {
    std::string why;
    out = NetworkSettings::FromJson(*text, &why);
    if (!out) {
      if (error) *error = (sources.localText ? sources.localName : std::string("the shipped network settings")) + ": " + why;
      return false;
    }
  }
  const NetworkSettingsOverrides& o = sources.overrides;
  // Overrides work without any document and then start from the defaults. An empty string keeps
  // the document's value, whereas an offset of 0 does replace it, because the optional tells unset
  // from zero.
  if (o.any()) {
    if (!out) out.emplace();
    if (!o.baseURL.empty()) out->baseURL = o.baseURL;
    if (o.requestIdOffset) out->requestIdOffset = o.requestIdOffset;
    if (!o.buildVersion.empty()) out->buildVersion = o.buildVersion;
  }
  return true;
}

}  // namespace vexa::net
