// Executes REST requests over one libcurl easy handle, so consecutive calls of one client
// reuse their connection. TLS peer and host verification stay on; a redirect is never
// followed (it is a response like any other), and only http and https are spoken.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.hpp"
#include "platform/http/errors.hpp"
#include "platform/http/request.hpp"

namespace talvery::http {

// The most bytes a client takes of one reply unless told otherwise: far above the largest reply
// the cloud sends (a state's NCM table is about 2 MB, the product digests of a very large site,
// 200 000 products, about 21 MB).
inline constexpr std::size_t kDefaultReplyLimit = std::size_t{128} * 1024 * 1024;

class Client {
  public:
    Client() = default;

    // The most bytes of one reply this client takes: received from the wire, and inflated over
    // all its content codings. Past it the call ends at once (a body that never ends included):
    // TransportError for the bytes received, DecodingError for the bytes inflated.
    void setReplyLimit(std::size_t bytes) { replyLimit_ = bytes; }
    std::size_t replyLimit() const { return replyLimit_; }

    // Sends `request` to `baseUrl` joined with its resource by one "/". Any HTTP status is a
    // response; no response at all throws ReceiveTimeoutError, DnsError or TransportError (a
    // connection closed before or during the reply among them), and a reply whose body does
    // not decode throws DecodingError.
    Response execute(std::string_view baseUrl, const Request& request);

    // The full address `request` goes to: template filled, query string appended.
    static std::string buildUrl(std::string_view baseUrl, const Request& request);

  private:
    std::size_t replyLimit_ = kDefaultReplyLimit;
    CurlEasy easy_;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
};

}  // namespace talvery::http
