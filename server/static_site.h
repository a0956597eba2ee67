// The built phone game served from a folder beside the API: GET and HEAD of files under the
// folder only (no way out of it, no hidden files, no listings), "/" as index.html, the content
// type by extension (application/wasm for the WebAssembly), the gzip copy FILE.gz when the client
// takes it, and caching by name: a versioned file (its content hash in its name) may be kept for
// good, anything else is checked again each time (ETag, 304).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vexa::server {

struct StaticReply {
  int status = 404;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // empty for 304
};

class StaticSite {
 public:
  explicit StaticSite(std::filesystem::path root);

  // False with `error` set when the folder cannot be served (missing, or without index.html).
  bool Check(std::string* error) const;
  // `path` is the request's decoded path; `acceptEncoding` and `ifNoneMatch` the headers or empty.
  StaticReply Answer(const std::string& method, const std::string& path, const std::string& acceptEncoding,
                     const std::string& ifNoneMatch) const;

  static std::string ContentType(const std::filesystem::path& file);
  // A name with a 12-hex-digit content hash before its extension: "vexa-web.0123456789ab.wasm".
  static bool IsVersioned(const std::string& name);
  static bool AcceptsGzip(const std::string& acceptEncoding);

 private:
  std::filesystem::path root_;
};

}  // namespace vexa::server
