// The REST request and response types and their small helpers.
#include "platform/http/request.hpp"

#include <algorithm>

namespace talvery::http {

namespace {

constexpr std::string_view kBodyParamName = "body";

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view methodName(Method method) {
    switch (method) {
        case Method::Get:
            return "GET";
        case Method::Post:
            return "POST";
        case Method::Put:
            return "PUT";
        case Method::Delete:
            return "DELETE";
    }
    return "GET";
}

std::string Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoreCase(key, name)) return value;
    }
    return {};
}

bool Response::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
}

std::string Response::mediaType() const {
    std::string_view type = contentType;
    type = type.substr(0, type.find(';'));
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
    std::string out(type);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

void Request::addParam(ParamKind kind, std::string name, std::string value,
                       std::string contentType) {
    for (auto& p : params_) {
        if (equalsIgnoreCase(p.name, name)) {
            p = Param{kind, std::move(name), std::move(value), std::move(contentType)};
            return;
        }
    }
    params_.push_back(Param{kind, std::move(name), std::move(value), std::move(contentType)});
}

void Request::setBody(std::string value, std::string contentType) {
    if (Param* body = firstBody()) {
        body->value = std::move(value);
        body->contentType = std::move(contentType);
        return;
    }
    addParam(ParamKind::Body, std::string(kBodyParamName), std::move(value),
             std::move(contentType));
}

void Request::clearBody() {
    std::erase_if(params_, [](const Param& p) { return p.kind == ParamKind::Body; });
}

bool Request::removeParam(std::string_view name) {
    return std::erase_if(params_, [&](const Param& p) { return equalsIgnoreCase(p.name, name); }) >
           0;
}

const Param* Request::findParam(std::string_view name) const {
    for (const auto& p : params_) {
        if (equalsIgnoreCase(p.name, name)) return &p;
    }
    return nullptr;
}

const Param* Request::firstBody() const {
    for (const auto& p : params_) {
        if (p.kind == ParamKind::Body) return &p;
    }
    return nullptr;
}

Param* Request::firstBody() { return const_cast<Param*>(std::as_const(*this).firstBody()); }

std::string Request::filledResource(std::string_view resource) const {
    std::string out;
    out.reserve(resource.size());
    std::size_t pos = 0;
    while (pos < resource.size()) {
        std::size_t open = resource.find('{', pos);
        std::size_t close = open == std::string_view::npos ? open : resource.find('}', open);
        if (close == std::string_view::npos) {
            out.append(resource.substr(pos));
            break;
        }
        out.append(resource.substr(pos, open - pos));
        std::string_view name = resource.substr(open + 1, close - open - 1);
        const Param* segment = findParam(name);
        if (segment != nullptr && segment->kind == ParamKind::UrlSegment) {
            out += percentEncode(segment->value);
        } else {
            out.append(resource.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    return out;
}

std::string Request::filledResource() const { return filledResource(resource); }

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace talvery::http
