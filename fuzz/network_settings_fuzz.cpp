// Feeds arbitrary text as the player's network.json: the settings reader must refuse anything it
// cannot use with a message and never crash, and whatever it accepts must give a backend address
// the client's own rules accept or refuse cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "net/base_url.h"
#include "net/network_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto settings = vexa::net::NetworkSettings::FromJson(text, &error);
  if (!settings) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!settings->baseURL.empty()) {
    std::string why;
    const auto url = vexa::net::BaseUrl::Parse(settings->baseURL, &why);
    if (url) {
      (void)url->Resolve("api/v1/user/");
    } else if (why.empty()) {
      std::abort();
    }
  }
  // The same text as the data folder's file, with the command line on top.
  vexa::net::NetworkSettingsSources sources;
  sources.localText = text;
  sources.localName = "network.json";
  sources.overrides.buildVersion = "fuzz";
  std::optional<vexa::net::NetworkSettings> out;
  error.clear();
  if (!vexa::net::ResolveNetworkSettings(sources, out, &error) && error.empty()) std::abort();
  return 0;
}
