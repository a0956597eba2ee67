// The game's only link to its backend: users, profile backup and restore, server-side counters and
// leaderboard statistics. Every call starts one request (two when the backend user must be created
// first), pumped once per frame on the main thread, and later calls exactly one of its listeners.
// Listeners that capture a scene object should pass it as `owner`: they are skipped once it is gone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/hook_handle.h"
#include "host/ref.h"
#include "host/singleton.h"
#include "profile/backend_account.h"
#include "profile/backend_requests.h"
#include "profile/backend_responses.h"
#include "net/base_url.h"
#include "net/http_client.h"
#include "net/network_settings.h"
#include "net/url_encoder.h"

namespace vexa {

class NetworkManager : public host::Singleton<NetworkManager>, public BackendRequests {
 public:
  static constexpr std::string_view kTypeName = "VEXA.NetworkManager";
  // Shipped document with the settings (data/network.json).
  static constexpr std::string_view kSettingsResource = "network";
  // The player's own settings in the data folder, which replace the shipped document.
  static constexpr std::string_view kLocalSettingsFile = "network.json";

  static constexpr std::string_view createUserApi = "api/v1/user/";
  static constexpr std::string_view profileApi = "api/v1/user/profile/";
  static constexpr std::string_view counterApi = "api/v1/counter/";
  static constexpr std::string_view statisticsApi = "api/v1/leaderboard/";
  static constexpr std::string_view HeaderKeyGameId = "X-Game-ID";
  static constexpr std::string_view HeaderKeyUserId = "X-User-ID";
  static constexpr std::string_view HeaderKeyRequestId = "X-Request-ID";
  static constexpr std::string_view HeaderKeyRequestTime = "X-Request-DateTime";
  static constexpr std::string_view HeaderKeyBuildVersion = "X-Build-Version";
  static constexpr std::string_view ParamKeySecretCode = "SecretCode";
  static constexpr std::string_view ParamKeyUserId = "UserID";
  static constexpr std::string_view ParamKeyProfile = "Profile";
  static constexpr std::string_view ParamKeyStatistics = "Leaderboards";
  static constexpr std::string_view ParamKeyCounter = "Counter";
  static constexpr std::string_view ParamKeyOffsetCounter = "Offset";
  static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

  // Error texts of the failures the manager itself reports.
  static constexpr std::string_view kCheckConnection = "Check internet connection";
  static constexpr std::string_view kNoConnection = "No internet connection";
  static constexpr std::string_view kUserNotCreated = "user not created";
  static constexpr std::string_view kNotConfigured = BackendRequests::kNoBackend;
  static constexpr std::string_view kCancelled = "request cancelled";
  // A backend that answers 503 with a Retry-After is busy, not broken: the request goes again
  // after the wait it names, this many times at most, when the wait is no longer than this.
  static constexpr int kBusyRetries = 3;
  static constexpr std::chrono::seconds kLongestBusyWait{30};

  using Owner = BackendRequests::Owner;

  NetworkManager();
  ~NetworkManager() override;

  void Awake() override;
  void OnDestroy() override;

  // Replaces the settings (the application's command line wins over the shipped document). A base
  // URL that is not HTTPS, unless its host is a loopback address, is refused and leaves no backend.
  void ApplySettings(net::NetworkSettings settings);
  const net::NetworkSettings& settings() const { return settings_; }
  bool configured() const { return baseUri_.has_value() && settings_.requestIdOffset.has_value(); }
  // The settings the game runs with in `engine`: the data folder's file, else the shipped document,
  // with `overrides` on top (see net::ResolveNetworkSettings). False, with the reason, for a bad file.
  static bool ResolveSettings(host::Engine& engine, const net::NetworkSettingsOverrides& overrides,
                              std::optional<net::NetworkSettings>& out, std::string* error);

  // The profile the client serves: the user flag, the backup text and the build label. Without one
  // handed here the client serves the running game's account; null hands nothing.
  void SetAccount(BackendAccount* account) { account_ = account; }
  BackendAccount* account() const { return account_ ? account_ : BackendAccount::Find(); }

  // The backend has answered at least once (with any status) since the client started.
  bool backendReached() const { return responsesReceived_ > 0; }

  void CreateUser(OnResponseSuccees successListener, OnResponseError errorListener, Owner owner = {});
  void GetProfile(OnResponseSuccees successListener, OnResponseError errorListener, std::string secretCode,
                  Owner owner = {});
  void SaveProfile(OnResponseSuccees successListener, OnResponseError errorListener, Owner owner = {});
  void SetCounter(OnResponseSuccees successListener, OnResponseError errorListener, std::string counterName,
                  int offset, Owner owner = {}) override;
  void GetCounter(OnResponseSuccees successListener, OnResponseError errorListener, std::string counterName,
                  Owner owner = {}) override;
  void SaveStatistics(OnResponseSuccees successListener, OnResponseError errorListener, std::string data,
                      Owner owner = {}) override;
  bool CheckReachability() const;

  // The requests as they go on the wire (exposed so their header order can be checked).
  net::HttpRequest BuildGetRequest(std::string_view path, const net::KeyValueList& query,
                                   const net::KeyValueList& extraHeaders = {}) const;
  net::HttpRequest BuildPostRequest(std::string_view path, const net::KeyValueList& fields,
                                    const net::KeyValueList& extraHeaders = {}) const;

  std::size_t pendingRequests() const { return client_ ? client_->pendingCount() : 0; }

 private:
  struct Listeners {
    OnResponseSuccees success;
    OnResponseError error;
    Owner owner;
    bool ownerGiven = false;
    bool ownerAlive() const { return !ownerGiven || static_cast<bool>(owner); }
  };
  struct Pending {
    ResponseType type;
    Listeners listeners;
    // What to send again when the backend answers busy.
    net::HttpRequest::Method method = net::HttpRequest::Method::Get;
    std::string path;
    net::KeyValueList params;
    int busyRetries = 0;
  };
  struct Retry {
    double due;  // the engine's real time
    Pending request;
  };

  static Listeners MakeListeners(OnResponseSuccees success, OnResponseError error, Owner owner);
  void ActionWithCheckUser(const Listeners& listeners, std::function<void()> action, ResponseType type);
  // A request that needs the backend user: its parameters are taken when it is built, which is after
  // the user creation when one goes first.
  void SendChecked(net::HttpRequest::Method method, std::string_view path, std::function<net::KeyValueList()> params,
                   ResponseType type, Listeners listeners);
  void Send(net::HttpRequest::Method method, std::string_view path, net::KeyValueList params, ResponseType type,
            Listeners listeners, int busyRetries = 0);
  void SendDueRetries();
  void HandleResponse(int requestId, net::HttpResponse response);
  void ReportError(const Listeners& listeners, const std::string& error, long code, ResponseType type) const;
  void ShutDown();
  std::string BuildVersion() const;
  net::KeyValueList SignatureHeaders() const;

  net::NetworkSettings settings_;
  std::optional<net::BaseUrl> baseUri_;
  std::unique_ptr<net::HttpClient> client_;
  std::map<int, Pending> pending_;
  std::vector<Retry> retries_;  // answered busy, waiting to go again
  BackendAccount* account_ = nullptr;
  int responsesReceived_ = 0;
  host::HookHandle pollerHook_;
  bool shutDown_ = false;
};

}  // namespace vexa
