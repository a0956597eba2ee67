/*
 * Keeps each request's completion under an id until Poll() delivers its result. Start() records
 * the transfer first, so a refused request waits there as done and is reported the same way as one
 * that went out. Poll() lets the transport fill in results, takes the done entries out, then runs
 * their completions. Cancelling erases the entry and aborts it only if the transport holds it.
 */
#include "net/http_client.h"

#include "net/base_url.h"

namespace vexa::net {

HttpClient::HttpClient(HttpClientOptions options, std::unique_ptr<HttpTransport> transport)
    : options_(std::move(options)), transport_(std::move(transport)) {}

HttpClient::~HttpClient() { CancelAll(); }

void HttpClient::CancelAll() {
  auto transfers = std::move(transfers_);
  transfers_.clear();
  for (auto& [id, transfer] : transfers)
    if (transfer.begun && transport_) transport_->Abort(id);
}

void HttpClient::Cancel(int id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  if (it->second.begun && transport_) transport_->Abort(id);
  transfers_.erase(it);
}

int HttpClient::Start(HttpRequest request, Completion completion) {
  const int id = nextId_++;
  Transfer& t = transfers_[id];
  t.completion = std::move(completion);

  auto refuse = [&](std::string why) {
    t.response.error = std::move(why);
    t.done = true;
    return id;
  };
  if (std::string rule = BaseUrl::CheckTarget(request.url, pageOrigin()); !rule.empty()) return refuse(rule);
  for (const auto& [name, value] : request.headers) {
    // A line break in a value would smuggle a header of its own.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
      return refuse("malformed header \"" + name + "\"");
    }
  }
  if (!transport_) return refuse("HTTP client could not be initialised");
  std::string error;
  if (!transport_->Begin(id, request, options_, &error)) return refuse(error);
  // Set only once Begin has accepted the id, so Cancel does not abort one the transport turned
  // down.
  t.begun = true;
  return id;
}

void HttpClient::Poll() {
  if (transport_ && !transfers_.empty()) {
    transport_->Poll([this](int id, HttpResponse response) {
      auto it = transfers_.find(id);
      if (it == transfers_.end()) return;
      // An answered 404 gets the text "HTTP error 404"; when nothing was received, the transport's
      // own error stays.
      if (response.received && !response.ok()) response.error = "HTTP error " + std::to_string(response.status);
      it->second.response = std::move(response);
      it->second.begun = false;
      it->second.done = true;
    });
  }
  // Take the finished transfers out before calling anything: a completion may start or cancel others.
  std::vector<Transfer> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    // Finds refused requests as well, which the transport never reports.
    if (it->second.done) {
      finished.push_back(std::move(it->second));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : finished)
    if (t.completion) t.completion(std::move(t.response));
}

}  // namespace vexa::net
