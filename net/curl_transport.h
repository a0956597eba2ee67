// The desktop transport: libcurl's multi interface, advanced only by Poll(). Certificates and host
// names are verified, redirects are not followed, a loopback target bypasses any proxy, and every
// transfer has a connect time-out, a total time-out and a cap on the body it reads.
#pragma once

#include <map>
#include <memory>

#include "net/http_transport.h"

namespace vexa::net {

class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;

  bool Begin(int id, const HttpRequest& request, const HttpClientOptions& options, std::string* error) override;
  void Abort(int id) override;
  void Poll(const Finished& finished) override;

 private:
  struct Transfer;
  struct MultiDeleter { void operator()(void* multi) const; };

  static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user);
  HttpResponse Outcome(Transfer& transfer, int curlCode);

  std::unique_ptr<void, MultiDeleter> multi_;
  std::map<int, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace vexa::net
