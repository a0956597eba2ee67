#include "server/guarded_http_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cstring>
#include <functional>
#include <string_view>

namespace vexa::server {

// The HTTP library's accept loop hands each accepted socket to its task queue; this one passes
// it straight to the event loop, and its shutdown (when the accept loop ends) stops that loop.
class GuardedHttpServer::AcceptQueue : public httplib::TaskQueue {
 public:
  explicit AcceptQueue(GuardedHttpServer& server) : server_(server) {}
  ~AcceptQueue() override { shutdown(); }

  void enqueue(std::function<void()> fn) override { fn(); }

  void shutdown() override {
    std::unique_ptr<ConnectionLoop> loop;
    {
      std::lock_guard lock(server_.loopMutex_);
      loop = std::move(server_.loop_);
    }
    if (loop) loop->Stop();
  }

 private:
  GuardedHttpServer& server_;
};

// One whole request in memory for the library to parse, and its answer collected in memory for
// the event loop to send: a worker never waits on a client.
class GuardedHttpServer::RequestStream : public httplib::Stream {
 public:
  explicit RequestStream(const ConnectionLoop::Request& request) : request_(request) {}

  bool is_readable() const override { return at_ < request_.bytes.size(); }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.bytes.size() - at_);
    std::memcpy(ptr, request_.bytes.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    answer_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = request_.ip;
    port = request_.port;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = request_.localIp;
    port = request_.localPort;
  }
  socket_t socket() const override { return request_.fd; }

  std::string& answer() { return answer_; }

  // The final answer's headers say "Connection: close" (a body may have been left unread).
  bool closeAfter() const {
    std::string_view head = answer_;
    // Interim answers ("100 Continue") come first and end in a blank line of their own.
    while (head.substr(0, 13) == "HTTP/1.1 100 ") {
      const std::size_t end = head.find("\r\n\r\n");
      if (end == std::string_view::npos) break;
      head.remove_prefix(end + 4);
    }
    const std::size_t end = head.find("\r\n\r\n");
    if (end != std::string_view::npos) head = head.substr(0, end + 2);
    return head.find("\r\nConnection: close\r\n") != std::string_view::npos;
  }

 private:
  const ConnectionLoop::Request& request_;
  std::size_t at_ = 0;
  std::string answer_;
};

void GuardedHttpServer::TlsContextFree::operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }

GuardedHttpServer::GuardedHttpServer(ConnectionPolicy policy) : policy_(std::move(policy)) {
  new_task_queue = [this] {
    auto loop = std::make_unique<ConnectionLoop>(policy_, tls_.get(),
                                                 [this](const ConnectionLoop::Request& r) { return Serve(r); });
    std::string error;
    if (loop->Start(error)) {
      std::lock_guard lock(loopMutex_);
      loop_ = std::move(loop);
    } else if (policy_.log) {
      policy_.log(error);
    }
    return std::make_unique<AcceptQueue>(*this).release();
  };
}

GuardedHttpServer::~GuardedHttpServer() {
  std::unique_ptr<ConnectionLoop> loop;
  {
    std::lock_guard lock(loopMutex_);
    loop = std::move(loop_);
  }
  if (loop) loop->Stop();
}

bool GuardedHttpServer::UseTls(const std::filesystem::path& cert, const std::filesystem::path& key,
                               std::string& error) {
  std::unique_ptr<SSL_CTX, TlsContextFree> ctx(SSL_CTX_new(TLS_server_method()));
  if (!ctx) {
    error = "cannot create a TLS context";
    return false;
  }
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  SSL_CTX_set_options(ctx.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  if (SSL_CTX_use_certificate_chain_file(ctx.get(), cert.c_str()) != 1) {
    ERR_clear_error();
    error = "cannot load the TLS certificate " + cert.string();
    return false;
  }
  if (SSL_CTX_use_PrivateKey_file(ctx.get(), key.c_str(), SSL_FILETYPE_PEM) != 1) {
    ERR_clear_error();
    error = "cannot load the TLS key " + key.string();
    return false;
  }
  if (SSL_CTX_check_private_key(ctx.get()) != 1) {
    ERR_clear_error();
    error = "the TLS key " + key.string() + " does not match the certificate " + cert.string();
    return false;
  }
  tls_ = std::move(ctx);
  return true;
}

bool GuardedHttpServer::WidenListenQueue(int backlog) {
  // A second listen() on a listening socket only changes the length of its queue.
  return svr_sock_ != INVALID_SOCKET && ::listen(svr_sock_, backlog) == 0;
}

int GuardedHttpServer::openConnections() const {
  std::lock_guard lock(loopMutex_);
  return loop_ ? loop_->openConnections() : 0;
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  std::lock_guard lock(loopMutex_);
  if (!loop_) {
    ::close(sock);
    return false;
  }
  loop_->Adopt(sock);
  return true;
}

ConnectionLoop::Answer GuardedHttpServer::Serve(const ConnectionLoop::Request& request) {
  RequestStream stream(request);
  bool closed = false;
  const bool ok = process_request(stream, request.last, closed, nullptr);
  const bool close = !ok || closed || request.last || stream.closeAfter();
  return {std::move(stream.answer()), close};
}

}  // namespace vexa::server
