// REST request execution over libcurl: URL and body building, header capture, decoding.
#include "platform/http/client.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "platform/http/charset.hpp"
#include "platform/http/content_coding.hpp"

namespace talvery::http {

namespace {

constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
constexpr long kVerifyHostAndName = 2L;
constexpr const char* kProtocols = "http,https";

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

std::string tooLarge(std::size_t limit) {
    return "Resposta maior que o limite de " + std::to_string(limit) + " bytes";
}

// One call's reply as it arrives. The body is decoded as its bytes come, so that a reply past
// the limit, received or inflated, ends the transfer there; the failure is kept for after it,
// never thrown through libcurl.
struct Transfer {
    const Request* request = nullptr;
    std::size_t limit = 0;
    std::size_t received = 0;
    std::optional<ContentDecoder> decoder;
    bool stillEncoded = false;
    HeaderList headers;
    std::exception_ptr failure;

    // Chosen at the first byte of the body, when the final reply's headers are all in.
    void startBody() {
        const std::string contentEncoding = headerOf(headers, "Content-Encoding");
        // A body whose encoding was not asked for is left encoded: bytes, not text yet.
        stillEncoded = request->acceptEncoding.empty() && !contentEncoding.empty() &&
                       !equalsIgnoreCase(contentEncoding, "identity");
        decoder.emplace(stillEncoded ? std::string_view() : std::string_view(contentEncoding),
                        limit);
    }

    static std::string headerOf(const HeaderList& list, std::string_view name) {
        for (const auto& [key, value] : list) {
            if (equalsIgnoreCase(key, name)) return value;
        }
        return {};
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    try {
        transfer->received += n;
        if (transfer->received > transfer->limit) {
            throw TransportError(tooLarge(transfer->limit), CURLE_FILESIZE_EXCEEDED);
        }
        if (!transfer->decoder) transfer->startBody();
        transfer->decoder->feed(std::string_view(data, n));
    } catch (...) {
        transfer->failure = std::current_exception();
        return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
    }
    return n;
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
    transfer.request = &request;
    transfer.limit = replyLimit_;
    errorText_.fill('\0');
    easy_.setOption(CURLOPT_URL, url.c_str());
    easy_.setOption(CURLOPT_ERRORBUFFER, errorText_.data());
    easy_.setOption(CURLOPT_NOSIGNAL, 1L);
    easy_.setOption(CURLOPT_SSL_VERIFYPEER, 1L);
    easy_.setOption(CURLOPT_SSL_VERIFYHOST, kVerifyHostAndName);
    easy_.setOption(CURLOPT_PROTOCOLS_STR, kProtocols);
    // A redirect is the caller's to judge (the cloud client reads it as a failed call): never
    // followed, so no https address can hand a call over to http.
    easy_.setOption(CURLOPT_FOLLOWLOCATION, 0L);
    // A reply that announces a longer body is refused before any of it is read.
    easy_.setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(
                        replyLimit_, std::numeric_limits<curl_off_t>::max())));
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
    if (transfer.failure) {
        // The body was refused on its way in: too large, or not decodable.
        try {
            std::rethrow_exception(transfer.failure);
        } catch (const DecodingError& e) {
            throw DecodingError(e.what() + where(), e.curlCode());
        } catch (const TransportError& e) {
            throw TransportError(e.what() + where(), e.curlCode());
        }
    }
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
        if (code == CURLE_FILESIZE_EXCEEDED) {
            throw TransportError(tooLarge(replyLimit_) + ": " + detail + where(), code);
        }
        throw TransportError(what, code);
    }

    Response response;
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.headers = std::move(transfer.headers);
    response.contentType = response.header("Content-Type");
    std::string body;
    if (transfer.decoder) {
        try {
            body = transfer.decoder->finish();
        } catch (const DecodingError& e) {
            throw DecodingError(e.what() + where(), e.curlCode());
        }
    }
    if (transfer.stillEncoded) {
        response.content = std::move(body);
        return response;
    }
    response.content = toUtf8(std::move(body), charsetOf(response.contentType));
    return response;
}

}  // namespace talvery::http
