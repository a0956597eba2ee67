/*
 * Runs the HTTP client against servers on the loopback interface and checks both what reaches the
 * wire and what comes back in HttpResponse. A test registers its routes, starts the server, hands
 * a request to Start() and then calls Poll() itself until the completion has run. Server handlers
 * run on other threads, so the values they capture are compared only after the response has
 * arrived or the thread was joined. The later cases cover refused, cancelled and chained requests,
 * where the moment at which a completion runs matters more than its content.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <optional>
#include <thread>

#include "local_http_server.h"

namespace vexa::net {
namespace {

using namespace std::chrono_literals;
using testing::LocalHttpServer;

// Polls like a frame loop until the completion ran or the time is up.
std::optional<HttpResponse> Complete(HttpClient& client, HttpRequest request, std::chrono::milliseconds limit = 5s) {
  // Stays empty when the limit passes first, which is why callers assert on the optional before
  // they look inside it.
  std::optional<HttpResponse> result;
  client.Start(std::move(request), [&](HttpResponse r) { result = std::move(r); });
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!result && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return result;
}

HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the client goes first and drops its transfers
  // before the server is stopped and its thread joined.
  LocalHttpServer local;
  HttpClient client;
};

TEST_F(HttpClientTest, PostsAFormAndSendsHeadersAsGiven) {
  std::string seenBody, seenType, seenId, seenValue;
  local.server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    seenBody = req.body;
    seenType = req.get_header_value("Content-Type");
    seenId = req.get_header_value("X-Request-ID");
    seenValue = req.get_param_value("Profile");
    res.set_content("{\"ok\":1}", "application/json");
  });
  local.Start();
  HttpRequest post;
  post.method = HttpRequest::Method::Post;
  post.url = local.Url("/form");
  post.headers = {{"X-Request-ID", "abc"}};
  // Decodes to "A+/= x&y": %2B is +, %2F is /, %3D is =, a bare + is a space and %26 is &. The
  // handler checks the raw text and the decoded value, so a client that escaped the body a second
  // time would fail.
  post.body = "Profile=A%2B%2F%3D+x%26y";
  post.contentType = "application/x-www-form-urlencoded";
  auto r = Complete(client, post);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "{\"ok\":1}");
  EXPECT_EQ(seenBody, post.body);
  EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seenId, "abc");
  EXPECT_EQ(seenValue, "A+/= x&y");
}

// The test server's library drops a header whose value is empty, so this one reads the raw request.
TEST_F(HttpClientTest, AHeaderWithAnEmptyValueIsStillSent) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // From here on the kernel queues a connection, so the client may connect before the server
  // thread has reached accept().
  ASSERT_EQ(::listen(listener, 1), 0);
  // The port was left at zero in bind(), so the system picked a free one; this reads it back for
  // the URL below.
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::string seen;
  std::thread server([&] {
    const int c = ::accept(listener, nullptr, nullptr);
    if (c < 0) return;
    char buffer[4096];
    // TCP may deliver the request in pieces, so reading goes on until the blank line that ends the
    // headers, or until the peer closes.
    while (seen.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    // Content-Length matches the two bytes of "ok", and the send below leaves out the array's
    // terminating NUL.
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(c, reply, sizeof reply - 1, 0);
    ::close(c);
  });
  HttpRequest request = Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  request.headers = {{"X-Build-Version", ""}, {"X-Game-ID", "vexa"}};
  auto r = Complete(client, request);
  // The join must come before the checks: the server thread writes to seen without a lock.
  server.join();
  ::close(listener);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error;
  // The line break has to follow the colon directly, which proves that the header was sent and
  // that its value was empty.
  EXPECT_NE(seen.find("\r\nX-Build-Version:\r\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\r\nX-Game-ID: vexa\r\n"), std::string::npos) << seen;
}

TEST_F(HttpClientTest, LoopbackRequestsNeverGoThroughAProxy) {
  local.server.Get("/direct", [](const httplib::Request&, httplib::Response& res) { res.set_content("d", "text/plain"); });
  local.Start();
  // A proxy that would see the plain-text request (here one that is not even there).
  ::setenv("http_proxy", "http://127.0.0.1:1", 1);
  ::setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
  auto r = Complete(client, Get(local.Url("/direct")));
  ::unsetenv("http_proxy");
  ::unsetenv("ALL_PROXY");
  // Both variables are already unset here, so a failed assertion that leaves the test early cannot
  // pass the proxy on to later tests in this process.
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->body, "d");
}

TEST_F(HttpClientTest, ReportsAnErrorStatusWithItsCodeAndBody) {
  local.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 403;
    res.set_content("unknown user", "text/plain");
  });
  local.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("https://elsewhere.example/");
  });
  local.Start();
  auto r = Complete(client, Get(local.Url("/missing")));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  // An error status still counts as a received answer; received tells it apart from a transport
  // failure, where status is 0.
  EXPECT_TRUE(r->received);
  EXPECT_EQ(r->status, 403);
  EXPECT_EQ(r->body, "unknown user");
  EXPECT_NE(r->error.find("403"), std::string::npos);

  auto moved = Complete(client, Get(local.Url("/moved")));  // redirects are not followed
  ASSERT_TRUE(moved);
  EXPECT_FALSE(moved->ok());
  EXPECT_EQ(moved->status, 302);
}

TEST_F(HttpClientTest, TransportFailuresCarryCodeZero) {
  local.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(1500ms);
    res.set_content("late", "text/plain");
  });
  local.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  local.Start();
  // Each limit is set to be broken by one route: /slow sleeps 1500 ms against 200 ms in total, and
  // /big sends 5000 bytes against 4096.
  client.SetOptions({.connectTimeout = 1000ms, .totalTimeout = 200ms, .maxBodyBytes = 4096, .caBundlePath = {}});

  auto slow = Complete(client, Get(local.Url("/slow")));
  ASSERT_TRUE(slow);
  EXPECT_FALSE(slow->received);
  EXPECT_EQ(slow->status, 0);
  EXPECT_NE(slow->error.find("timed out"), std::string::npos) << slow->error;

  auto big = Complete(client, Get(local.Url("/big")));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 0);
  EXPECT_EQ(big->error, "response body too large");
  // What had arrived before the limit was hit is not handed out as a partial body.
  EXPECT_TRUE(big->body.empty());

  // The port is noted before the server stops; afterwards nothing listens there and the connection
  // attempt fails.
  const int freePort = local.port();
  local.Stop();
  auto down = Complete(client, Get("http://127.0.0.1:" + std::to_string(freePort) + "/"));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->status, 0);
  EXPECT_FALSE(down->error.empty());
}

TEST_F(HttpClientTest, RefusedRequestsCompleteLaterWithoutSendingAnything) {
  HttpRequest plain = Get("http://backend.example.com/");
  HttpRequest smuggle = Get("http://127.0.0.1:1/");
  // The line break inside the value would otherwise end this header and start a second one,
  // X-Evil.
  smuggle.headers = {{"X-User-ID", "a\r\nX-Evil: 1"}};
  for (const auto& request : {plain, smuggle}) {
    bool called = false;
    client.Start(request, [&](HttpResponse r) {
      called = true;
      EXPECT_EQ(r.status, 0);
      EXPECT_FALSE(r.error.empty());
    });
    EXPECT_FALSE(called);  // never from inside Start
    // One Poll() is enough, since a refused request has no network traffic to wait for.
    client.Poll();
    EXPECT_TRUE(called);
  }
}

TEST_F(HttpClientTest, CancelledTransfersNeverComplete) {
  std::atomic<int> hits = 0;
  local.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    std::this_thread::sleep_for(100ms);
    res.set_content("x", "text/plain");
  });
  local.Start();
  bool called = false;
  const int first = client.Start(Get(local.Url("/slow")), [&](HttpResponse) { called = true; });
  {
    HttpClient doomed;
    doomed.Start(Get(local.Url("/slow")), [&](HttpResponse) { called = true; });
    // Polls once so that the transfer can get under way before its client is destroyed.
    doomed.Poll();
  }  // destroyed with a transfer in flight
  client.Poll();
  client.Cancel(first);
  EXPECT_EQ(client.pendingCount(), 0u);
  // At least 300 ms of polling outlasts the handler's 100 ms sleep, so a late answer would have
  // time to show up as a call.
  for (int i = 0; i < 300; ++i) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ACompletionMayStartTheNextRequest) {
  local.server.Get("/n", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("i"), "text/plain");
  });
  local.Start();
  std::vector<std::string> bodies;
  std::function<void(HttpResponse)> next = [&](HttpResponse r) {
    bodies.push_back(r.body);
    // The size after the push is the next index: after "0" it requests i=1, after "1" i=2, and
    // with three bodies the chain ends. The lambda refers to next itself, so next has to outlive
    // the last completion.
    if (bodies.size() < 3) client.Start(Get(local.Url("/n?i=" + std::to_string(bodies.size()))), next);
  };
  client.Start(Get(local.Url("/n?i=0")), next);
  for (int i = 0; i < 2000 && bodies.size() < 3; ++i) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(bodies, (std::vector<std::string>{"0", "1", "2"}));
}

}  // namespace
}  // namespace vexa::net
