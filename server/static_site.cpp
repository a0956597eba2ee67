/*
 * Answers web requests from a folder on disk. The method is checked first, then the path is
 * resolved to a real file inside the root, and the reply headers are built from that file's name
 * and stat result. The gzip copy is chosen before the ETag is made, because the tag describes the
 * file that is sent. The body is read last, so a 304 costs no read. Only the root path is kept
 * between requests, so each answer reflects the folder as it is at that moment.
 */
#include "server/static_site.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace vexa::server {
namespace {

namespace fs = std::filesystem;

StaticReply Plain(int status, const char* text) {
  StaticReply r;
  r.status = status;
  r.body = text;
  return r;
}

std::string Lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Assigns `out` only after the stream was read, so a failure leaves it untouched. An empty file
// succeeds with an empty string, since only bad() on the input counts as a read error.
bool ReadAll(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(text).str();
  return true;
}

// The file under the root that a request path names, or empty when it names none: every segment
// must be a plain name (no "..", no hidden file, no backslash or NUL), and the file, followed
// through any link, must still lie inside the root.
fs::path Resolve(const fs::path& root, const std::string& path) {
  if (path.empty() || path.front() != '/') return {};
  fs::path relative;
  std::size_t start = 1;
  // The bound is inclusive so that a trailing slash yields one last empty segment: for "/" start
  // and size are both 1, the segment is empty and end equals the size, which is allowed.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.empty()) {
      if (end != path.size()) return {};  // "//" inside the path
    } else {
      // The explicit length 2 keeps the NUL in the search set; without it the string would end at
      // the backslash. The test for a leading dot covers ".", ".." and hidden names at once.
      if (segment.front() == '.' || segment.find_first_of(std::string("\\\0", 2)) != std::string::npos) return {};
      relative /= segment;
    }
    start = end + 1;
  }
  if (path.back() == '/') relative /= "index.html";
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(root, ec);
  if (ec) return {};
  // canonical() follows links and fails for a path that does not exist, so a missing file also
  // comes back empty.
  const fs::path file = fs::canonical(canonicalRoot / relative, ec);
  if (ec) return {};
  // Compares whole path components, not characters: with the root /srv/web, a file in /srv/web2
  // differs at the second name and is refused, though its text starts the same.
  const auto [rootEnd, fileAt] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), file.begin(), file.end());
  if (rootEnd != canonicalRoot.end()) return {};
  return file;
}

}  // namespace

StaticSite::StaticSite(fs::path root) : root_(std::move(root)) {}

bool StaticSite::Check(std::string* error) const {
  // The error_code overloads make a failed check read as false instead of throwing.
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    if (error) *error = "the web folder " + root_.string() + " does not exist";
    return false;
  }
  if (!fs::is_regular_file(root_ / "index.html", ec)) {
    if (error) *error = "the web folder " + root_.string() + " has no index.html (build it with scripts/web)";
    return false;
  }
  return true;
}

std::string StaticSite::ContentType(const fs::path& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
  };
  // Only the last extension counts, in lower case, so "A.PNG" is image/png.
  const std::string ext = Lower(file.extension().string());
  for (const auto& [e, type] : kTypes)
    if (ext == e) return type;
  return "application/octet-stream";
}

bool StaticSite::IsVersioned(const std::string& name) {
  const std::size_t ext = name.rfind('.');
  // The bound keeps ext - 13 from wrapping below zero. In "vexa-web.0123456789ab.wasm" the last
  // dot is at 21, so the dot before the hash must be at 8, with the 12 digits between them.
  // Upper-case hex does not count.
  if (ext == std::string::npos || ext < 13) return false;
  const std::size_t dot = ext - 13;
  if (name[dot] != '.') return false;
  return std::all_of(name.begin() + static_cast<long>(dot) + 1, name.begin() + static_cast<long>(ext),
                     [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

bool StaticSite::AcceptsGzip(const std::string& acceptEncoding) {
  // "gzip" or "*" listed without a zero weight.
  std::stringstream list(Lower(acceptEncoding));
  std::string item;
  while (std::getline(list, item, ',')) {
    const std::size_t semi = item.find(';');
    std::string coding = item.substr(0, semi);
    coding.erase(std::remove_if(coding.begin(), coding.end(), [](unsigned char c) { return std::isspace(c); }),
                 coding.end());
    if (coding != "gzip" && coding != "*") continue;
    if (semi == std::string::npos) return true;
    std::string params = item.substr(semi + 1);
    params.erase(std::remove_if(params.begin(), params.end(), [](unsigned char c) { return std::isspace(c); }),
                 params.end());
    if (params.rfind("q=", 0) != 0) return true;
    // "gzip;q=0.5" is accepted and "gzip;q=0" refused; a weight that is no number makes stod throw
    // and counts as a refusal.
    try {
      return std::stod(params.substr(2)) > 0;
    } catch (...) {
      return false;
    }
  }
  return false;
}

StaticReply StaticSite::Answer(const std::string& method, const std::string& path, const std::string& acceptEncoding,
                               const std::string& ifNoneMatch) const {
  if (method != "GET" && method != "HEAD") {
    StaticReply r = Plain(405, "method not allowed");
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  const fs::path file = Resolve(root_, path);
  struct stat st{};
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Plain(404, "not found");

  // Collects the headers as it goes. If the read at the end fails, a new plain reply replaces it,
  // so a 500 never carries the long-lived caching headers.
  StaticReply r;
  r.status = 200;
  r.contentType = ContentType(file);
  const std::string name = file.filename().string();
  r.headers.emplace_back("X-Content-Type-Options", "nosniff");
  r.headers.emplace_back("Cache-Control", IsVersioned(name) ? "public, max-age=31536000, immutable" : "no-cache");

  // The gzip copy when there is one, the client takes it, and it is not older than the file.
  fs::path sent = file;
  struct stat gz{};
  const fs::path gzFile = file.string() + ".gz";
  const bool hasGzip = ::stat(gzFile.c_str(), &gz) == 0 && S_ISREG(gz.st_mode) && gz.st_mtime >= st.st_mtime;
  // Sent with the uncompressed file too, so that a shared cache keeps the two forms apart.
  if (hasGzip) r.headers.emplace_back("Vary", "Accept-Encoding");
  if (hasGzip && AcceptsGzip(acceptEncoding)) {
    sent = gzFile;
    // From here on the size and times are those of the compressed copy, which the ETag is built
    // from.
    st = gz;
    r.headers.emplace_back("Content-Encoding", "gzip");
  }
  std::ostringstream tag;
  // std::hex stays in force for all three numbers, so a file of 4096 bytes gives a tag starting
  // with 1000. The suffix keeps the tags of both forms distinct even if size and times agree.
  tag << '"' << std::hex << st.st_size << '-' << st.st_mtime << '-' << st.st_mtim.tv_nsec << (sent == file ? "" : "-gz")
      << '"';
  r.headers.emplace_back("ETag", tag.str());
  if (!ifNoneMatch.empty() && (ifNoneMatch == tag.str() || ifNoneMatch == "*")) {
    r.status = 304;
    return r;
  }
  // HEAD reads it too: the HTTP layer sends its length and drops it.
  if (!ReadAll(sent, r.body)) return Plain(500, "cannot read the file");
  return r;
}

}  // namespace vexa::server
