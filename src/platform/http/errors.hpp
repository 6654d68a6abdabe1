// The failures of the HTTP layer, by what the caller does about them.
#pragma once

#include <string>

#include "core/error.hpp"

namespace talvery::http {

// No response was received: connection refused or reset, TLS failure, and the rest.
class TransportError : public Error {
  public:
    TransportError(const std::string& what, int curlCode) : Error(what), curlCode_(curlCode) {}
    int curlCode() const { return curlCode_; }

  private:
    int curlCode_;
};

// The request went out (the connection was made) but the reply did not arrive in time.
// The server may have acted on it, so callers never repeat it blindly.
class ReceiveTimeoutError : public TransportError {
  public:
    using TransportError::TransportError;
};

// A reply arrived but its body could not be decoded: a content coding that is unknown, damaged
// or cut short (a gzip stream without its end). Like a time-out, the server may have acted on
// the request.
class DecodingError : public TransportError {
  public:
    using TransportError::TransportError;
};

// The host name of the address did not resolve.
class DnsError : public TransportError {
  public:
    using TransportError::TransportError;
};

}  // namespace talvery::http
