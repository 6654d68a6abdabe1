// REST request execution over libcurl: URL and body building, header capture, decoding.
#include "platform/http/client.hpp"

#include <algorithm>

#include "platform/http/charset.hpp"
#include "platform/http/content_coding.hpp"

namespace talvery::http {

namespace {

constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
constexpr long kVerifyHostAndName = 2L;

bool bodyGoesAsForm(const Request& request) {
    return (request.method == Method::Post || request.method == Method::Put) &&
           request.firstBody() == nullptr;
}

std::string encodedFields(const Request& request) {
    std::string out;
    for (const auto& p : request.params()) {
        if (p.kind != ParamKind::QueryOrForm) continue;
        if (!out.empty()) out.push_back('&');
        out += percentEncode(p.name);
        out.push_back('=');
        out += percentEncode(p.value);
    }
    return out;
}

// A CR or LF inside a header would let a value start a header of its own.
void checkHeaderText(const Param& p) {
    auto bad = [](char c) { return c == '\r' || c == '\n'; };
    if (p.name.empty() || std::any_of(p.name.begin(), p.name.end(), bad) ||
        std::any_of(p.value.begin(), p.value.end(), bad) || p.name.find(':') != std::string::npos) {
        throw Error("Cabeçalho HTTP inválido: \"" + p.name + "\"");
    }
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

struct Transfer {
    std::string body;
    HeaderList headers;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<Transfer*>(user)->body.append(data, size * count);
    return size * count;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim 1xx reply or a redirect came before this one.
        transfer->headers.clear();
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        transfer->headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                       std::string(trimmed(line.substr(colon + 1))));
    }
    return size * count;
}

}  // namespace

std::string Client::buildUrl(std::string_view baseUrl, const Request& request) {
    std::string url(baseUrl);
    while (!url.empty() && url.back() == '/') url.pop_back();
    std::string_view resource = request.resource;
    while (!resource.empty() && resource.front() == '/') resource.remove_prefix(1);
    if (!resource.empty()) {
        url.push_back('/');
        url += request.filledResource(resource);
    }
    if (!bodyGoesAsForm(request)) {
        std::string query = encodedFields(request);
        if (!query.empty()) {
            url.push_back(url.find('?') == std::string::npos ? '?' : '&');
            url += query;
        }
    }
    return url;
}

Response Client::execute(std::string_view baseUrl, const Request& request) {
    const std::string url = buildUrl(baseUrl, request);

    CurlSlist headers;
    for (const auto& p : request.params()) {
        if (p.kind != ParamKind::Header) continue;
        checkHeaderText(p);
        // libcurl drops "Name:" with nothing after it; "Name;" sends the header empty.
        headers.append(p.value.empty() ? p.name + ";" : p.name + ": " + p.value);
    }
    if (!request.accept.empty()) headers.append("Accept: " + request.accept);
    // Asked for by a header of our own, not through libcurl's decoder: the body is decoded
    // here, strictly (content_coding.hpp).
    if (!request.acceptEncoding.empty()) {
        headers.append("Accept-Encoding: " + request.acceptEncoding);
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    headers.append("Expect:");

    // The body is sent from where it lies; only a form is built here.
    std::string form;
    const std::string* payload = nullptr;
    if (const Param* body = request.firstBody()) {
        payload = &body->value;
        if (!body->contentType.empty()) headers.append("Content-Type: " + body->contentType);
    } else if (bodyGoesAsForm(request)) {
        form = encodedFields(request);
        payload = &form;
        headers.append("Content-Type: " + std::string(kFormContentType));
    }

    // The handle is not reset between calls (a reset costs more than the options it clears):
    // every option a call may set is set on every call, the method and body ones to their
    // defaults where this call has none, so nothing of the call before carries over.
    Transfer transfer;
    errorText_.fill('\0');
    easy_.setOption(CURLOPT_URL, url.c_str());
    easy_.setOption(CURLOPT_ERRORBUFFER, errorText_.data());
    easy_.setOption(CURLOPT_NOSIGNAL, 1L);
    easy_.setOption(CURLOPT_SSL_VERIFYPEER, 1L);
    easy_.setOption(CURLOPT_SSL_VERIFYHOST, kVerifyHostAndName);
    easy_.setOption(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    easy_.setOption(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
    easy_.setOption(CURLOPT_HTTPHEADER, headers.get());
    easy_.setOption(CURLOPT_WRITEFUNCTION, onBody);
    easy_.setOption(CURLOPT_WRITEDATA, &transfer);
    easy_.setOption(CURLOPT_HEADERFUNCTION, onHeader);
    easy_.setOption(CURLOPT_HEADERDATA, &transfer);
    if (payload != nullptr) {
        easy_.setOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload->size()));
        easy_.setOption(CURLOPT_POSTFIELDS, payload->c_str());
    } else {
        easy_.setOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
        easy_.setOption(CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
        // After the body options, which make the handle a POST one.
        easy_.setOption(CURLOPT_HTTPGET, 1L);
    }
    easy_.setOption(CURLOPT_CUSTOMREQUEST,
                    request.method == Method::Get
                        ? static_cast<const char*>(nullptr)
                        : std::string(methodName(request.method)).c_str());

    const auto where = [&] {
        return " (" + std::string(methodName(request.method)) + " " + url + ")";
    };
    const CURLcode code = easy_.tryPerform();
    if (code != CURLE_OK) {
        const std::string detail =
            errorText_[0] != '\0' ? errorText_.data() : curl_easy_strerror(code);
        const std::string what = detail + where();
        if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY) {
            throw DnsError(what, code);
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            long sent = 0;
            curl_easy_getinfo(easy_.get(), CURLINFO_REQUEST_SIZE, &sent);
            if (sent > 0) throw ReceiveTimeoutError(what, code);
        }
        throw TransportError(what, code);
    }

    Response response;
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.headers = std::move(transfer.headers);
    response.contentType = response.header("Content-Type");
    const std::string contentEncoding = response.header("Content-Encoding");
    // A body whose encoding was not asked for is left encoded: bytes, not text yet.
    const bool stillEncoded = request.acceptEncoding.empty() && !contentEncoding.empty() &&
                              !equalsIgnoreCase(contentEncoding, "identity");
    if (stillEncoded) {
        response.content = std::move(transfer.body);
        return response;
    }
    std::string decoded;
    try {
        decoded = decodeContent(std::move(transfer.body), contentEncoding);
    } catch (const DecodingError& e) {
        throw DecodingError(e.what() + where(), e.curlCode());
    }
    response.content = toUtf8(std::move(decoded), charsetOf(response.contentType));
    return response;
}

}  // namespace talvery::http
