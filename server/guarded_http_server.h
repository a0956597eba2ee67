// The HTTP(S) server under the backend, hardened against clients that hold connections: a whole
// request (headers and body) must arrive within a time limit, whatever pace its bytes keep; one
// client address may hold only a few workers at once; and idle or dawdling connections give their
// worker back as soon as someone else is waiting for one. Slow clients can delay others by at
// most the short busy limit, never hold every worker.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vexa::server {

struct ConnectionPolicy {
  int threads = 16;  // workers; each serves one connection at a time
  // Headers and body of one request must all have arrived this long after its first byte.
  std::chrono::milliseconds requestTimeLimit{10000};
  // While connections wait for a worker, a request still arriving after this long is cut off and
  // an idle kept-alive connection is closed at once, so the waiting ones get the worker.
  std::chrono::milliseconds busyRequestTimeLimit{1000};
  // An idle kept-alive connection is closed after this long without a new request.
  std::chrono::milliseconds keepAliveIdle{1000};
  // Longest wait for one read or write to make progress.
  std::chrono::milliseconds ioTimeout{10000};
  int maxRequestsPerConnection = 20;
  // Connections one client address may have served at once; more are answered 503 and closed.
  int maxConnectionsPerAddress = 8;
  // Bytes one request may send (request line, headers and body); a client past it is cut off.
  std::size_t maxRequestBytes = (2u << 20) + (64u << 10);
};

class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(ConnectionPolicy policy);
  ~GuardedHttpServer() override;

  // Serves TLS from now on with the PEM certificate chain and key. False, with error set, when
  // they cannot be loaded or do not match.
  bool UseTls(const std::filesystem::path& cert, const std::filesystem::path& key, std::string& error);
  bool tls() const { return tls_ != nullptr; }

  // Connections accepted but not yet taken by a worker.
  int waiting() const { return waiting_.load(); }

  // Lets the bound socket queue this many finished handshakes for the accept loop. The HTTP
  // library listens with room for 5, so a burst of players beyond that has its handshakes dropped
  // and each waits a second or more for the retry. False when the socket is not bound.
  bool WidenListenQueue(int backlog);

 private:
  class Pool;
  class Stream;
  struct TlsContextFree {
    void operator()(SSL_CTX* ctx) const;
  };

  bool process_and_close_socket(socket_t sock) override;
  bool AdmitAddress(const std::string& address);
  void ReleaseAddress(const std::string& address);
  bool Stopping() const;

  ConnectionPolicy policy_;
  std::atomic<int> waiting_{0};
  std::unique_ptr<SSL_CTX, TlsContextFree> tls_;
  std::mutex addressMutex_;
  std::unordered_map<std::string, int> openPerAddress_;
};

}  // namespace vexa::server
