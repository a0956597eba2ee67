// The phone build's transport: the browser's fetch through Emscripten's fetch interface. The
// browser sends on its own and calls back between frames; Poll() hands over what has ended since,
// so completions still run inside a frame. Certificates, redirects and proxies are the browser's
// (same-origin by default, so the game's own server needs no cross-site setup).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "net/http_transport.h"

struct emscripten_fetch_t;

namespace vexa::net {

class FetchTransport : public HttpTransport {
 public:
  FetchTransport() = default;
  ~FetchTransport() override;

  bool Begin(int id, const HttpRequest& request, const HttpClientOptions& options, std::string* error) override;
  void Abort(int id) override;
  void Poll(const Finished& finished) override;
  std::string pageOrigin() const override;

 private:
  struct Transfer {
    FetchTransport* owner = nullptr;
    int id = 0;
    std::size_t maxBody = 0;
    std::string body;
    std::vector<std::string> headerText;      // name, value, name, value...
    std::vector<const char*> headerPointers;  // into headerText, ending with a null
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false;
    bool closing = false;
    HttpResponse response;
  };

  static void Succeeded(emscripten_fetch_t* fetch);
  static void Failed(emscripten_fetch_t* fetch);
  static void End(emscripten_fetch_t* fetch, bool succeeded);
  static void Close(Transfer& transfer);

  std::map<int, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace vexa::net
