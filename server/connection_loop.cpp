#include "server/connection_loop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "server/request_framing.h"

namespace vexa::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kWakeId = 0;
// Deadlines are checked this often; every wait in the loop is at most this long.
constexpr std::chrono::milliseconds kTick{20};
// A client going on with its next request sends it within a few milliseconds of the last answer;
// a crowded server closes an idle connection only after this, so the two rarely cross.
constexpr std::chrono::milliseconds kIdleGrace{100};
// After the last answer on a connection, what the client still sends is read and thrown away
// for this long at most, so closing does not reset the connection under an unread answer.
constexpr std::chrono::milliseconds kLinger{2000};
// How long a stopping server waits for the answers of requests already with the workers.
constexpr std::chrono::milliseconds kStopGrace{3000};
// Connections over an address's share that are still read and answered 503, per allowed one.
constexpr int kRefusalsHeldPerAllowed = 8;
// Descriptors kept free of connections: the database, the log, the listening socket.
constexpr int kReservedDescriptors = 64;

std::string Seconds(std::chrono::milliseconds d) {
  const long long ms = d.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// The address and port of one end of a socket: the peer's, or the local one.
void SocketAddress(int sock, bool peer, std::string& ip, int& port) {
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

std::string FixedAnswer(int status, const char* reason, const std::string& text, bool retryAfter) {
  std::string a = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  if (retryAfter) a += "Retry-After: 1\r\n";
  a += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n";
  return a + text;
}

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

struct ConnectionLoop::Connection {
  enum class State {
    Handshake,  // TLS handshake under way
    Reading,    // waiting for (the rest of) a request, or idle between requests
    Working,    // a worker has the request; the loop does not watch the socket
    Writing,    // the answer is going out
    Draining,   // answered for the last time: reading and dropping what comes until the client closes
  };

  uint64_t id = 0;
  int fd = -1;
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl{nullptr, &SSL_free};
  std::string ip;
  int port = 0;
  State state = State::Reading;
  bool refused = false;         // answered 503 whatever it asks
  bool requestStarted = false;  // a byte of the current request has arrived
  bool continueSent = false;    // "100 Continue" went out for the current request
  bool closeAfterWrite = false;
  int served = 0;
  std::string in;   // received, not yet handed on
  std::string out;  // to send, from outAt
  std::size_t outAt = 0;
  std::size_t drained = 0;
  uint32_t watched = 0;  // the epoll events asked for; 0 when not registered
  Clock::time_point requestStart{};
  Clock::time_point deadline{};
};

ConnectionLoop::ConnectionLoop(ConnectionPolicy policy, SSL_CTX* tls, Serve serve)
    : policy_(std::move(policy)), tls_(tls), serve_(std::move(serve)),
      log_(policy_.log, 20, std::chrono::seconds(1)) {
  maxConnections_ = policy_.maxConnections;
  if (maxConnections_ <= 0) {
    rlimit files{};
    const long long limit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                                ? static_cast<long long>(files.rlim_cur)
                                : 1024;
    maxConnections_ = static_cast<int>(std::clamp<long long>(limit - kReservedDescriptors - policy_.threads, 16, 100000));
  }
  // A chunked body spends some bytes on its framing; past twice the body limit a request is refused.
  maxRequestBytes_ = policy_.maxHeaderBytes + 2 * policy_.maxBodyBytes + (16u << 10);
}

ConnectionLoop::~ConnectionLoop() {
  Stop();
  if (epoll_ >= 0) ::close(epoll_);
  if (wake_ >= 0) ::close(wake_);
}

bool ConnectionLoop::Start(std::string& error) {
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0) {
    error = std::string("cannot create the connection loop: ") + std::strerror(errno);
    return false;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kWakeId;
  if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev) != 0) {
    error = std::string("cannot create the connection loop: ") + std::strerror(errno);
    return false;
  }
  stopping_ = false;
  {
    std::lock_guard lock(jobsMutex_);
    jobsStop_ = false;
  }
  for (int i = 0; i < std::max(1, policy_.threads); ++i) workers_.emplace_back([this] { Work(); });
  loop_ = std::thread([this] { Run(); });
  return true;
}

void ConnectionLoop::Stop() {
  if (loop_.joinable()) {
    stopping_ = true;
    Wake();
    loop_.join();
  }
  {
    std::lock_guard lock(jobsMutex_);
    jobsStop_ = true;
    jobs_.clear();  // their connections are closed already
  }
  jobsWake_.notify_all();
  for (auto& t : workers_) {
    if (t.joinable()) t.join();
  }
  workers_.clear();
  // Sockets adopted after the loop ended are closed here.
  std::lock_guard lock(inboxMutex_);
  for (int fd : adopted_) ::close(fd);
  adopted_.clear();
  done_.clear();
}

void ConnectionLoop::Adopt(int fd) {
  {
    std::lock_guard lock(inboxMutex_);
    adopted_.push_back(fd);
  }
  Wake();
}

void ConnectionLoop::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
}

void ConnectionLoop::Work() {
  for (;;) {
    std::pair<uint64_t, Request> job;
    {
      std::unique_lock lock(jobsMutex_);
      jobsWake_.wait(lock, [this] { return jobsStop_ || !jobs_.empty(); });
      if (jobsStop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Answer answer;
    try {
      answer = serve_(job.second);
    } catch (...) {
      answer = {FixedAnswer(500, "Internal Server Error", "internal error", false), true};
    }
    {
      std::lock_guard lock(inboxMutex_);
      done_.push_back({job.first, std::move(answer)});
    }
    Wake();
  }
}

void ConnectionLoop::Run() {
  std::array<epoll_event, 256> events{};
  Clock::time_point stopBy{};
  lastSweep_ = Clock::now();
  for (;;) {
    const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), static_cast<int>(kTick.count()));
    const auto now = Clock::now();
    for (int i = 0; i < n; ++i) {
      const uint64_t id = events[i].data.u64;
      if (id == kWakeId) continue;
      auto it = connections_.find(id);
      if (it != connections_.end()) OnEvent(*it->second, events[i].events, now);
    }
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t r = ::read(wake_, &count, sizeof count);
    TakeInbox();
    if (now - lastSweep_ >= kTick) {
      Sweep(now);
      lastSweep_ = now;
    }
    if (stopping_) {
      if (stopBy == Clock::time_point{}) {
        stopBy = now + kStopGrace;
        // Nothing new is taken: idle and half-read connections go now; answers in progress finish.
        std::vector<uint64_t> idle;
        for (const auto& [cid, c] : connections_) {
          if (c->state != Connection::State::Working && c->state != Connection::State::Writing) idle.push_back(cid);
        }
        for (uint64_t cid : idle) Close(cid);
      }
      if (connections_.empty() || now >= stopBy) break;
    }
  }
  std::vector<uint64_t> all;
  for (const auto& [cid, c] : connections_) all.push_back(cid);
  for (uint64_t cid : all) Close(cid);
}

void ConnectionLoop::TakeInbox() {
  std::vector<int> adopted;
  std::vector<Done> done;
  {
    std::lock_guard lock(inboxMutex_);
    adopted.swap(adopted_);
    done.swap(done_);
  }
  const auto now = Clock::now();
  for (int fd : adopted) {
    if (stopping_) {
      ::close(fd);
    } else {
      Admit(fd, now);
    }
  }
  for (Done& d : done) {
    auto it = connections_.find(d.id);
    if (it != connections_.end()) Finished(*it->second, std::move(d.answer), now);
  }
}

void ConnectionLoop::Admit(int fd, Clock::time_point now) {
  std::string ip;
  int port = 0;
  SocketAddress(fd, true, ip, port);
  if (open_.load() >= maxConnections_) {
    // No room to hold even a refusal: the descriptors are what the flood is after.
    Refused(ip, "server full (" + std::to_string(maxConnections_) + " connections)");
    ::close(fd);
    return;
  }
  AddressLoad& load = perAddress_[ip];
  const int cap = std::max(1, policy_.maxConnectionsPerAddress);
  bool refused = false;
  if (load.admitted >= cap) {
    // Holding a refusal costs a descriptor for a second or two; a client sending its request to a
    // socket closed at once would read a reset instead of the answer, so many more are held.
    if (load.refused >= kRefusalsHeldPerAllowed * cap) {
      Refused(ip, "more than " + std::to_string((kRefusalsHeldPerAllowed + 1) * cap) +
                      " connections from this address; closed at once");
      ::close(fd);
      return;
    }
    refused = true;
    Refused(ip, "more than " + std::to_string(cap) + " connections from this address; answered 503");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  auto c = std::make_unique<Connection>();
  c->id = nextId_++;
  c->fd = fd;
  c->ip = ip;
  c->port = port;
  c->refused = refused;
  // A refused client gets its answer after a short wait even if it never sends its request.
  c->deadline = now + (refused ? std::min(policy_.busyRequestTimeLimit, policy_.requestTimeLimit)
                               : policy_.requestTimeLimit);
  if (tls_) {
    c->ssl.reset(SSL_new(tls_));
    if (!c->ssl || SSL_set_fd(c->ssl.get(), fd) != 1) {
      ERR_clear_error();
      ::close(fd);
      return;
    }
    SSL_set_accept_state(c->ssl.get());
    SSL_set_mode(c->ssl.get(), SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_ENABLE_PARTIAL_WRITE);
    c->state = Connection::State::Handshake;
  }
  (refused ? load.refused : load.admitted) += 1;
  open_ += 1;
  Connection& ref = *c;
  connections_.emplace(ref.id, std::move(c));
  Watch(ref, EPOLLIN);
}

void ConnectionLoop::Watch(Connection& c, uint32_t events) {
  if (events == c.watched) return;
  epoll_event ev{};
  ev.events = events;
  ev.data.u64 = c.id;
  const int op = c.watched == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
  ::epoll_ctl(epoll_, op, c.fd, &ev);
  c.watched = events;
}

void ConnectionLoop::OnEvent(Connection& c, uint32_t events, Clock::time_point now) {
  switch (c.state) {
    case Connection::State::Handshake:
      Handshake(c, now);
      return;
    case Connection::State::Reading:
      if ((events & EPOLLOUT) && !Flush(c, now)) return;
      if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
        if (ReadSome(c, now)) Frame(c, now);
      }
      return;
    case Connection::State::Working:
      return;
    case Connection::State::Writing:
      Flush(c, now);
      return;
    case Connection::State::Draining:
      Drain(c);
      return;
  }
}

void ConnectionLoop::Handshake(Connection& c, Clock::time_point now) {
  const int r = SSL_do_handshake(c.ssl.get());
  if (r == 1) {
    c.state = Connection::State::Reading;
    Watch(c, EPOLLIN);
    // The client's first request may have come with the handshake's last flight.
    if (ReadSome(c, now)) Frame(c, now);
    return;
  }
  const int e = SSL_get_error(c.ssl.get(), r);
  ERR_clear_error();
  if (e == SSL_ERROR_WANT_READ) {
    Watch(c, EPOLLIN);
  } else if (e == SSL_ERROR_WANT_WRITE) {
    Watch(c, EPOLLOUT);
  } else {
    Close(c.id);  // not TLS, or a failed handshake: nothing can be answered
  }
}

bool ConnectionLoop::ReadSome(Connection& c, Clock::time_point now) {
  std::array<char, 16384> buffer;
  bool ended = false;
  const std::size_t before = c.in.size();
  while (c.in.size() < maxRequestBytes_) {
    const std::size_t room = std::min(buffer.size(), maxRequestBytes_ - c.in.size());
    if (c.ssl) {
      const int n = SSL_read(c.ssl.get(), buffer.data(), static_cast<int>(room));
      if (n > 0) {
        c.in.append(buffer.data(), static_cast<std::size_t>(n));
        continue;
      }
      const int e = SSL_get_error(c.ssl.get(), n);
      ERR_clear_error();
      if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) break;
      ended = true;
      break;
    }
    const ssize_t n = ::recv(c.fd, buffer.data(), room, 0);
    if (n > 0) {
      c.in.append(buffer.data(), static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    ended = true;
    break;
  }
  if (c.in.size() > before && !c.requestStarted) {
    c.requestStarted = true;
    c.requestStart = now;
    c.deadline = c.refused ? std::min(c.deadline, now + policy_.requestTimeLimit) : now + policy_.requestTimeLimit;
  }
  if (ended) {
    // The client is gone or has stopped sending: what it sent in full can still be answered if it
    // only shut its side, but a half request never completes.
    const RequestFrame f = RequestFraming::Scan(c.in, policy_.maxHeaderBytes, policy_.maxBodyBytes);
    if (c.in.empty() || f.state != RequestFrame::State::Complete) {
      if (c.requestStarted && !c.in.empty()) CutOff(c, "closed by the client before its request was complete");
      Close(c.id);
      return false;
    }
  }
  return true;
}

void ConnectionLoop::Frame(Connection& c, Clock::time_point now) {
  if (c.state != Connection::State::Reading || c.in.empty()) return;
  const RequestFrame f = RequestFraming::Scan(c.in, policy_.maxHeaderBytes, policy_.maxBodyBytes);
  switch (f.state) {
    case RequestFrame::State::Partial:
      if (c.in.size() >= maxRequestBytes_) {
        CutOff(c, "request larger than " + std::to_string(maxRequestBytes_) + " bytes");
        Reply(c, 413, "Payload Too Large", "request too large", now);
      } else if (f.expectsContinue && !c.continueSent && !c.refused) {
        c.continueSent = true;
        c.out.append(kContinue);
        Flush(c, now);
      }
      return;
    case RequestFrame::State::HeadersTooLarge:
      CutOff(c, "headers larger than " + std::to_string(policy_.maxHeaderBytes) + " bytes");
      Reply(c, 431, "Request Header Fields Too Large", "headers too large", now);
      return;
    case RequestFrame::State::Malformed:
      CutOff(c, "request cannot be framed");
      Reply(c, 400, "Bad Request", "bad request", now);
      return;
    case RequestFrame::State::Complete:
      break;
  }
  if (c.refused) {
    Reply(c, 503, "Service Unavailable", "too many connections, retry", now);
    return;
  }
  if (f.bodyTooLarge && f.chunked) {
    // The parser would only see the chunks break off; a declared length it refuses itself.
    Refused(c.ip, "chunked body larger than " + std::to_string(policy_.maxBodyBytes) + " bytes");
    Reply(c, 413, "Payload Too Large", "body too large", now);
    return;
  }
  std::string bytes;
  if (f.bodyTooLarge) {
    // The parser refuses the declared length from the headers alone; the body is never taken.
    bytes = c.in.substr(0, f.headerSize);
    c.in.clear();
  } else {
    bytes = c.in.substr(0, f.size);
    c.in.erase(0, f.size);
  }
  const bool last = f.closeAfter || c.served + 1 >= std::max(1, policy_.maxRequestsPerConnection) || stopping_ ||
                    Crowded();
  Dispatch(c, std::move(bytes), last);
}

void ConnectionLoop::Dispatch(Connection& c, std::string bytes, bool last) {
  Request r;
  r.bytes = std::move(bytes);
  r.ip = c.ip;
  r.port = c.port;
  SocketAddress(c.fd, false, r.localIp, r.localPort);
  r.fd = c.fd;
  r.last = last;
  c.state = Connection::State::Working;
  c.closeAfterWrite = last;
  c.requestStarted = false;
  Watch(c, 0);
  {
    std::lock_guard lock(jobsMutex_);
    jobs_.emplace_back(c.id, std::move(r));
  }
  jobsWake_.notify_one();
}

void ConnectionLoop::Finished(Connection& c, Answer answer, Clock::time_point now) {
  std::string_view bytes = answer.bytes;
  // The loop already told the client to go on with its body.
  if (c.continueSent && bytes.substr(0, kContinue.size()) == kContinue) bytes.remove_prefix(kContinue.size());
  if (bytes.empty()) {
    Close(c.id);
    return;
  }
  c.out.append(bytes);
  c.served += 1;
  c.closeAfterWrite = c.closeAfterWrite || answer.close || stopping_;
  c.continueSent = false;
  c.state = Connection::State::Writing;
  c.deadline = now + policy_.requestTimeLimit;
  Flush(c, now);
}

bool ConnectionLoop::Flush(Connection& c, Clock::time_point now) {
  while (c.outAt < c.out.size()) {
    const std::size_t left = c.out.size() - c.outAt;
    if (c.ssl) {
      const int n = SSL_write(c.ssl.get(), c.out.data() + c.outAt, static_cast<int>(std::min<std::size_t>(left, INT_MAX)));
      if (n > 0) {
        c.outAt += static_cast<std::size_t>(n);
        continue;
      }
      const int e = SSL_get_error(c.ssl.get(), n);
      ERR_clear_error();
      if (e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) break;
      Close(c.id);
      return false;
    }
    const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, left, MSG_NOSIGNAL);
    if (n > 0) {
      c.outAt += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    Close(c.id);
    return false;
  }
  if (c.outAt < c.out.size()) {
    Watch(c, c.state == Connection::State::Reading ? EPOLLIN | EPOLLOUT : EPOLLOUT);
    return true;
  }
  c.out.clear();
  c.outAt = 0;
  if (c.state != Connection::State::Writing) {
    Watch(c, EPOLLIN);
    return true;
  }
  if (c.closeAfterWrite) {
    BeginClose(c, now);
    return false;
  }
  c.state = Connection::State::Reading;
  c.deadline = now + policy_.keepAliveIdle;
  Watch(c, EPOLLIN);
  // The client may have sent its next request behind the last one.
  if (!c.in.empty()) {
    c.requestStarted = true;
    c.requestStart = now;
    c.deadline = now + policy_.requestTimeLimit;
  }
  if (ReadSome(c, now)) Frame(c, now);
  return true;
}

void ConnectionLoop::Reply(Connection& c, int status, const char* reason, const std::string& text,
                           Clock::time_point now) {
  c.in.clear();
  c.out.append(FixedAnswer(status, reason, text, status == 503));
  c.closeAfterWrite = true;
  c.state = Connection::State::Writing;
  c.deadline = now + std::min(policy_.requestTimeLimit, kLinger);
  Flush(c, now);
}

void ConnectionLoop::BeginClose(Connection& c, Clock::time_point now) {
  if (stopping_) {
    Close(c.id);
    return;
  }
  if (c.ssl) {
    SSL_shutdown(c.ssl.get());  // one try at close_notify; the peer need not answer
    ERR_clear_error();
  }
  ::shutdown(c.fd, SHUT_WR);
  c.state = Connection::State::Draining;
  c.in.clear();
  c.deadline = now + kLinger;
  Watch(c, EPOLLIN);
  Drain(c);
}

void ConnectionLoop::Drain(Connection& c) {
  std::array<char, 16384> buffer;
  for (;;) {
    const ssize_t n = ::recv(c.fd, buffer.data(), buffer.size(), 0);
    if (n > 0) {
      c.drained += static_cast<std::size_t>(n);
      if (c.drained > maxRequestBytes_) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    break;
  }
  Close(c.id);
}

void ConnectionLoop::Close(uint64_t id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  if (c.watched != 0) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  c.ssl.reset();
  ::close(c.fd);
  auto load = perAddress_.find(c.ip);
  if (load != perAddress_.end()) {
    (c.refused ? load->second.refused : load->second.admitted) -= 1;
    if (load->second.admitted <= 0 && load->second.refused <= 0) perAddress_.erase(load);
  }
  open_ -= 1;
  connections_.erase(it);
}

bool ConnectionLoop::Crowded() const { return open_.load() * 4 >= maxConnections_ * 3; }

void ConnectionLoop::Sweep(Clock::time_point now) {
  log_.Flush();
  const bool crowded = Crowded();
  std::vector<uint64_t> expired;
  for (const auto& [id, c] : connections_) {
    const bool busyCut = crowded && c->state == Connection::State::Reading && !c->refused &&
                         (c->requestStarted ? now >= c->requestStart + policy_.busyRequestTimeLimit
                                            : c->served > 0 && now >= c->deadline - policy_.keepAliveIdle + kIdleGrace);
    if (now >= c->deadline || busyCut) expired.push_back(id);
  }
  for (uint64_t id : expired) {
    auto it = connections_.find(id);
    if (it == connections_.end()) continue;
    Connection& c = *it->second;
    switch (c.state) {
      case Connection::State::Handshake:
        CutOff(c, "TLS handshake not complete within " + Seconds(policy_.requestTimeLimit));
        Close(id);
        break;
      case Connection::State::Reading:
        if (c.refused) {
          Reply(c, 503, "Service Unavailable", "too many connections, retry", now);
        } else if (c.requestStarted) {
          CutOff(c, now >= c.deadline ? "request not complete within " + Seconds(policy_.requestTimeLimit)
                                      : "server crowded: request not complete within " +
                                            Seconds(policy_.busyRequestTimeLimit));
          Reply(c, 408, "Request Timeout", "request took too long", now);
        } else {
          // An idle kept-alive connection closes quietly; a new one that never spoke is a dawdler.
          if (c.served == 0) CutOff(c, "no request within " + Seconds(policy_.requestTimeLimit));
          Close(id);
        }
        break;
      case Connection::State::Writing:
        CutOff(c, "answer not taken within " + Seconds(policy_.requestTimeLimit));
        Close(id);
        break;
      case Connection::State::Draining:
        Close(id);
        break;
      case Connection::State::Working:
        break;
    }
  }
}

void ConnectionLoop::CutOff(const Connection& c, const std::string& why) {
  log_.Write("cut off", "cut off " + c.ip + ": " + why);
}

void ConnectionLoop::Refused(const std::string& ip, const std::string& why) {
  log_.Write("refused", "refused " + ip + ": " + why);
}

}  // namespace vexa::server
