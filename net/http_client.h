// A small HTTP client advanced only by Poll() so that transfers never need a thread: the owner
// calls Poll() once per frame and completions run inside it. Plain HTTP goes only to loopback
// hosts and a header that would smuggle another is refused before anything is sent; the platform's
// transport (libcurl, or the browser's fetch) verifies certificates, follows no redirect and keeps
// the time-outs and the cap on the body it reads.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/http_transport.h"

namespace vexa::net {

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::string body;          // POST only
  std::string contentType;   // POST only
};

struct HttpResponse {
  bool received = false;  // a status line arrived and the transfer completed
  long status = 0;        // 0 when nothing was received
  std::string body;
  std::string error;      // set for transport failures and error statuses
  // The wait the server asked for with Retry-After (in seconds, or as a date), when it named one.
  std::optional<std::chrono::seconds> retryAfter;

  bool ok() const { return received && status >= 200 && status < 300; }
  // The server answered that it is busy: nothing went wrong with the request or the connection.
  bool busy() const { return received && status == 503; }
};

struct HttpClientOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  std::size_t maxBodyBytes = 4u << 20;
  std::string caBundlePath;  // trust anchors used instead of the system store (a local TLS backend)
};

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  explicit HttpClient(HttpClientOptions options = {},
                      std::unique_ptr<HttpTransport> transport = HttpTransport::MakeDefault());
  ~HttpClient();  // drops every transfer without calling completions
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a transfer and returns its id. The completion is always called later from Poll(),
  // also for a request refused before anything is sent, never from inside Start().
  int Start(HttpRequest request, Completion completion);
  // Drops a transfer; its completion is not called.
  void Cancel(int id);
  void CancelAll();
  // Advances all transfers without blocking and runs the completions of those that finished.
  void Poll();

  std::size_t pendingCount() const { return transfers_.size(); }
  std::string pageOrigin() const { return transport_ ? transport_->pageOrigin() : std::string(); }
  const HttpClientOptions& options() const { return options_; }
  void SetOptions(HttpClientOptions options) { options_ = std::move(options); }

 private:
  struct Transfer {
    Completion completion;
    bool begun = false;  // handed to the transport
    bool done = false;   // result ready, completion due in this or the next Poll()
    HttpResponse response;
  };

  HttpClientOptions options_;
  std::unique_ptr<HttpTransport> transport_;
  std::map<int, Transfer> transfers_;
  int nextId_ = 1;
};

}  // namespace vexa::net
