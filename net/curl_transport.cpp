/*
 * Runs HTTP requests through one libcurl multi handle: Begin configures an easy handle and adds
 * it, and Poll advances the transfers and reports those that ended. Each running request owns a
 * Transfer, kept in transfers_ under the caller's id, which holds the memory libcurl points into.
 * AppendBody gathers the reply while Poll runs, and Outcome turns the ended transfer into an
 * HttpResponse.
 */
#include "net/curl_transport.h"

#include <curl/curl.h>

#include "net/base_url.h"
#include "net/http_client.h"

namespace vexa::net {

// libcurl holds raw pointers to the body, the header list, the error buffer and the Transfer
// itself, so the object must stay at one address while its handle is in use.
struct CurlTransport::Transfer {
  struct EasyDeleter { void operator()(CURL* easy) const { curl_easy_cleanup(easy); } };
  struct ListDeleter { void operator()(curl_slist* list) const { curl_slist_free_all(list); } };

  std::string body;  // the request's, kept alive while libcurl sends it
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_slist, ListDeleter> headers;
  bool bodyTooLarge = false;
  std::size_t maxBody = 0;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
};

// A program can hold only one definition of this function, so this transport and the fetch one
// cannot be linked together.
std::unique_ptr<HttpTransport> HttpTransport::MakeDefault() { return std::make_unique<CurlTransport>(); }

// Returning less than offered makes libcurl abort the transfer with a write error.
std::size_t CurlTransport::AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // With a cap of 100 and 90 bytes held, 10 more are accepted, while 20 more end the transfer and
  // none of them is stored. The flag lets Outcome tell this from other write errors.
  if (transfer->response.body.size() + bytes > transfer->maxBody) {
    transfer->bodyTooLarge = true;
    return 0;
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

void CurlTransport::MultiDeleter::operator()(void* multi) const { curl_multi_cleanup(static_cast<CURLM*>(multi)); }

CurlTransport::CurlTransport() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // If this yields null, Begin refuses each request and Poll returns at once.
  multi_.reset(curl_multi_init());
}

CurlTransport::~CurlTransport() {
  // The order matters: easy handles leave the multi handle before they are destroyed, and the
  // global cleanup comes after the last handle is gone.
  for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_.get()), t->easy.get());
  transfers_.clear();
  multi_.reset();
  curl_global_cleanup();
}

void CurlTransport::Abort(int id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  // The handle must be detached first, because erasing the entry destroys it.
  curl_multi_remove_handle(static_cast<CURLM*>(multi_.get()), it->second->easy.get());
  transfers_.erase(it);
}

// The id must not belong to a running transfer, since emplace keeps the existing entry. On failure
// the local Transfer is destroyed with its handle and the id never enters the map.
bool CurlTransport::Begin(int id, const HttpRequest& request, const HttpClientOptions& options, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!multi_) return fail("HTTP client could not be initialised");
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.maxBody = options.maxBodyBytes;
  t.body = request.body;
  t.easy.reset(curl_easy_init());
  if (!t.easy) return fail("HTTP client could not be initialised");

  CURL* e = t.easy.get();
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A 3xx reply therefore comes back to the caller with its own status.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caBundlePath.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caBundlePath.c_str());
  // A proxy from the environment would carry a plain-HTTP loopback request, unencrypted, off the
  // machine; the loopback backend is always reached directly.
  if (BaseUrl::IsLoopbackTarget(request.url)) curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  // This stops a reply whose announced length is over the cap; AppendBody enforces the cap on the
  // bytes that arrive, announced or not.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);

  curl_slist* list = nullptr;
  auto addHeader = [&](const std::string& line) {
    // A failed append returns null and leaves the old list intact, so list is replaced only on
    // success; otherwise the earlier headers would be lost.
    if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
  };
  for (const auto& [name, value] : request.headers) {
    // libcurl drops "Name: " with nothing after it; "Name;" is its way to send an empty value.
    addHeader(value.empty() ? name + ";" : name + ": " + value);
  }
  if (request.method == HttpRequest::Method::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The explicit size allows null bytes in the body. CURLOPT_POSTFIELDS does not copy, hence the
    // pointer into t.body and not into the request.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
    if (!request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
    addHeader("Expect:");  // no 100-continue round trip for small forms
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // Ownership passes after the last append, because the first append is what creates the list's
  // head.
  t.headers.reset(list);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_.get()), e) != CURLM_OK)
    return fail("HTTP client could not start the request");
  // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl stay
  // valid.
  transfers_.emplace(id, std::move(transfer));
  return true;
}

// Moves the response out, so it can run only once per transfer. A completed exchange counts as
// received whatever its status: a 404 gives received true and status 404.
HttpResponse CurlTransport::Outcome(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  HttpResponse r = std::move(t.response);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    r.received = true;
    r.status = status;
    // libcurl reads both forms of the header; 0 means none was sent (or it could not be read).
    curl_off_t wait = 0;
    if (curl_easy_getinfo(t.easy.get(), CURLINFO_RETRY_AFTER, &wait) == CURLE_OK && wait > 0) {
      r.retryAfter = std::chrono::seconds(wait);
    }
    return r;
  }
  r.received = false;
  r.status = 0;
  // Part of the body may have arrived before the failure; it is dropped.
  r.body.clear();
  if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "response body too large";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = std::string("request timed out") + (t.errorBuffer[0] ? std::string(": ") + t.errorBuffer : "");
  } else {
    r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
  }
  return r;
}

void CurlTransport::Poll(const Finished& finished) {
  if (!multi_ || transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_.get());
  int running = 0;
  curl_multi_perform(multi, &running);
  // Collected first: a report may begin or abort other transfers.
  std::vector<std::pair<int, HttpResponse>> done;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->easy.get() != msg->easy_handle) continue;
      // The result is read before the handle is removed, as removal may invalidate msg. Outcome
      // must run before the erase, because it still queries the easy handle.
      const int result = msg->data.result;
      curl_multi_remove_handle(multi, it->second->easy.get());
      done.emplace_back(it->first, Outcome(*it->second, result));
      transfers_.erase(it);
      break;
    }
  }
  // These transfers have already left the map, so a callback may begin a new one under the same
  // id.
  for (auto& [id, response] : done) finished(id, std::move(response));
}

}  // namespace vexa::net
