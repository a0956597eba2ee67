#include "net/http_client.h"

#include <curl/curl.h>

#include "net/base_url.h"

namespace vexa::net {

struct HttpClient::Transfer {
  struct EasyDeleter { void operator()(CURL* easy) const { curl_easy_cleanup(easy); } };
  struct ListDeleter { void operator()(curl_slist* list) const { curl_slist_free_all(list); } };

  int id = 0;
  HttpRequest request;
  Completion completion;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_slist, ListDeleter> headers;
  bool attached = false;  // added to the multi handle
  bool done = false;      // result ready, completion due in this or the next Poll()
  bool bodyTooLarge = false;
  std::size_t maxBody = 0;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
};

// Returning less than offered makes libcurl abort the transfer with a write error.
std::size_t HttpClient::AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->response.body.size() + bytes > transfer->maxBody) {
    transfer->bodyTooLarge = true;
    return 0;
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

void HttpClient::MultiDeleter::operator()(void* multi) const { curl_multi_cleanup(static_cast<CURLM*>(multi)); }

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_.reset(curl_multi_init());
}

HttpClient::~HttpClient() {
  CancelAll();
  multi_.reset();
  curl_global_cleanup();
}

void HttpClient::CancelAll() {
  auto transfers = std::move(transfers_);
  transfers_.clear();
  for (auto& [id, transfer] : transfers) {
    if (transfer->attached) curl_multi_remove_handle(static_cast<CURLM*>(multi_.get()), transfer->easy.get());
  }
}

void HttpClient::Cancel(int id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  if (it->second->attached) curl_multi_remove_handle(static_cast<CURLM*>(multi_.get()), it->second->easy.get());
  transfers_.erase(it);
}

int HttpClient::Start(HttpRequest request, Completion completion) {
  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = nextId_++;
  t.request = std::move(request);
  t.completion = std::move(completion);
  t.maxBody = options_.maxBodyBytes;
  transfers_.emplace(t.id, std::move(transfer));

  auto refuse = [&](std::string why) {
    t.response.error = std::move(why);
    t.done = true;
    return t.id;
  };
  if (std::string rule = BaseUrl::CheckTarget(t.request.url); !rule.empty()) return refuse(rule);
  if (!multi_) return refuse("HTTP client could not be initialised");
  t.easy.reset(curl_easy_init());
  if (!t.easy) return refuse("HTTP client could not be initialised");

  CURL* e = t.easy.get();
  curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caBundlePath.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caBundlePath.c_str());
  // A proxy from the environment would carry a plain-HTTP loopback request, unencrypted, off the
  // machine; the loopback backend is always reached directly.
  if (BaseUrl::IsLoopbackTarget(t.request.url)) curl_easy_setopt(e, CURLOPT_PROXY, "");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);

  curl_slist* list = nullptr;
  auto addHeader = [&](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
  };
  for (const auto& [name, value] : t.request.headers) {
    // A line break in a value would smuggle a header of its own.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
      return refuse("malformed header \"" + name + "\"");
    }
    // libcurl drops "Name: " with nothing after it; "Name;" is its way to send an empty value.
    addHeader(value.empty() ? name + ";" : name + ": " + value);
  }
  if (t.request.method == HttpRequest::Method::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.c_str());
    if (!t.request.contentType.empty()) addHeader("Content-Type: " + t.request.contentType);
    addHeader("Expect:");  // no 100-continue round trip for small forms
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  t.headers.reset(list);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_.get()), e) != CURLM_OK) {
    return refuse("HTTP client could not start the request");
  }
  t.attached = true;
  return t.id;
}

void HttpClient::Finish(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  if (t.attached) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_.get()), t.easy.get());
    t.attached = false;
  }
  t.done = true;
  HttpResponse& r = t.response;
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
    if (!r.ok()) r.error = "HTTP error " + std::to_string(status);
    return;
  }
  r.received = false;
  r.status = 0;
  r.body.clear();
  if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "response body too large";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = std::string("request timed out") + (t.errorBuffer[0] ? std::string(": ") + t.errorBuffer : "");
  } else {
    r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
  }
}

void HttpClient::Poll() {
  if (multi_ && !transfers_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_.get());
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (t) Finish(*t, msg->data.result);
    }
  }
  // Take the finished transfers out before calling anything: a completion may start or cancel others.
  std::vector<std::unique_ptr<Transfer>> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second->done) {
      finished.push_back(std::move(it->second));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : finished) {
    if (t->completion) t->completion(std::move(t->response));
  }
}

}  // namespace vexa::net
