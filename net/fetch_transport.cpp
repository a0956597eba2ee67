#include "net/fetch_transport.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "net/retry_after.h"

EM_JS(char*, vexa_plain_page_origin, (), {
  return stringToNewUTF8(location.protocol === "http:" ? location.origin : "");
});

namespace vexa::net {

std::unique_ptr<HttpTransport> HttpTransport::MakeDefault() { return std::make_unique<FetchTransport>(); }

FetchTransport::~FetchTransport() {
  for (auto& [id, t] : transfers_) Close(*t);
}

// Closing a fetch still in flight calls its error handler at once; `closing` tells End to stay out.
void FetchTransport::Close(Transfer& t) {
  if (!t.fetch) return;
  t.closing = true;
  emscripten_fetch_t* fetch = t.fetch;
  t.fetch = nullptr;
  emscripten_fetch_close(fetch);
}

bool FetchTransport::Begin(int id, const HttpRequest& request, const HttpClientOptions& options, std::string* error) {
  auto t = std::make_unique<Transfer>();
  t->owner = this;
  t->id = id;
  t->maxBody = options.maxBodyBytes;
  const bool post = request.method == HttpRequest::Method::Post;
  if (post) t->body = request.body;
  for (const auto& [name, value] : request.headers) {
    t->headerText.push_back(name);
    t->headerText.push_back(value);
  }
  if (post && !request.contentType.empty()) {
    t->headerText.emplace_back("Content-Type");
    t->headerText.push_back(request.contentType);
  }
  for (const std::string& s : t->headerText) t->headerPointers.push_back(s.c_str());
  t->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = t->headerPointers.data();
  if (post) {
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
  }
  // The browser has no connect time-out of its own to set; the total one bounds both.
  attr.timeoutMSecs = static_cast<unsigned long>(options.totalTimeout.count());
  attr.userData = t.get();
  attr.onsuccess = &Succeeded;
  attr.onerror = &Failed;
  Transfer* raw = t.get();
  transfers_.emplace(id, std::move(t));
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
  // A request the browser refuses at once may have ended, and been closed, already.
  if (!raw->ended) raw->fetch = fetch;
  if (fetch == nullptr) {
    transfers_.erase(id);
    if (error) *error = "HTTP client could not start the request";
    return false;
  }
  return true;
}

std::string FetchTransport::pageOrigin() const {
  char* origin = vexa_plain_page_origin();
  std::string text = origin;
  std::free(origin);
  return text;
}

void FetchTransport::Succeeded(emscripten_fetch_t* fetch) { End(fetch, true); }
void FetchTransport::Failed(emscripten_fetch_t* fetch) { End(fetch, false); }

// Called by the browser between frames; keeps the outcome until the next Poll().
void FetchTransport::End(emscripten_fetch_t* fetch, bool succeeded) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (t->closing) return;
  HttpResponse& r = t->response;
  // The fetch interface answers every status outside 200-299 as a failure; any status at all
  // means a reply arrived, which the client judges as libcurl's replies are.
  if (succeeded || fetch->status != 0) {
    if (fetch->numBytes > t->maxBody) {
      r.error = "response body too large";
    } else {
      r.received = true;
      r.status = fetch->status;
      r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      // The reply's headers, as the browser gives them (the length counts the closing null).
      std::string headers(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
      const std::size_t n = emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
      headers.resize(n > 0 ? n - 1 : 0);
      r.retryAfter = RetryAfter::FromHeaders(headers, std::chrono::system_clock::now());
    }
  } else {
    r.error = fetch->statusText[0] != '\0' ? std::string("request failed: ") + fetch->statusText
                                           : std::string("could not reach the server");
  }
  t->ended = true;
  t->closing = true;
  t->fetch = nullptr;
  emscripten_fetch_close(fetch);
}

void FetchTransport::Abort(int id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Close(*it->second);
  transfers_.erase(it);
}

void FetchTransport::Poll(const Finished& finished) {
  // Collected first: a report may begin or abort other transfers.
  std::vector<std::pair<int, HttpResponse>> done;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second->ended) {
      done.emplace_back(it->first, std::move(it->second->response));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [id, response] : done) finished(id, std::move(response));
}

}  // namespace vexa::net
