// Executes REST requests over one libcurl easy handle, so consecutive calls of one client
// reuse their connection. TLS peer and host verification stay on.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/http/curl_handle.hpp"
#include "platform/http/errors.hpp"
#include "platform/http/request.hpp"

namespace talvery::http {

class Client {
  public:
    Client() = default;

    // Sends `request` to `baseUrl` joined with its resource by one "/". Any HTTP status is a
    // response; no response at all throws ReceiveTimeoutError, DnsError or TransportError (a
    // connection closed before or during the reply among them), and a reply whose body does
    // not decode throws DecodingError.
    Response execute(std::string_view baseUrl, const Request& request);

    // The full address `request` goes to: template filled, query string appended.
    static std::string buildUrl(std::string_view baseUrl, const Request& request);

  private:
    CurlEasy easy_;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
};

}  // namespace talvery::http
