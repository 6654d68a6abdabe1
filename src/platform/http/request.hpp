// The REST request and response the cloud client and the dataset build and read: a method,
// a resource template, named parameters by kind, and after execution the decoded response.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.hpp"

namespace talvery::http {

enum class Method : std::uint8_t {
    Get,     // parameters in the query string, no body
    Post,    // body, or the form fields as an url-encoded body
    Put,     // like Post
    Delete,  // parameters in the query string, body when one is given
};

std::string_view methodName(Method method);

enum class ParamKind : std::uint8_t {
    Header,       // an HTTP header, value sent as given
    QueryOrForm,  // query string field; form field of a Post/Put that has no body
    UrlSegment,   // fills "{name}" in the resource template, percent-encoded
    Body,         // the request body, sent with the parameter's content type
};

struct Param {
    ParamKind kind = ParamKind::QueryOrForm;
    std::string name;
    std::string value;
    std::string contentType;  // Body only
};

// A request starts with this time-out; the cloud client reads it as "not chosen by the caller".
inline constexpr int kDefaultTimeoutMs = 30000;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Header and parameter names compare without regard to ASCII case.
using text::equalsIgnoreCase;

struct Response {
    int status = 0;
    HeaderList headers;       // in arrival order, names as sent by the server
    std::string content;      // decompressed and converted to UTF-8
    std::string contentType;  // the Content-Type header as received

    // First header of that name, ASCII case ignored; the empty text when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // The media type of Content-Type, lower-case and without parameters ("application/json").
    std::string mediaType() const;
};

class Request {
  public:
    Request() = default;
    Request(Method method, std::string resource) : method(method), resource(std::move(resource)) {}

    Method method = Method::Get;
    std::string resource;        // may hold "{name}" placeholders for UrlSegment parameters
    std::string accept;          // Accept header; none when empty
    std::string acceptEncoding;  // Accept-Encoding; the response is decoded accordingly
    int timeoutMs = kDefaultTimeoutMs;
    int tag = 0;  // free for the caller (the cloud client reads 1 as "do not evaluate")
    std::optional<Response> response;  // the last response received for this request

    // A parameter added under a name already present (ASCII case ignored) replaces it in place.
    void addParam(ParamKind kind, std::string name, std::string value,
                  std::string contentType = {});
    void setHeader(std::string name, std::string value) {
        addParam(ParamKind::Header, std::move(name), std::move(value));
    }
    void setBody(std::string value, std::string contentType);
    // Removes every body parameter.
    void clearBody();
    bool removeParam(std::string_view name);

    const Param* findParam(std::string_view name) const;
    const Param* firstBody() const;
    Param* firstBody();
    const std::vector<Param>& params() const { return params_; }

    // The resource with each "{name}" filled from its UrlSegment parameter, percent-encoded;
    // a placeholder without parameter stays as written.
    std::string filledResource() const;
    std::string filledResource(std::string_view resource) const;

  private:
    std::vector<Param> params_;
};

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string percentEncode(std::string_view text);

}  // namespace talvery::http
