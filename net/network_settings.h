// Where the backend lives and how the client talks to it: base URL, the request-id offset shared
// with the backend, game id, build label and the transport limits. Read from the shipped document
// "network" (data/network.json) or set by the application from its command line; nothing here is
// built into the code, and none of it is ever written to the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.h"

namespace vexa::net {

struct NetworkSettings {
  std::string baseURL;                       // https://…/ (http only for a loopback host)
  std::optional<int64_t> requestIdOffset;    // seconds subtracted before the request id digest
  std::string gameId = "vexa";
  std::string buildVersion;                  // empty: the game's own build label is sent
  HttpClientOptions transport;

  // The backend can be reached only with both a base URL and the offset.
  bool configured() const { return !baseURL.empty() && requestIdOffset.has_value(); }

  // Keys: "baseURL", "requestIdOffset", "gameId", "buildVersion", "connectTimeoutMs",
  // "totalTimeoutMs", "maxBodyBytes", "caBundlePath"; absent keys keep the defaults. Unknown keys are
  // refused so that a misspelt setting is noticed rather than silently ignored.
  static std::optional<NetworkSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

// What the command line may set on top of the documents.
struct NetworkSettingsOverrides {
  std::string baseURL;
  std::optional<int64_t> requestIdOffset;
  std::string buildVersion;
  bool any() const { return !baseURL.empty() || requestIdOffset.has_value() || !buildVersion.empty(); }
};

// The one rule for which settings the game runs with: the data folder's "network.json" when there
// is one, else the shipped document, then the overrides on top. Nothing anywhere answers an empty
// optional (no backend); a document that does not parse is an error naming `localName` or the
// shipped document.
struct NetworkSettingsSources {
  std::optional<std::string> localText;
  std::string localName;  // the local file's path, for messages
  std::optional<std::string> shippedText;
  NetworkSettingsOverrides overrides;
};
bool ResolveNetworkSettings(const NetworkSettingsSources& sources, std::optional<NetworkSettings>& out,
                            std::string* error);

}  // namespace vexa::net
