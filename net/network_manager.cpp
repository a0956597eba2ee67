/*
 * Turns game calls into signed HTTP requests and routes each answer back to the caller's
 * listeners. Send() builds a request, starts it on the client and files what a resend would need
 * in pending_ under the client's id. The frame hook sends due retries and polls the client, which
 * brings answers to HandleResponse(); that parses them, reports an error, or parks a busy request
 * in retries_. Calls that need a backend user pass through SendChecked(), which may put a user
 * creation in front. ShutDown() ends whatever is still waiting in either container with a
 * cancelled error.
 */
#include "net/network_manager.h"

#include <variant>

#include "host/application.h"
#include "host/engine.h"
#include "host/files.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/resources.h"
#include "host/service_registry.h"
#include "host/utc_clock.h"
#include "net/request_id.h"
#include "net/response_parser.h"

namespace vexa {
namespace {

// The backend's own message after an error status, cut short and stripped of control characters
// so that a hostile body cannot flood a popup or forge log lines.
std::string ShortMessage(std::string_view body) {
  std::string out;
  for (char c : body.substr(0, 200)) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
    // below 0x20 and be blanked. Each control byte becomes one space, so "bad\r\nid" comes out as
    // "bad", two spaces, "id".
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
  }
  return out;
}

std::string ToString(std::string_view s) { return std::string(s); }

}  // namespace

NetworkManager::NetworkManager() : client_(std::make_unique<net::HttpClient>()) {}

NetworkManager::~NetworkManager() { ShutDown(); }

void NetworkManager::Awake() {
  host::GameObject::DontDestroyOnLoad(gameObject());
  auto& engine = host::Engine::Current();
  host::FrameHookOptions pump;
  pump.owner = this;
  pump.name = "HTTP pump";
  pollerHook_ = engine.Hook(host::FrameStage::Inbox, [this] {
    // Retries go first so that the poll right after already advances them. A busy answer arriving
    // in that poll is looked at in a later frame at the earliest.
    SendDueRetries();
    if (client_) client_->Poll();
  }, pump);
  // The profile's counters and statistics queue reach the backend through the engine's services.
  engine.services().RegisterUnowned<BackendRequests>(*this);

  // The application may already have handed its settings; the documents only fill in.
  if (baseUri_ || settings_.configured()) return;
  std::optional<net::NetworkSettings> settings;
  std::string error;
  if (!ResolveSettings(engine, {}, settings, &error)) {
    host::LogError(error);
    return;
  }
  // Resolving succeeded but found no settings, which is a warning and not an error: the game runs
  // on and requests end with kNotConfigured.
  if (!settings) {
    host::LogWarning("Backend is not configured: no network settings");
    return;
  }
  ApplySettings(std::move(*settings));
}

bool NetworkManager::ResolveSettings(host::Engine& engine, const net::NetworkSettingsOverrides& overrides,
                                     std::optional<net::NetworkSettings>& out, std::string* error) {
  net::NetworkSettingsSources sources;
  const auto local = engine.application().persistentDataPath() / kLocalSettingsFile;
  sources.localText = host::ReadFile(local);
  sources.localName = local.string();
  // The shipped document is looked up only when the data folder gave no text, so the resolver is
  // not handed both by this function.
  if (!sources.localText) sources.shippedText = engine.resources().Text(kSettingsResource);
  sources.overrides = overrides;
  return net::ResolveNetworkSettings(sources, out, error);
}

void NetworkManager::OnDestroy() { ShutDown(); }

void NetworkManager::ShutDown() {
  // Both OnDestroy() and the destructor come here; the second call must not report or unregister
  // again.
  if (shutDown_) return;
  // Set before any listener runs: a request that a listener starts from the loops below is then
  // refused in Send() instead of being queued on a client that is closing.
  shutDown_ = true;
  pollerHook_.Cancel();
  // The engine may already be gone when the destructor runs, and another object may have taken
  // over the service, so only this object's own registration is removed.
  if (auto* engine = host::Engine::TryCurrent()) {
    if (engine->services().Find<BackendRequests>() == this) engine->services().Remove<BackendRequests>();
  }
  // The client drops its completions silently, which is why the entries in pending_ have to be
  // reported here. Both containers are emptied before their listeners are called, so the loops
  // walk local copies.
  if (client_) client_->CancelAll();
  // Every request still ends in its error listener, unless the object that listens is gone.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, p] : pending) ReportError(p.listeners, ToString(kCancelled), 0, p.type);
  auto retries = std::move(retries_);
  retries_.clear();
  for (auto& r : retries) ReportError(r.request.listeners, ToString(kCancelled), 0, r.request.type);
}

void NetworkManager::ApplySettings(net::NetworkSettings settings) {
  settings_ = std::move(settings);
  // Cleared first, so an empty or refused base URL leaves configured() false and does not keep the
  // previous backend.
  baseUri_.reset();
  if (client_) client_->SetOptions(settings_.transport);
  if (settings_.baseURL.empty()) return;
  std::string error;
  // The page's origin is passed in because HttpClient::Start() checks targets against the same
  // origin; a base accepted here on other terms would have its requests refused there.
  baseUri_ = net::BaseUrl::Parse(settings_.baseURL, &error, client_ ? client_->pageOrigin() : std::string());
  if (!baseUri_) host::LogError(error);
}

NetworkManager::Listeners NetworkManager::MakeListeners(OnResponseSuccees success, OnResponseError error,
                                                        Owner owner) {
  Listeners l;
  l.success = std::move(success);
  l.error = std::move(error);
  // Read before the owner is moved away on the next line. The flag separates "no owner was
  // passed", where listeners are called regardless, from "the owner has since gone", where they
  // are skipped.
  l.ownerGiven = owner.unsafePointer() != nullptr;
  l.owner = std::move(owner);
  return l;
}

void NetworkManager::ReportError(const Listeners& listeners, const std::string& error, long code,
                                 ResponseType type) const {
  if (listeners.error && listeners.ownerAlive()) listeners.error(error, code, type);
}

bool NetworkManager::CheckReachability() const {
  // No engine counts as unreachable, so Send() returns before the builders ask for
  // Engine::Current().
  auto* engine = host::Engine::TryCurrent();
  return engine && engine->application().internetReachability() != host::Reachability::NotReachable;
}

std::string NetworkManager::BuildVersion() const {
  // An explicit setting wins, then the account's label, then the default, so the header is filled
  // in even without an account.
  if (!settings_.buildVersion.empty()) return settings_.buildVersion;
  if (const BackendAccount* a = account()) return a->BuildLabel();
  return std::string(BackendAccount::kDefaultBuildLabel);
}

net::KeyValueList NetworkManager::SignatureHeaders() const {
  auto& clock = host::Engine::Current().clock();
  const int64_t idTime = clock.NowUnixSeconds();
  const int64_t headerTime = clock.NowUnixSeconds();
  // The fallback offset of 0 serves direct calls to the builders; Send() gets here only when
  // configured() holds, which requires an offset.
  return {{ToString(HeaderKeyRequestId), net::RequestId::Make(settings_.gameId, idTime, settings_.requestIdOffset.value_or(0))},
          {ToString(HeaderKeyRequestTime), std::to_string(headerTime)}};
}

net::HttpRequest NetworkManager::BuildGetRequest(std::string_view path, const net::KeyValueList& query,
                                                 const net::KeyValueList& extraHeaders) const {
  net::HttpRequest r;
  r.method = net::HttpRequest::Method::Get;
  // Without a base URL the bare path is used, which lets the builders be called on an unconfigured
  // manager; Send() has ruled that case out.
  r.url = (baseUri_ ? baseUri_->Resolve(path) : std::string(path)) + net::UrlEncoder::EncodeQuery(query);
  r.headers = SignatureHeaders();
  auto& engine = host::Engine::Current();
  r.headers.emplace_back(ToString(HeaderKeyGameId), settings_.gameId);
  r.headers.emplace_back(ToString(HeaderKeyUserId), engine.application().deviceUniqueIdentifier());
  r.headers.emplace_back(ToString(HeaderKeyBuildVersion), BuildVersion());
  // Extra headers come last in a GET, whereas a POST puts them between the signature and the game
  // id. Headers are sent in list order, so moving this line changes the request on the wire.
  r.headers.insert(r.headers.end(), extraHeaders.begin(), extraHeaders.end());
  return r;
}

net::HttpRequest NetworkManager::BuildPostRequest(std::string_view path, const net::KeyValueList& fields,
                                                  const net::KeyValueList& extraHeaders) const {
  net::HttpRequest r;
  r.method = net::HttpRequest::Method::Post;
  r.url = baseUri_ ? baseUri_->Resolve(path) : std::string(path);
  r.body = net::UrlEncoder::EncodeForm(fields);
  r.contentType = ToString(kFormContentType);
  r.headers = SignatureHeaders();
  // Placed before the game, user and build headers, unlike in a GET.
  r.headers.insert(r.headers.end(), extraHeaders.begin(), extraHeaders.end());
  auto& engine = host::Engine::Current();
  r.headers.emplace_back(ToString(HeaderKeyGameId), settings_.gameId);
  r.headers.emplace_back(ToString(HeaderKeyUserId), engine.application().deviceUniqueIdentifier());
  r.headers.emplace_back(ToString(HeaderKeyBuildVersion), BuildVersion());
  return r;
}

void NetworkManager::Send(net::HttpRequest::Method method, std::string_view path, net::KeyValueList params,
                          ResponseType type, Listeners listeners, int busyRetries) {
  if (!CheckReachability()) {
    ReportError(listeners, ToString(kCheckConnection), 0, type);
    ReportError(listeners, ToString(kNoConnection), 0, type);
    return;
  }
  // Reached only when online, so being offline is reported ahead of these two, and a manager that
  // is shut down says cancelled even if it was never configured.
  if (shutDown_ || !client_ || !configured()) {
    ReportError(listeners, ToString(shutDown_ ? kCancelled : kNotConfigured), 0, type);
    return;
  }
  // Built now, also when sent again: the signature carries the time of sending.
  net::HttpRequest request = method == net::HttpRequest::Method::Get ? BuildGetRequest(path, params)
                                                                      : BuildPostRequest(path, params);
  // The id is known only after Start, and the completion never runs inside Start.
  auto id = std::make_shared<int>(0);
  *id = client_->Start(std::move(request), [this, id](net::HttpResponse response) {
    HandleResponse(*id, std::move(response));
  });
  // Filed even when Start() refused the request, since that error arrives through the next Poll().
  // The path is copied because a resend passes a view into a Pending that is about to be
  // destroyed; the parameters can be moved because the builders only read them.
  pending_.emplace(*id, Pending{type, std::move(listeners), method, std::string(path), std::move(params), busyRetries});
}

void NetworkManager::SendDueRetries() {
  if (retries_.empty()) return;
  const double now = host::Engine::Current().time().unscaledTime();
  // Taken out first: sending may report at once (offline) and a listener may start new requests.
  std::vector<Pending> due;
  for (auto it = retries_.begin(); it != retries_.end();) {
    // A request answered at 100.0 with a wait of 5 s is due at 105.0 and goes in the first frame
    // whose time has reached that.
    if (it->due <= now) {
      due.push_back(std::move(it->request));
      it = retries_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    // Going through Send() repeats the connection and shutdown checks and signs the request
    // afresh. The retry count travels along, so the limit covers all sendings of one request.
    Send(p.method, p.path, std::move(p.params), p.type, std::move(p.listeners), p.busyRetries);
  }
}

void NetworkManager::HandleResponse(int requestId, net::HttpResponse response) {
  auto it = pending_.find(requestId);
  // Completions that the client has already taken out still run after a listener in the same batch
  // shuts the manager down; ShutDown() has reported those requests, so they are ignored here.
  if (it == pending_.end()) return;
  const Pending p = std::move(it->second);
  // Erased before any listener is called, since a listener may start requests and so change the
  // map.
  pending_.erase(it);
  // Counts every status, a 503 included: any answer shows that the backend was reached.
  if (response.received) ++responsesReceived_;

  // A wait of 30 s is still accepted, while 31 s or a 503 without Retry-After falls through to the
  // error path. The count starts at 0 and rises with each resend, so the fourth 503 in a row is
  // reported as a failure.
  if (response.busy() && response.retryAfter && *response.retryAfter <= kLongestBusyWait &&
      p.busyRetries < kBusyRetries && !shutDown_) {
    // Not a failure: the backend says when to come back. A wait of no time still lets a frame pass.
    const auto wait = std::max<std::chrono::seconds>(*response.retryAfter, std::chrono::seconds(1));
    host::LogInfo("Backend busy; " + ToString(ResponseTypeName(p.type)) + " goes again in " +
                  std::to_string(wait.count()) + " s");
    Pending again = p;
    again.busyRetries += 1;
    // While it waits the request is in neither pending_ nor the client, so pendingRequests() does
    // not count it.
    retries_.push_back(Retry{host::Engine::Current().time().unscaledTime() + static_cast<double>(wait.count()),
                             std::move(again)});
    return;
  }
  if (!response.ok()) {
    // The log gets the transport's text only: the body could echo what was sent.
    host::LogWarning("Backend request for " + ToString(ResponseTypeName(p.type)) + " failed: " + response.error);
    std::string error = response.error;
    // The listener gets more than the log does, for instance "HTTP error 404: no such user" with
    // code 404. A transport failure has no body to add.
    if (response.received && !response.body.empty()) error += ": " + ShortMessage(response.body);
    ReportError(p.listeners, error, response.status, p.type);
    return;
  }
  // A 2xx answer can still fail here, so an error listener may be given a code such as 200 along
  // with the parser's message.
  auto parsed = net::ResponseParser::Parse(p.type, response.body);
  if (auto* failure = std::get_if<net::ResponseParser::Failure>(&parsed)) {
    host::LogWarning("Backend answer refused: " + failure->message);
    ReportError(p.listeners, failure->message, response.status, p.type);
    return;
  }
  if (p.listeners.success && p.listeners.ownerAlive()) p.listeners.success(std::get<BackendResponse>(parsed));
}

// Runs the action at once when the account says its backend user exists, and otherwise from the
// success listener of a user creation sent first. Without an account there is nowhere to remember
// the user, so every such call creates one first.
void NetworkManager::ActionWithCheckUser(const Listeners& listeners, std::function<void()> action,
                                         ResponseType type) {
  if (const BackendAccount* a = account(); a && a->BackendUserCreated()) {
    action();
    return;
  }
  // A user created on the way is remembered, so that later requests go straight to their work.
  Listeners inner = listeners;
  // The copy keeps the caller's owner, so if that object goes while the user is being created, the
  // chain ends here and the action is not run.
  inner.success = [this, action = std::move(action)](const BackendResponse&) {
    if (BackendAccount* a = account()) a->MarkBackendUserCreated();
    action();
  };
  // Whatever made the creation fail, the caller sees kUserNotCreated with the type of its own
  // request, not CreateUser.
  inner.error = [this, listeners, type](const std::string&, long, ResponseType) {
    ReportError(listeners, ToString(kUserNotCreated), 0, type);
  };
  Send(net::HttpRequest::Method::Post, createUserApi,
       {{ToString(ParamKeyUserId), host::Engine::Current().application().deviceUniqueIdentifier()}},
       ResponseType::CreateUser, std::move(inner));
}

// The path is captured as a view and may be read frames later, after a user creation, so it must
// point to storage that lasts, as the Api constants do.
void NetworkManager::SendChecked(net::HttpRequest::Method method, std::string_view path,
                                 std::function<net::KeyValueList()> params, ResponseType type, Listeners listeners) {
  ActionWithCheckUser(
      listeners,
      [this, method, path, params = std::move(params), type, listeners] { Send(method, path, params(), type, listeners); },
      type);
}

// Sends the creation unconditionally and, unlike ActionWithCheckUser(), does not mark the account
// when it succeeds.
void NetworkManager::CreateUser(OnResponseSuccees successListener, OnResponseError errorListener, Owner owner) {
  Send(net::HttpRequest::Method::Post, createUserApi,
       {{ToString(ParamKeyUserId), host::Engine::Current().application().deviceUniqueIdentifier()}},
       ResponseType::CreateUser, MakeListeners(std::move(successListener), std::move(errorListener), std::move(owner)));
}

// Skips the user check, so a profile can be fetched by its code before this account has a backend
// user.
void NetworkManager::GetProfile(OnResponseSuccees successListener, OnResponseError errorListener,
                                std::string secretCode, Owner owner) {
  Send(net::HttpRequest::Method::Get, profileApi, {{ToString(ParamKeySecretCode), std::move(secretCode)}},
       ResponseType::GetProfile, MakeListeners(std::move(successListener), std::move(errorListener), std::move(owner)));
}

void NetworkManager::SaveProfile(OnResponseSuccees successListener, OnResponseError errorListener, Owner owner) {
  // The backup text is taken when the request is built, not when SaveProfile was called.
  SendChecked(
      net::HttpRequest::Method::Post, profileApi,
      [this] {
        // Without an account the field is sent empty. A busy resend repeats the text taken here
        // and does not ask for a newer backup.
        const BackendAccount* a = account();
        return net::KeyValueList{{ToString(ParamKeyProfile), a ? a->BackupText() : std::string()}};
      },
      ResponseType::SaveProfile, MakeListeners(std::move(successListener), std::move(errorListener), std::move(owner)));
}

void NetworkManager::SetCounter(OnResponseSuccees successListener, OnResponseError errorListener,
                                std::string counterName, int offset, Owner owner) {
  SendChecked(
      net::HttpRequest::Method::Post, counterApi,
      [counterName = std::move(counterName), offset] {
        // The offset travels as decimal text, sign included: -2 is sent as "-2".
        return net::KeyValueList{{ToString(ParamKeyCounter), counterName},
                                 {ToString(ParamKeyOffsetCounter), std::to_string(offset)}};
      },
      ResponseType::SetCounter, MakeListeners(std::move(successListener), std::move(errorListener), std::move(owner)));
}

// Shares its path with SetCounter(); the GET method and the absent offset tell the two apart.
void NetworkManager::GetCounter(OnResponseSuccees successListener, OnResponseError errorListener,
                                std::string counterName, Owner owner) {
  SendChecked(
      net::HttpRequest::Method::Get, counterApi,
      [counterName = std::move(counterName)] { return net::KeyValueList{{ToString(ParamKeyCounter), counterName}}; },
      ResponseType::GetCounter, MakeListeners(std::move(successListener), std::move(errorListener), std::move(owner)));
}

// The data is fixed at the time of the call, unlike the backup text in SaveProfile(), and is held
// by the lambda through any user creation.
void NetworkManager::SaveStatistics(OnResponseSuccees successListener, OnResponseError errorListener,
                                    std::string data, Owner owner) {
  SendChecked(
      net::HttpRequest::Method::Post, statisticsApi,
      [data = std::move(data)] { return net::KeyValueList{{ToString(ParamKeyStatistics), data}}; },
      ResponseType::SetStatistics, MakeListeners(std::move(successListener), std::move(errorListener), std::move(owner)));
}

}  // namespace vexa
