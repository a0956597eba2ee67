// vexa-server: the reference backend on the command line. Flags win over environment variables;
// the request offset and the database have no built-in value and must be given.
#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "server/backend_server.h"
#include "server/storage.h"

namespace {

const char* kUsage =
    "usage: vexa-server --db FILE|sqlite:FILE|postgresql://... --request-offset N\n"
    "                   [--listen HOST:PORT] [--game-id ID] [--trusted-proxy ADDR[,ADDR...]]\n"
    "                   [--base-path /] [--tls-cert CERT --tls-key KEY] [--threads N]\n"
    "                   [--clock-window SECONDS] [--max-body BYTES]\n"
    "                   [--request-time-limit SECONDS] [--connections-per-address N]\n"
    "                   [--web DIR]   (serves the built phone game from DIR under /)\n"
    "environment: VEXA_SERVER_LISTEN, VEXA_SERVER_DB, VEXA_REQUEST_OFFSET, VEXA_GAME_ID,\n"
    "             VEXA_SERVER_BASE_PATH, VEXA_TLS_CERT, VEXA_TLS_KEY, VEXA_TRUSTED_PROXIES\n";

// A variable that is set but empty counts as unset, so it falls back to the default instead of
// blanking it.
std::optional<std::string> Env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// std::stoll stops at the first character it can't use, so "80x" gives 80 with used = 2, and the
// size check turns that down. Empty text and numbers too large for long long make it throw, which
// also ends in false. On failure out keeps its old value.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used, 10);
    if (used != text.size() || v < min || v > max) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// Exit status 2 marks a problem with the command line or settings; a server that fails to start
// ends with 1.
int Usage(const std::string& problem) {
  std::cerr << "vexa-server: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vexa::server::ServerConfig config;
  // Without a flag or variable the server listens on loopback, so other machines can't reach it
  // until an address is given.
  std::string listen = Env("VEXA_SERVER_LISTEN").value_or("127.0.0.1:8765");
  std::optional<std::string> db = Env("VEXA_SERVER_DB");
  std::optional<std::string> offset = Env("VEXA_REQUEST_OFFSET");
  config.gameId = Env("VEXA_GAME_ID").value_or(config.gameId);
  config.basePath = Env("VEXA_SERVER_BASE_PATH").value_or(config.basePath);
  config.tlsCert = Env("VEXA_TLS_CERT").value_or("");
  config.tlsKey = Env("VEXA_TLS_KEY").value_or("");
  std::string proxies = Env("VEXA_TRUSTED_PROXIES").value_or("");

  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Help takes no value, so it has to be tested before the check that a value follows.
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // From here on the next argument is taken as the value whatever it looks like: "--db --listen"
    // makes "--listen" the database.
    if (i + 1 >= argc) return Usage("missing value for " + flag);
    const std::string value = argv[++i];
    long long n = 0;
    if (flag == "--listen") {
      listen = value;
    } else if (flag == "--db") {
      db = value;
    } else if (flag == "--request-offset") {
      offset = value;
    } else if (flag == "--trusted-proxy") {
      proxies = value;
    } else if (flag == "--game-id") {
      config.gameId = value;
    } else if (flag == "--web") {
      config.webRoot = value;
    } else if (flag == "--base-path") {
      config.basePath = value;
    } else if (flag == "--tls-cert") {
      config.tlsCert = value;
    } else if (flag == "--tls-key") {
      config.tlsKey = value;
    } else if (flag == "--threads") {
      if (!ParseInt(value, 1, 256, n)) return Usage("--threads wants 1 to 256");
      config.threads = static_cast<int>(n);
    } else if (flag == "--clock-window") {
      if (!ParseInt(value, 1, 86400, n)) return Usage("--clock-window wants 1 to 86400 seconds");
      config.clockWindowSeconds = n;
    } else if (flag == "--max-body") {
      if (!ParseInt(value, 1024, 1LL << 30, n)) return Usage("--max-body wants 1024 to 2^30 bytes");
      config.maxBodyBytes = static_cast<std::size_t>(n);
    } else if (flag == "--request-time-limit") {
      if (!ParseInt(value, 1, 3600, n)) return Usage("--request-time-limit wants 1 to 3600 seconds");
      config.requestTimeLimit = std::chrono::seconds(n);
    } else if (flag == "--connections-per-address") {
      if (!ParseInt(value, 1, 4096, n)) return Usage("--connections-per-address wants 1 to 4096");
      config.maxConnectionsPerAddress = static_cast<int>(n);
    } else {
      return Usage("unknown flag " + flag);
    }
  }

  if (!db) return Usage("no database: give --db FILE or VEXA_SERVER_DB");
  // An empty engine name means the database text has no form the storage layer knows, so it is
  // refused here, before a server is built.
  if (vexa::server::Storage::EngineOf(*db).empty()) {
    return Usage("--db wants a file, sqlite:FILE or postgresql://...");
  }
  config.db = *db;
  // The proxies whose X-Forwarded-For is believed: addresses, comma-separated.
  for (std::size_t start = 0; start <= proxies.size();) {
    // The minimum turns "no more commas" into the end of the text. For "a, b" the first round
    // takes "a" and moves start to 2; the second takes " b", trims it to "b" and moves start to 5,
    // past the size of 4, which ends the loop.
    const std::size_t comma = std::min(proxies.find(',', start), proxies.size());
    std::string one = proxies.substr(start, comma - start);
    while (!one.empty() && one.front() == ' ') one.erase(0, 1);
    while (!one.empty() && one.back() == ' ') one.pop_back();
    // Skipping empty pieces lets an empty setting or a trailing comma add no proxy.
    if (!one.empty()) config.trustedProxies.push_back(one);
    start = comma + 1;
  }
  long long requestOffset = 0;
  if (!offset) return Usage("no request offset: give --request-offset N or VEXA_REQUEST_OFFSET");
  // Checked after the loop because the text may have come from the flag or from the environment.
  if (!ParseInt(*offset, -(1LL << 40), 1LL << 40, requestOffset)) return Usage("malformed request offset");
  config.requestOffset = requestOffset;

  // HOST:PORT, or [v6]:PORT.
  const std::size_t colon = listen.rfind(':');
  // Searching from the right keeps the colons of an IPv6 address with the host.
  long long port = 0;
  if (colon == std::string::npos || !ParseInt(listen.substr(colon + 1), 0, 65535, port)) {
    return Usage("--listen wants HOST:PORT");
  }
  std::string host = listen.substr(0, colon);
  // The brackets only separate an IPv6 address from the port and are not part of it. "[]" becomes
  // empty and fails the next check.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) return Usage("--listen wants HOST:PORT");
  config.host = host;
  config.port = static_cast<int>(port);

  // Block the stop signals before any worker thread exists, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // By default, writing to a connection the client has closed would end the whole process;
  // ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);

  vexa::server::BackendServer server(config);
  if (!server.Start()) {
    std::cerr << "vexa-server: " << server.error() << "\n";
    return 1;
  }
  // The brackets stripped above go back on, or the port would run into an IPv6 address.
  const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::cout << "listening on " << shownHost << ":" << server.port() << std::endl;
  if (!config.webRoot.empty()) std::cout << "serving the game from " << config.webRoot.string() << " at /" << std::endl;

  int received = 0;
  // The main thread sleeps here until a stop signal arrives. Stop() then runs as ordinary code,
  // free of the limits on what a signal handler may call.
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
