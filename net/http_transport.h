// What carries the client's requests: libcurl on the desktop, the browser's fetch in the phone
// build. A transport only moves bytes; the client above it checks targets and headers, keeps the
// completions and calls them, so both platforms refuse and report alike.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vexa::net {

struct HttpRequest;
struct HttpResponse;
struct HttpClientOptions;

class HttpTransport {
 public:
  using Finished = std::function<void(int id, HttpResponse response)>;

  virtual ~HttpTransport() = default;
  // Begins sending a request already checked by the client; `error` says why when it cannot.
  virtual bool Begin(int id, const HttpRequest& request, const HttpClientOptions& options, std::string* error) = 0;
  // Forgets a transfer begun earlier; it is never reported.
  virtual void Abort(int id) = 0;
  // Advances the transfers without blocking and reports each one that ended, once.
  virtual void Poll(const Finished& finished) = 0;

  // The origin the game itself was loaded from over plain HTTP (a page in the browser), where the
  // client may then also send plain HTTP; empty on the desktop.
  virtual std::string pageOrigin() const { return {}; }

  // The platform's own transport (the build links exactly one).
  static std::unique_ptr<HttpTransport> MakeDefault();
};

}  // namespace vexa::net
