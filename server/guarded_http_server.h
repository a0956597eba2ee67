// The HTTP(S) server under the backend: the HTTP library parses and routes, while its connections
// live in an event loop that hands the library's workers only whole requests (see ConnectionLoop).
// Slow, idle or numerous clients therefore cost descriptors, never workers, and a player's request
// is served as soon as it has arrived.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "server/connection_loop.h"

namespace vexa::server {

class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(ConnectionPolicy policy);
  ~GuardedHttpServer() override;

  // Serves TLS from now on with the PEM certificate chain and key. False, with error set, when
  // they cannot be loaded or do not match.
  bool UseTls(const std::filesystem::path& cert, const std::filesystem::path& key, std::string& error);
  bool tls() const { return tls_ != nullptr; }

  // Lets the bound socket queue this many finished handshakes for the accept loop. The HTTP
  // library listens with room for 5, so a burst of players beyond that has its handshakes dropped
  // and each waits a second or more for the retry. False when the socket is not bound.
  bool WidenListenQueue(int backlog);

  // Connections held right now (0 when not serving).
  int openConnections() const;

 private:
  class AcceptQueue;
  class RequestStream;
  struct TlsContextFree {
    void operator()(SSL_CTX* ctx) const;
  };

  bool process_and_close_socket(socket_t sock) override;
  ConnectionLoop::Answer Serve(const ConnectionLoop::Request& request);

  ConnectionPolicy policy_;
  std::unique_ptr<SSL_CTX, TlsContextFree> tls_;
  mutable std::mutex loopMutex_;
  std::unique_ptr<ConnectionLoop> loop_;  // while the accept loop runs
};

}  // namespace vexa::server
