#include "server/backend_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "server/backup_check.h"
#include "server/form_fields.h"
#include "server/guarded_http_server.h"
#include "server/leaderboard_statistics.h"
#include "server/request_guard.h"
#include "server/secret_code.h"
#include "server/storage.h"
#include "server/static_site.h"

namespace vexa::server {

namespace {

constexpr const char* kUserPath = "api/v1/user/";
constexpr const char* kProfilePath = "api/v1/user/profile/";
constexpr const char* kCounterPath = "api/v1/counter/";
constexpr const char* kLeaderboardPath = "api/v1/leaderboard/";

constexpr std::size_t kMaxCounterName = 64;
constexpr std::size_t kMaxSecretCodeTyped = 64;
constexpr std::size_t kMaxStatisticsText = 64u << 10;
constexpr std::size_t kMaxHeaderCount = 64;
constexpr int kKeepAliveMaxRequests = 20;

// A refusal travels as an exception from deep inside a handler to the one place that answers it.
struct Refused {
  int status;
  std::string message;
};

bool IsBasePath(const std::string& p) {
  if (p.empty() || p.front() != '/' || p.back() != '/' || p.find("//") != std::string::npos) {
    return false;
  }
  for (char c : p) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsCounterName(std::string_view s) {
  if (s.empty() || s.size() > kMaxCounterName) return false;
  for (char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool IsBase64(std::string_view s) {
  if (s.empty() || s.size() % 4 != 0) return false;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '=') {
      ++padding;
      continue;
    }
    if (padding > 0) return false;  // padding only at the end
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '/';
    if (!ok) return false;
  }
  return padding <= 2;
}

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "::1" || host == "localhost" || host.rfind("127.", 0) == 0;
}

std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 200)) {
    out += (c >= 0x20 && c <= 0x7e) ? c : '?';
  }
  return out;
}

std::string Lowercase(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

struct BackendServer::Impl {
  explicit Impl(ServerConfig c)
      : config(std::move(c)), guard(config.gameId, config.requestOffset, config.clockWindowSeconds) {}

  ServerConfig config;
  RequestGuard guard;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<GuardedHttpServer> http;
  std::thread thread;
  std::atomic<bool> listenDone{false};
  int port = 0;
  bool tls = false;
  std::string error;
  std::mutex logMutex;
  std::map<std::string, std::set<std::string>> paths;  // path -> methods it answers
  std::optional<StaticSite> site;

  int64_t Now() const {
    if (config.clock) return config.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  void Log(const std::string& line) {
    std::lock_guard lock(logMutex);
    if (config.log) {
      config.log(line);
    } else {
      std::cerr << line << '\n';
    }
  }

  // The storage answers every worker thread; each keeps its own connection inside it.
  Storage& Database() { return *storage; }

  // The client's address: the peer's, unless the peer is a proxy the operator named, which then
  // says in X-Forwarded-For whom it serves. The list is read from the right (each proxy appends
  // the address it heard from), skipping the named proxies; a forged entry further left is never
  // reached. A value that is no address leaves the peer's own.
  std::string ClientAddress(const httplib::Request& req) const {
    auto trusted = [this](const std::string& a) {
      return std::find(config.trustedProxies.begin(), config.trustedProxies.end(), a) != config.trustedProxies.end();
    };
    if (config.trustedProxies.empty() || !trusted(req.remote_addr)) return req.remote_addr;
    std::vector<std::string> hops;
    auto range = req.headers.equal_range("X-Forwarded-For");
    for (auto it = range.first; it != range.second; ++it) {
      std::string_view list = it->second;
      while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view hop = list.substr(0, comma);
        while (!hop.empty() && (hop.front() == ' ' || hop.front() == '\t')) hop.remove_prefix(1);
        while (!hop.empty() && (hop.back() == ' ' || hop.back() == '\t')) hop.remove_suffix(1);
        hops.emplace_back(hop);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      }
    }
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
      if (trusted(*it)) continue;
      unsigned char buffer[sizeof(in6_addr)];
      if (inet_pton(AF_INET, it->c_str(), buffer) == 1 || inet_pton(AF_INET6, it->c_str(), buffer) == 1) return *it;
      break;
    }
    return req.remote_addr;
  }

  std::string Path(const char* endpoint) const { return config.basePath + endpoint; }

  static std::vector<std::string> HeaderValues(const httplib::Request& req, const char* name) {
    std::vector<std::string> values;
    auto range = req.headers.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) values.push_back(it->second);
    return values;
  }

  // The checks every request passes before its endpoint sees it; answers the device id.
  std::string CheckRequest(const httplib::Request& req) {
    const auto refusal = guard.Check([&](const char* name) { return HeaderValues(req, name); }, Now());
    if (refusal) throw Refused{refusal->status, refusal->message};
    return req.get_header_value("X-User-ID");
  }

  static FormFields ReadForm(const httplib::Request& req, const std::string& body) {
    std::string error;
    std::optional<FormFields> form;
    if (req.method == "POST") {
      const std::string type = Lowercase(req.get_header_value("Content-Type"));
      if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
        throw Refused{415, "expected an application/x-www-form-urlencoded body"};
      }
      form = FormFields::Parse(body, error);
    } else {
      const std::size_t q = req.target.find('?');
      form = FormFields::Parse(q == std::string::npos ? std::string_view() : std::string_view(req.target).substr(q + 1),
                               error);
    }
    if (!form) throw Refused{400, error};
    return *form;
  }

  static const std::string& Field(const FormFields& form, const char* name) {
    const std::string* value = form.Find(name);
    if (!value) throw Refused{400, std::string("missing ") + name};
    return *value;
  }

  int64_t KnownUser(Storage& db, const std::string& device) {
    const auto id = db.FindUser(device);
    if (!id) throw Refused{403, "unknown user"};
    return *id;
  }

  static void Json(httplib::Response& res, const nlohmann::ordered_json& body) {
    res.status = 200;
    res.set_content(body.dump(), "application/json");
  }

  void CreateUser(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const std::string device = CheckRequest(req);
    const FormFields form = ReadForm(req, body);
    const std::string& userId = Field(form, "UserID");
    if (!RequestGuard::IsDeviceId(userId)) throw Refused{400, "malformed UserID"};
    if (userId != device) throw Refused{400, "UserID does not match X-User-ID"};
    Database().EnsureUser(userId);
    Json(res, {{"UserID", userId}});
  }

  void SaveProfile(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const std::string device = CheckRequest(req);
    const FormFields form = ReadForm(req, body);
    Storage& db = Database();
    const int64_t user = KnownUser(db, device);
    const std::string& profile = Field(form, "Profile");
    if (!IsBase64(profile)) throw Refused{400, "Profile is not Base64 text"};
    // Paced before the text is decoded, so refused uploads cost their sender a turn too.
    if (const int64_t wait = db.TakeUpload(std::to_string(user), ClientAddress(req)); wait > 0) {
      res.set_header("Retry-After", std::to_string(wait));
      throw Refused{429, "too many backups; retry later"};
    }
    // A code is handed out only for a backup the game can restore.
    if (const auto problem = BackupCheck::Problem(profile)) throw Refused{400, *problem};
    // 75 random bits make a collision all but impossible; the retry only keeps it harmless.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const std::string code = SecretCode::Generate();
      const std::string digest = SecretCode::Digest(*SecretCode::Normalize(code));
      if (db.StoreBackup(user, digest, profile, config.keptBackupsPerUser)) {
        Json(res, {{"SecretCode", code}});
        return;
      }
    }
    throw std::runtime_error("no free secret code");
  }

  void GetProfile(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    CheckRequest(req);
    const FormFields form = ReadForm(req, body);
    const std::string& typed = Field(form, "SecretCode");
    if (typed.size() > kMaxSecretCodeTyped) throw Refused{400, "SecretCode too long"};
    Storage& db = Database();
    const std::string address = ClientAddress(req);
    LookupThrottle::Ticket ticket;
    if (const int64_t wait = db.AdmitLookup(address, ticket); wait > 0) {
      res.set_header("Retry-After", std::to_string(wait));
      throw Refused{429, "too many failed secret code look-ups; retry later"};
    }
    std::optional<std::string> data;
    try {
      if (const auto canonical = SecretCode::Normalize(typed)) {
        data = db.FindBackup(SecretCode::Digest(*canonical));
      }
    } catch (...) {
      // A database fault is no failed guess, but the look-up is over.
      try {
        db.FinishLookup(address, ticket, true);
      } catch (const std::exception& e) {
        Log(std::string("database error: ") + e.what());
      }
      throw;
    }
    db.FinishLookup(address, ticket, data.has_value());
    Json(res, {{"Data", data ? *data : std::string()}});
  }

  static std::string CounterName(const FormFields& form) {
    const std::string& name = Field(form, "Counter");
    if (!IsCounterName(name)) throw Refused{400, "malformed Counter"};
    return name;
  }

  void SetCounter(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const std::string device = CheckRequest(req);
    const FormFields form = ReadForm(req, body);
    Storage& db = Database();
    const int64_t user = KnownUser(db, device);
    const std::string name = CounterName(form);
    const std::string& offsetText = Field(form, "Offset");
    int64_t offset = -1;
    const char* end = offsetText.data() + offsetText.size();
    const int64_t now = Now();
    if (offsetText.empty() || offsetText.size() > 10 || offsetText.front() == '-' || offsetText.front() == '+' ||
        std::from_chars(offsetText.data(), end, offset).ptr != end || offset > 2147483647 || offset > now) {
      throw Refused{400, "malformed Offset"};
    }
    const int64_t startedAt = db.SetCounter(user, name, offset);
    Json(res, {{"Counter", name}, {"SetOn", static_cast<uint64_t>(startedAt)}});
  }

  void GetCounter(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const std::string device = CheckRequest(req);
    const FormFields form = ReadForm(req, body);
    Storage& db = Database();
    const int64_t user = KnownUser(db, device);
    const std::string name = CounterName(form);
    const auto reading = db.ReadCounter(user, name);
    if (!reading) {
      Json(res, {{"Counter", name}, {"Passed", -1}, {"SetOn", 0}});
      return;
    }
    // A clock set back gives no negative time; the game reads Passed as a 32-bit int.
    const int64_t passed = std::clamp<int64_t>(reading->now - reading->started, 0, 2147483647);
    Json(res, {{"Counter", name},
               {"Passed", passed},
               {"SetOn", static_cast<uint64_t>(std::max<int64_t>(0, reading->started))}});
  }

  void SaveStatistics(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const std::string device = CheckRequest(req);
    const FormFields form = ReadForm(req, body);
    Storage& db = Database();
    const int64_t user = KnownUser(db, device);
    const std::string& text = Field(form, "Leaderboards");
    if (text.size() > kMaxStatisticsText) throw Refused{413, "Leaderboards too large"};
    const auto parsed = LeaderboardStatistics::Parse(text, config.statisticCaps);
    if (!parsed.values) throw Refused{400, parsed.error};
    const auto result = db.PostStatistics(user, *parsed.values);
    res.status = 200;
    res.set_content(LeaderboardStatistics::AnswerDocument(result.totals, result.standing), "application/json");
  }

  using Handler = void (Impl::*)(const httplib::Request&, const std::string& body, httplib::Response&);

  void Run(Handler handler, const httplib::Request& req, const std::string& body, httplib::Response& res) {
    try {
      (this->*handler)(req, body, res);
    } catch (const Refused& r) {
      res.status = r.status;
      res.set_content(r.message, "text/plain");
    } catch (const DatabaseError& e) {
      Log(std::string("database error: ") + e.what());
      res.status = e.busy() ? 503 : 500;
      if (e.busy()) res.set_header("Retry-After", "1");
      res.set_content(e.busy() ? "busy, retry later" : "internal error", "text/plain");
    } catch (const std::exception& e) {
      Log(std::string("internal error: ") + e.what());
      res.status = 500;
      res.set_content("internal error", "text/plain");
    }
  }

  // POST bodies are read here rather than by the HTTP library: its own form parsing refuses
  // urlencoded bodies above a few KiB, far below a profile backup. The whole body is read before
  // any check, so a refused request still leaves the connection at the next request.
  httplib::Server::HandlerWithContentReader ReadBodyThen(Handler handler) {
    return [this, handler](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
      std::string body;
      bool tooLarge = false;
      const bool read = reader([&](const char* data, std::size_t length) {
        // The library stops a declared Content-Length above the cap; this also stops chunked
        // and compressed bodies, which declare none.
        if (length > config.maxBodyBytes - body.size()) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
      if (tooLarge || res.status == 413) {
        res.status = 413;
        res.set_content("body too large", "text/plain");
        // Part of the body may still be unread; the connection cannot carry another request.
        res.set_header("Connection", "close");
        return;
      }
      if (!read) {
        res.status = 400;
        res.set_content("unreadable body", "text/plain");
        res.set_header("Connection", "close");
        return;
      }
      Run(handler, req, body, res);
    };
  }

  void Route(const char* endpoint, Handler get, Handler post) {
    const std::string path = Path(endpoint);
    const std::string bare = path.substr(0, path.size() - 1);
    std::set<std::string> methods;
    // The base path holds only letters, digits, "_", "-" and "/", none special in a pattern.
    const std::string pattern = bare + "/?";
    if (get) {
      methods.insert("GET");
      http->Get(pattern, [this, get](const httplib::Request& req, httplib::Response& res) {
        Run(get, req, std::string(), res);
      });
    }
    if (post) {
      methods.insert("POST");
      http->Post(pattern, ReadBodyThen(post));
    }
    paths[path] = methods;
    paths[bare] = methods;
  }

  void Configure() {
    http->set_payload_max_length(config.maxBodyBytes);
    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      std::size_t bytes = 0;
      for (const auto& [name, value] : req.headers) bytes += name.size() + value.size();
      if (bytes > config.maxHeaderBytes || req.headers.size() > kMaxHeaderCount) {
        res.status = 431;
        res.set_content("headers too large", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      }
      // A length that is no number is answered now and the connection closed: the HTTP library
      // would read it as a huge length and wait out its read time-out for a body that never
      // comes, holding a worker. (A real length above the cap is still read and thrown away, so
      // a well-behaved client gets its 413 instead of a broken connection.)
      if (req.has_header("Content-Length")) {
        const std::string declared = req.get_header_value("Content-Length");
        uint64_t length = 0;
        const char* end = declared.data() + declared.size();
        const auto parsed = std::from_chars(declared.data(), end, length);
        if (declared.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
          res.status = 400;
          res.set_header("Connection", "close");
          res.set_content("malformed Content-Length", "text/plain");
          return httplib::Server::HandlerResponse::Handled;
        }
      }
      // Unknown paths are answered before any body is read.
      const auto known = paths.find(req.path);
      if (known == paths.end() && site) {
        StaticReply reply = site->Answer(req.method, req.path, req.get_header_value("Accept-Encoding"),
                                         req.get_header_value("If-None-Match"));
        res.status = reply.status;
        for (auto& [name, value] : reply.headers) res.set_header(name, value);
        if (reply.status != 304) res.set_content(std::move(reply.body), reply.contentType);
        return httplib::Server::HandlerResponse::Handled;
      }
      if (known == paths.end()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      }
      if (known->second.count(req.method) == 0) {
        res.status = 405;
        std::string allow;
        for (const std::string& m : known->second) allow += (allow.empty() ? "" : ", ") + m;
        res.set_header("Allow", allow);
        res.set_content("method not allowed", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });

    Route(kUserPath, nullptr, &Impl::CreateUser);
    Route(kProfilePath, &Impl::GetProfile, &Impl::SaveProfile);
    Route(kCounterPath, &Impl::GetCounter, &Impl::SetCounter);
    Route(kLeaderboardPath, nullptr, &Impl::SaveStatistics);

    http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) {
        const char* text = res.status == 413 ? "body too large"
                           : res.status == 414 ? "URI too long"
                           : res.status == 404 ? "not found"
                                               : "bad request";
        res.set_content(text, "text/plain");
      }
    });
    http->set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
      Log("internal error in a handler");
      res.status = 500;
      res.set_content("internal error", "text/plain");
    });
    // Method, path and status only: the query holds secret codes and the bodies hold profiles.
    http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      Log(req.method + " " + Printable(req.path) + " " + std::to_string(res.status));
    });
  }

  bool Fail(std::string message) {
    error = std::move(message);
    http.reset();
    storage.reset();
    return false;
  }
};

BackendServer::BackendServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::Start() {
  Impl& s = *impl_;
  if (s.http) {
    s.error = "already started";
    return false;
  }
  const ServerConfig& c = s.config;
  if (c.db.empty()) return s.Fail("no database file given");
  if (c.gameId.empty()) return s.Fail("empty game id");
  if (!IsBasePath(c.basePath)) return s.Fail("base path must look like /, /name/ or /a/b/");
  if (c.tlsCert.empty() != c.tlsKey.empty()) return s.Fail("TLS needs both a certificate and a key");
  if (c.port < 0 || c.port > 65535) return s.Fail("port out of range");
  if (!c.webRoot.empty()) {
    s.site.emplace(c.webRoot);
    std::string problem;
    if (!s.site->Check(&problem)) return s.Fail(problem);
  }
  try {
    StorageOptions options;
    options.clock = c.clock;
    options.log = [&s](const std::string& line) { s.Log(line); };
    options.maintenanceInterval = c.maintenanceInterval;
    options.lookups = {c.freeLookupFailures, c.lookupMaxLockSeconds};
    options.backupUploadsPerUser = c.backupUploadsPerUser;
    options.backupUploadsPerAddress = c.backupUploadsPerAddress;
    // The operator learns which database is wrong: "database FILE: file is not a database".
    s.storage = Storage::Open(c.db, std::move(options));
  } catch (const std::exception& e) {
    return s.Fail(e.what());
  }
  ConnectionPolicy policy;
  policy.threads = std::max(1, c.threads);
  policy.requestTimeLimit = c.requestTimeLimit;
  policy.busyRequestTimeLimit = c.busyRequestTimeLimit;
  policy.keepAliveIdle = c.keepAliveIdle;
  policy.maxRequestsPerConnection = kKeepAliveMaxRequests;
  policy.maxConnectionsPerAddress = c.maxConnectionsPerAddress;
  // The request line and header lines, counted whole since the HTTP library caps each line but
  // not their number; the room above maxHeaderBytes lets the handlers give their own 431.
  policy.maxHeaderBytes = 2 * c.maxHeaderBytes + (16u << 10);
  policy.maxBodyBytes = c.maxBodyBytes;
  policy.log = [&s](const std::string& line) { s.Log(line); };
  s.http = std::make_unique<GuardedHttpServer>(policy);
  // Address reuse only: the library's default also sets SO_REUSEPORT, with which a second server
  // on a port in use binds without complaint and the kernel splits requests between the two.
  s.http->set_socket_options([](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (!c.tlsCert.empty()) {
    std::string problem;
    if (!s.http->UseTls(c.tlsCert, c.tlsKey, problem)) return s.Fail(problem);
  }
  s.tls = s.http->tls();
  s.Configure();
  if (c.port == 0) {
    s.port = s.http->bind_to_any_port(c.host);
    if (s.port <= 0) return s.Fail("cannot bind " + c.host);
  } else {
    if (!s.http->bind_to_port(c.host, c.port)) {
      const int why = errno;
      return s.Fail("cannot bind " + c.host + ":" + std::to_string(c.port) +
                    (why != 0 ? std::string(": ") + std::strerror(why) : std::string()));
    }
    s.port = c.port;
  }
  if (!s.http->WidenListenQueue(SOMAXCONN)) return s.Fail("cannot listen on " + c.host + ":" + std::to_string(s.port));
  s.listenDone = false;
  s.thread = std::thread([&s] {
    s.http->listen_after_bind();
    s.listenDone = true;
  });
  // The socket already listens; waiting for the accept loop keeps an early Stop from missing it.
  for (int i = 0; i < 2000 && !s.http->is_running() && !s.listenDone; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!IsLoopback(c.host) && !s.tls) {
    s.Log("warning: serving plain HTTP on a non-loopback address");
  }
  return true;
}

void BackendServer::Stop() {
  Impl& s = *impl_;
  if (!s.http) return;
  while (!s.listenDone && s.thread.joinable()) {
    s.http->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (s.thread.joinable()) s.thread.join();
  s.http.reset();
  s.storage.reset();
}

int BackendServer::port() const { return impl_->port; }
bool BackendServer::tls() const { return impl_->tls; }
const std::string& BackendServer::error() const { return impl_->error; }

std::string BackendServer::baseUrl() const {
  const std::string& host = impl_->config.host;
  const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(impl_->tls ? "https" : "http") + "://" + shown + ":" + std::to_string(impl_->port) +
         impl_->config.basePath;
}

}  // namespace vexa::server
