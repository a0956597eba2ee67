// Holds every client connection of the server on one event-loop thread (epoll), plain or TLS, and
// hands a pool of workers only whole requests: a slow or idle client costs a file descriptor and a
// few bytes, never a worker. The loop bounds how long a request may take to arrive, how many
// connections one address may open (the rest get a well-formed 503 with Retry-After once their
// request is in), and how many the process holds; it answers the workers' replies at the client's
// own pace and closes without throwing away unread input, so a reply is never cut short by a reset.
#pragma once

#include <openssl/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/log_limiter.h"

namespace vexa::server {

struct ConnectionPolicy {
  int threads = 16;  // workers; each serves one request at a time
  // The whole of one request (headers and body) must have arrived this long after its first byte,
  // and a new connection must send its first byte within this long.
  std::chrono::milliseconds requestTimeLimit{10000};
  // While the process holds most of the connections it may, a request still arriving after this
  // long is cut off and idle kept-alive connections are closed, so new clients find room.
  std::chrono::milliseconds busyRequestTimeLimit{1000};
  // An idle kept-alive connection is closed after this long without a new request.
  std::chrono::milliseconds keepAliveIdle{1000};
  int maxRequestsPerConnection = 20;
  // Connections one client address may hold at once; more are answered 503 and closed.
  int maxConnectionsPerAddress = 8;
  // Connections the process holds at once; 0 takes what the open-file limit leaves room for.
  int maxConnections = 0;
  std::size_t maxHeaderBytes = 64u << 10;  // request line and headers
  std::size_t maxBodyBytes = 2u << 20;     // a longer declared body is not waited for
  // Where cut-offs and refusals are reported, a few lines a second at most; empty: not reported.
  std::function<void(const std::string&)> log;
};

class ConnectionLoop {
 public:
  struct Request {
    std::string bytes;  // exactly one request: request line, headers and body
    std::string ip;
    int port = 0;
    std::string localIp;
    int localPort = 0;
    int fd = -1;        // for reference only: the worker never reads or writes it
    bool last = false;  // the connection closes after this answer
  };
  struct Answer {
    std::string bytes;
    bool close = false;  // the connection must not carry another request
  };
  using Serve = std::function<Answer(const Request&)>;

  // `tls` (may be null: plain HTTP) must outlive the loop.
  ConnectionLoop(ConnectionPolicy policy, SSL_CTX* tls, Serve serve);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // Starts the loop and the workers. False, with error set, when the loop cannot be made.
  bool Start(std::string& error);
  // Takes over an accepted socket; callable from any thread. The loop closes it in the end.
  void Adopt(int fd);
  // Answers the requests already with the workers, closes every connection and joins the threads.
  void Stop();

  int openConnections() const { return open_.load(); }
  int maxConnections() const { return maxConnections_; }

 private:
  struct Connection;
  struct Done {
    uint64_t id;
    Answer answer;
  };
  using Clock = std::chrono::steady_clock;

  void Run();
  void Work();
  void Wake();
  void TakeInbox();
  void Admit(int fd, Clock::time_point now);
  void OnEvent(Connection& c, uint32_t events, Clock::time_point now);
  void Handshake(Connection& c, Clock::time_point now);
  // Reads what has arrived; false when the connection was closed.
  bool ReadSome(Connection& c, Clock::time_point now);
  void Frame(Connection& c, Clock::time_point now);
  void Dispatch(Connection& c, std::string bytes, bool last);
  void Finished(Connection& c, Answer answer, Clock::time_point now);
  // Writes what is queued; false when the connection was closed.
  bool Flush(Connection& c, Clock::time_point now);
  void Reply(Connection& c, int status, const char* reason, const std::string& text, Clock::time_point now);
  void BeginClose(Connection& c, Clock::time_point now);
  void Drain(Connection& c);
  void Close(uint64_t id);
  void Watch(Connection& c, uint32_t events);
  void Sweep(Clock::time_point now);
  bool Crowded() const;
  void CutOff(const Connection& c, const std::string& why);
  void Refused(const std::string& ip, const std::string& why);

  ConnectionPolicy policy_;
  SSL_CTX* tls_;
  Serve serve_;
  int maxConnections_ = 0;
  std::size_t maxRequestBytes_ = 0;
  LogLimiter log_;

  int epoll_ = -1;
  int wake_ = -1;  // eventfd: adoptions and finished answers are waiting
  std::thread loop_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> open_{0};

  // Handed between threads, under inboxMutex_.
  std::mutex inboxMutex_;
  std::vector<int> adopted_;
  std::vector<Done> done_;

  std::mutex jobsMutex_;
  std::condition_variable jobsWake_;
  std::deque<std::pair<uint64_t, Request>> jobs_;
  bool jobsStop_ = false;

  // The loop thread's own.
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
  struct AddressLoad {
    int admitted = 0;
    int refused = 0;  // held only to read their request and answer 503
  };
  std::unordered_map<std::string, AddressLoad> perAddress_;
  uint64_t nextId_ = 1;
  Clock::time_point lastSweep_{};
};

}  // namespace vexa::server
