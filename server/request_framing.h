// Finds where the first HTTP/1.1 request in a buffer ends, before anyone parses it: the event loop
// uses it to hand a worker only whole requests. It reads the header section, Content-Length and
// chunked bodies, and says when the bytes are not yet a request, are one, or can never become one.
#pragma once

#include <cstddef>
#include <string_view>

namespace vexa::server {

struct RequestFrame {
  enum class State {
    Partial,          // more bytes are needed
    Complete,         // the first `size` bytes are one whole request
    HeadersTooLarge,  // no end of the header section within the limit
    Malformed,        // the header section cannot be framed (bad length, bad chunk)
  };
  State state = State::Partial;
  std::size_t size = 0;        // Complete: the request's length; otherwise the header section's, once known
  std::size_t headerSize = 0;  // the header section's length with its blank line, 0 until it has ended
  // The body's length, or where it ends, is in doubt (several lengths, an unknown transfer coding):
  // the connection must close after this request, so nothing after it is read as a request.
  bool closeAfter = false;
  bool expectsContinue = false;  // "Expect: 100-continue" and the body has not come yet
  bool bodyTooLarge = false;     // the declared length (or the chunks so far) exceed the body limit given
  bool chunked = false;          // the body comes in chunks
};

class RequestFraming {
 public:
  // `maxHeaderBytes` bounds the request line and headers; a declared body longer than `maxBodyBytes`
  // is not waited for: the request is complete at its headers, so the refusal goes out at once.
  static RequestFrame Scan(std::string_view bytes, std::size_t maxHeaderBytes, std::size_t maxBodyBytes);
};

}  // namespace vexa::server
