// A throw-away HTTP server on a free loopback port for transport tests: routes are registered on
// `server` before Start(), and the listening thread is joined when the fixture goes away.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace vexa::net::testing {

class LocalHttpServer {
 public:
  httplib::Server server;

  ~LocalHttpServer() { Stop(); }

  void Start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so do not hand out a server that could not stop.
    while (!server.is_running()) std::this_thread::yield();
  }
  void Stop() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vexa::net::testing
