#include "server/guarded_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

namespace vexa::server {

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into short slices so that a stop, a deadline or a waiting connection is noticed
// soon after it happens.
constexpr std::chrono::milliseconds kSlice{20};
// A client going on with its next request sends it within a few milliseconds of the last answer;
// an idle connection is closed for a waiting one only after this, so the two rarely cross.
constexpr std::chrono::milliseconds kIdleGrace{100};

int PollFor(socket_t fd, short events, Clock::duration wait) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, Clock::duration::zero())).count();
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, static_cast<int>(std::clamp<long long>(ms, 0, kSlice.count())));
}

// The address and port of one end of a socket: the peer's, or the local one.
void SocketAddress(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  ip.clear();
  port = 0;
  auto* raw = reinterpret_cast<sockaddr*>(&addr);
  if ((peer ? ::getpeername(sock, raw, &len) : ::getsockname(sock, raw, &len)) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

}  // namespace

// The workers, with a count of the connections that wait for one: that count is what tells a
// dawdling connection to give its worker up.
class GuardedHttpServer::Pool : public httplib::TaskQueue {
 public:
  Pool(int threads, std::atomic<int>& waiting) : waiting_(waiting) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Pool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(fn));
      waiting_ += 1;
    }
    wake_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) {
      if (t.joinable()) t.join();
    }
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to serve
        job = std::move(jobs_.front());
        jobs_.pop_front();
        waiting_ -= 1;
      }
      job();
    }
  }

  std::atomic<int>& waiting_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

// One connection's bytes, plain or TLS, on a non-blocking socket. Every wait is bounded by the
// request's own deadline, by the busy limit while others wait for a worker, and by the server
// stopping, so the time one request can hold a worker no longer depends on how its client paces
// its bytes.
class GuardedHttpServer::Stream : public httplib::Stream {
 public:
  Stream(socket_t fd, SSL* ssl, const ConnectionPolicy& policy, const GuardedHttpServer& server, std::string ip,
         int port)
      : fd_(fd), ssl_(ssl), policy_(policy), server_(server), ip_(std::move(ip)), port_(port) {}

  // The next request's clock starts now.
  void BeginRequest() {
    started_ = Clock::now();
    deadline_ = started_ + policy_.requestTimeLimit;
    requestBytes_ = 0;
    writing_ = false;
    closeAfter_ = false;
  }

  // The client was too slow or sent too much; the connection must not carry another request.
  bool cutOff() const { return cutOff_; }
  // The answer said "Connection: close" (a body may be left unread).
  bool closeAfter() const { return closeAfter_; }

  bool Handshake() {
    for (;;) {
      const int r = SSL_accept(ssl_);
      if (r == 1) return true;
      const int e = SSL_get_error(ssl_, r);
      const short want = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
      if (want == 0 || !Await(want, true)) {
        ERR_clear_error();
        return false;
      }
    }
  }

  // Waits, on a kept-alive connection, for the first byte of the next request; gives up after the
  // idle time, or at once when another connection waits for a worker.
  bool WaitForNextRequest() {
    if (Buffered()) return true;
    const auto idleSince = Clock::now();
    const auto end = idleSince + policy_.keepAliveIdle;
    for (;;) {
      if (server_.Stopping()) return false;
      const auto now = Clock::now();
      if (now >= end || (server_.waiting() > 0 && now >= idleSince + kIdleGrace)) return false;
      const int r = PollFor(fd_, POLLIN, end - now);
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
  }

  bool is_readable() const override { return Buffered() || PollFor(fd_, POLLIN, Clock::duration::zero()) > 0; }

  bool is_writable() const override {
    if (!writing_) return true;
    return Await(POLLOUT, false);
  }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      const ssize_t n = Fill();
      if (n <= 0) return n;
    }
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  // Writes everything or fails: the HTTP library writes its status line in one call and does not
  // retry the rest of a short write there.
  ssize_t write(const char* ptr, size_t size) override {
    if (!writing_) {
      writing_ = true;
      writeDeadline_ = Clock::now() + policy_.requestTimeLimit;
      const std::string_view head(ptr, size);
      const std::size_t end = head.find("\r\n\r\n");
      const std::string_view headers = end == std::string_view::npos ? head : head.substr(0, end + 2);
      if (headers.find("\r\nConnection: close\r\n") != std::string_view::npos) closeAfter_ = true;
    }
    std::size_t done = 0;
    while (done < size) {
      short want = 0;
      if (ssl_) {
        const int chunk = static_cast<int>(std::min<std::size_t>(size - done, INT_MAX));
        const int n = SSL_write(ssl_, ptr + done, chunk);
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          continue;
        }
        const int e = SSL_get_error(ssl_, n);
        want = e == SSL_ERROR_WANT_WRITE ? POLLOUT : e == SSL_ERROR_WANT_READ ? POLLIN : 0;
      } else {
        const ssize_t n = ::send(fd_, ptr + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        want = (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ? POLLOUT : 0;
      }
      if (want == 0 || !Await(want, false)) {
        if (ssl_) ERR_clear_error();
        return -1;
      }
    }
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = ip_;
    port = port_;
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override { SocketAddress(fd_, false, ip, port); }

  socket_t socket() const override { return fd_; }

 private:
  bool Buffered() const { return begin_ < end_ || (ssl_ && SSL_pending(ssl_) > 0); }

  // Reads what has arrived into the buffer: > 0 bytes, 0 at the end of the stream, -1 on failure.
  ssize_t Fill() {
    begin_ = end_ = 0;
    for (;;) {
      if (requestBytes_ >= policy_.maxRequestBytes) {
        cutOff_ = true;
        return -1;
      }
      const std::size_t room = std::min(buffer_.size(), policy_.maxRequestBytes - requestBytes_);
      short want = 0;
      if (ssl_) {
        const int n = SSL_read(ssl_, buffer_.data(), static_cast<int>(room));
        if (n > 0) {
          end_ = static_cast<std::size_t>(n);
          requestBytes_ += end_;
          return n;
        }
        const int e = SSL_get_error(ssl_, n);
        if (e == SSL_ERROR_ZERO_RETURN) return 0;
        want = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
      } else {
        const ssize_t n = ::recv(fd_, buffer_.data(), room, 0);
        if (n > 0) {
          end_ = static_cast<std::size_t>(n);
          requestBytes_ += end_;
          return n;
        }
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        want = (errno == EAGAIN || errno == EWOULDBLOCK) ? POLLIN : 0;
      }
      if (want == 0 || !Await(want, true)) {
        if (ssl_) ERR_clear_error();
        return -1;
      }
    }
  }

  // Waits for the socket; false when the wait must end without it. `reading` waits belong to the
  // request's arrival and obey its deadline and the busy limit; the others obey the answer's.
  bool Await(short events, bool reading) const {
    const auto ioEnd = Clock::now() + policy_.ioTimeout;
    for (;;) {
      if (server_.Stopping()) return false;
      const auto now = Clock::now();
      const auto limit = reading ? deadline_ : writeDeadline_;
      if (now >= limit) {
        cutOff_ = true;
        return false;
      }
      if (reading && server_.waiting() > 0 && now >= started_ + policy_.busyRequestTimeLimit) {
        cutOff_ = true;
        return false;
      }
      if (now >= ioEnd) {
        cutOff_ = true;
        return false;
      }
      const int r = PollFor(fd_, events, std::min(limit, ioEnd) - now);
      if (r > 0) return true;  // ready, or an error the next call reports
      if (r < 0 && errno != EINTR) return false;
    }
  }

  socket_t fd_;
  SSL* ssl_;
  const ConnectionPolicy& policy_;
  const GuardedHttpServer& server_;
  std::string ip_;
  int port_;
  std::array<char, 16384> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t requestBytes_ = 0;
  Clock::time_point started_{};
  Clock::time_point deadline_{};
  Clock::time_point writeDeadline_{};
  bool writing_ = false;
  bool closeAfter_ = false;
  mutable bool cutOff_ = false;
};

void GuardedHttpServer::TlsContextFree::operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }

GuardedHttpServer::GuardedHttpServer(ConnectionPolicy policy) : policy_(policy) {
  const int threads = std::max(1, policy_.threads);
  new_task_queue = [this, threads] { return std::make_unique<Pool>(threads, waiting_).release(); };
}

GuardedHttpServer::~GuardedHttpServer() = default;

bool GuardedHttpServer::UseTls(const std::filesystem::path& cert, const std::filesystem::path& key,
                               std::string& error) {
  std::unique_ptr<SSL_CTX, TlsContextFree> ctx(SSL_CTX_new(TLS_server_method()));
  if (!ctx) {
    error = "cannot create a TLS context";
    return false;
  }
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  SSL_CTX_set_options(ctx.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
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

bool GuardedHttpServer::Stopping() const { return svr_sock_ == INVALID_SOCKET; }

bool GuardedHttpServer::WidenListenQueue(int backlog) {
  // A second listen() on a listening socket only changes the length of its queue.
  return svr_sock_ != INVALID_SOCKET && ::listen(svr_sock_, backlog) == 0;
}

bool GuardedHttpServer::AdmitAddress(const std::string& address) {
  std::lock_guard lock(addressMutex_);
  int& open = openPerAddress_[address];
  if (open >= std::max(1, policy_.maxConnectionsPerAddress)) {
    if (open == 0) openPerAddress_.erase(address);
    return false;
  }
  open += 1;
  return true;
}

void GuardedHttpServer::ReleaseAddress(const std::string& address) {
  std::lock_guard lock(addressMutex_);
  auto it = openPerAddress_.find(address);
  if (it != openPerAddress_.end() && --it->second <= 0) openPerAddress_.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  std::string ip;
  int port = 0;
  SocketAddress(sock, true, ip, port);
  auto close = [sock] {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
  };
  if (!AdmitAddress(ip)) {
    if (!tls_) {
      static constexpr std::string_view kBusy =
          "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Type: text/plain\r\n"
          "Content-Length: 29\r\nConnection: close\r\n\r\ntoo many connections, retry";
      [[maybe_unused]] const ssize_t sent = ::send(sock, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close();
    return false;
  }
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL, 0) | O_NONBLOCK);
  const int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, &SSL_free);
  if (tls_) {
    ssl.reset(SSL_new(tls_.get()));
    if (!ssl || SSL_set_fd(ssl.get(), sock) != 1) {
      ReleaseAddress(ip);
      close();
      return false;
    }
    SSL_set_mode(ssl.get(), SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  }

  bool ret = false;
  {
    Stream stream(sock, ssl.get(), policy_, *this, ip, port);
    stream.BeginRequest();
    if (!ssl || stream.Handshake()) {
      const int most = std::max(1, policy_.maxRequestsPerConnection);
      for (int left = most; left > 0; --left) {
        if (left != most) {
          if (!stream.WaitForNextRequest()) break;
          stream.BeginRequest();
        }
        // With connections waiting for a worker this answer says "Connection: close", so the
        // client reconnects cleanly instead of meeting a connection closed under its next request.
        bool closed = false;
        ret = process_request(stream, left == 1 || waiting() > 0, closed, nullptr);
        if (!ret || closed || stream.cutOff() || stream.closeAfter()) break;
      }
    }
    if (ssl && !stream.cutOff()) SSL_shutdown(ssl.get());  // one try; the peer need not answer
    ERR_clear_error();
  }
  ssl.reset();
  ReleaseAddress(ip);
  close();
  return ret;
}

}  // namespace vexa::server
