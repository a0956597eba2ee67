// Clients that hold connections open by sending a byte now and then must never keep the workers
// from a player: connections wait in the event loop, not in a worker, a request has a time limit
// for its whole arrival, and one address holds only a few connections, the rest getting a clean
// busy answer. The limits are short here so that each case takes well under a second or two.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/server/server_test_support.h"

namespace vexa::server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A socket to the server from a chosen loopback address (all of 127/8 is loopback), so one test
// can play several client addresses.
int ConnectFrom(const char* from, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in src{};
  src.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &src.sin_addr);
  sockaddr_in dst{};
  dst.sin_family = AF_INET;
  dst.sin_port = htons(static_cast<uint16_t>(port));
  dst.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
    ADD_FAILURE() << "cannot connect from " << from;
  }
  timeval wait{3, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  return fd;
}

// Sends one byte of an endless request to each of its sockets every few tens of milliseconds:
// far inside any per-read time-out, so only a limit on the whole request stops it.
class Dribbler {
 public:
  explicit Dribbler(std::vector<int> fds) : fds_(std::move(fds)) {
    thread_ = std::thread([this] {
      const std::string request =
          "POST /api/v1/counter/ HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(4000, 'a');
      std::size_t at = 0;
      std::unique_lock lock(mutex_);
      while (!stop_) {
        for (int fd : fds_) ::send(fd, &request[at % request.size()], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ++at;
        wake_.wait_for(lock, 40ms, [this] { return stop_; });
      }
    });
  }
  ~Dribbler() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

  const std::vector<int>& fds() const { return fds_; }

 private:
  std::vector<int> fds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

// Everything the server sends until it closes the connection (or the 3 s receive time-out).
std::string ReadUntilClosed(int fd) {
  std::string got;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

class SlowClients : public ServerFixture {
 public:
  void SetUp() override {
    ServerFixture::SetUp();
    config_.threads = 2;
    config_.maxConnectionsPerAddress = 2;
    config_.requestTimeLimit = 30s;  // far beyond the test: only the other rules may act
    config_.busyRequestTimeLimit = 300ms;
    Restart();
    CreateUser("device-1");
  }

  // A player's request from 127.0.0.1 while the slow ones dribble: its answer and how long it took.
  std::pair<int, double> TimedPlayerRequest() {
    httplib::Client player("127.0.0.1", server_->port());
    player.set_connection_timeout(5, 0);
    player.set_read_timeout(5, 0);
    const auto start = Clock::now();
    auto r = player.Get("/api/v1/counter/?Counter=hourlyCounter", Signed());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {r ? r->status : 0, seconds};
  }
};

TEST_F(SlowClients, MoreSlowConnectionsThanWorkersDoNotKeepAPlayerWaiting) {
  struct Case {
    const char* what;
    bool oneAddress;
  };
  for (const Case& c : {Case{"all from one address", true}, Case{"each from its own address", false}}) {
    SCOPED_TRACE(c.what);
    std::vector<int> fds;
    for (int i = 0; i < 3 * config_.threads; ++i) {
      const std::string from = "127.0.0." + std::to_string(c.oneAddress ? 2 : 2 + i);
      fds.push_back(ConnectFrom(from.c_str(), server_->port()));
    }
    Dribbler slow(fds);
    std::this_thread::sleep_for(200ms);  // let them take the workers first
    const auto [status, seconds] = TimedPlayerRequest();
    EXPECT_EQ(status, 200);
    // Well inside the busy limit plus scheduling; without the rules it waits for good.
    EXPECT_LT(seconds, 2.0);
  }
}

TEST_F(SlowClients, ManyDribblersFromManyAddressesLeaveEveryPlayerRequestFast) {
  // Far more dribbling connections than workers, a few from each of many addresses, as a botnet
  // holding connections would; each player request must still be answered at once.
  std::vector<int> fds;
  for (int i = 0; i < 160; ++i) {
    const std::string from = "127.0.1." + std::to_string(1 + i / 4);
    fds.push_back(ConnectFrom(from.c_str(), server_->port()));
  }
  Dribbler slow(fds);
  std::this_thread::sleep_for(200ms);
  double slowest = 0;
  for (int i = 0; i < 10; ++i) {
    const auto [status, seconds] = TimedPlayerRequest();
    EXPECT_EQ(status, 200);
    slowest = std::max(slowest, seconds);
  }
  // The target is well under 0.1 s (see bench/server); this leaves room for a loaded test machine.
  EXPECT_LT(slowest, 0.5);
}

TEST_F(SlowClients, ARequestMustArriveWithinItsTimeLimitWhateverItsPace) {
  config_.requestTimeLimit = 500ms;
  Restart();
  Dribbler slow({ConnectFrom("127.0.0.2", server_->port())});
  const auto start = Clock::now();
  const std::string answer = ReadUntilClosed(slow.fds()[0]);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Bytes kept coming every 40 ms, yet the server hung up once the request's time was out.
  EXPECT_GE(seconds, 0.4);
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
  // The operator sees who was cut off and why.
  EXPECT_NE(Log().find("cut off 127.0.0.2: request not complete within 500 ms"), std::string::npos) << Log();
}

// What a client on an address over its share gets: an answer it can read whole, over plain HTTP
// and TLS alike, after it sent its request, and a connection closed without a reset.
TEST_F(SlowClients, AnAddressOverItsShareGetsACompleteBusyAnswer) {
  WriteSelfSigned(dir_ / "cert.pem", dir_ / "key.pem");
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    config_.maxConnectionsPerAddress = 1;
    config_.tlsCert = tls ? dir_ / "cert.pem" : std::filesystem::path();
    config_.tlsKey = tls ? dir_ / "key.pem" : std::filesystem::path();
    Restart();
    const int held = ConnectFrom("127.0.0.1", server_->port());
    std::this_thread::sleep_for(100ms);
    std::unique_ptr<httplib::ClientImpl> client;
    if (tls) {
      auto secure = std::make_unique<httplib::SSLClient>("127.0.0.1", server_->port());
      secure->enable_server_certificate_verification(false);
      client = std::move(secure);
    } else {
      client = std::make_unique<httplib::ClientImpl>("127.0.0.1", server_->port());
    }
    client->set_read_timeout(3, 0);
    // A body the busy server must take in before it answers, or the client meets a reset.
    const std::string body = FormBody({{"Profile", std::string(200000, 'x')}});
    auto r = client->Post("/api/v1/user/profile/", Signed(), body, "application/x-www-form-urlencoded");
    ::close(held);
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 503);
    EXPECT_EQ(r->get_header_value("Retry-After"), "1");
    EXPECT_EQ(r->body, "too many connections, retry");
    EXPECT_NE(Log().find("refused 127.0.0.1: more than 1 connections from this address"), std::string::npos) << Log();
  }
}

TEST_F(SlowClients, OneAddressHoldsOnlyItsShareOfConnections) {
  config_.threads = 4;
  Restart();
  Dribbler slow({ConnectFrom("127.0.0.2", server_->port()), ConnectFrom("127.0.0.2", server_->port())});
  std::this_thread::sleep_for(200ms);
  // A third connection that never sends a request still gets its answer after a short wait.
  const int third = ConnectFrom("127.0.0.2", server_->port());
  const std::string refused = ReadUntilClosed(third);
  ::close(third);
  EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
  EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos) << refused;
  // Another address is served at once.
  const auto [status, seconds] = TimedPlayerRequest();
  EXPECT_EQ(status, 200);
  EXPECT_LT(seconds, 1.0);
}

}  // namespace
}  // namespace vexa::server::test
