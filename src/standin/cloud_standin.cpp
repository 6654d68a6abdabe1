// The cloud stand-in over cpp-httplib: route table, reply sequences, request record.
#include "standin/cloud_standin.hpp"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "core/error.hpp"
#include "standin/gzip.hpp"

namespace talvery::standin {

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
// An idle kept-alive connection holds a worker this long; short, so stopping is quick.
constexpr time_t kKeepAliveSeconds = 1;
// Requests served over one kept-alive connection before the server closes it.
constexpr std::size_t kKeepAliveMaxRequests = 1'000'000;
constexpr std::chrono::milliseconds kStartPoll{1};

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

std::string firstOf(const Fields& fields, std::string_view name, bool ignoreCase) {
    for (const auto& [key, value] : fields) {
        if (ignoreCase ? equalsIgnoreCase(key, name) : key == name) return value;
    }
    return {};
}

std::string stripSlashes(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(path);
}

std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

bool isPlaceholder(std::string_view segment) {
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

bool templateMatches(std::string_view pattern, std::string_view path) {
    auto want = segments(pattern);
    auto got = segments(path);
    if (want.size() != got.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!isPlaceholder(want[i]) && want[i] != got[i]) return false;
    }
    return true;
}

Fields toFields(const httplib::Params& params) { return Fields(params.begin(), params.end()); }

}  // namespace

Reply Reply::json(std::string body, int status) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Reply Reply::text(std::string body, int status, std::string contentType) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

Reply& Reply::withHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

Reply& Reply::gzipped() {
    gzip = true;
    return *this;
}

Reply& Reply::delayed(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}

std::string ReceivedRequest::header(std::string_view name) const {
    return firstOf(headers, name, true);
}

bool ReceivedRequest::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
}

std::string ReceivedRequest::field(std::string_view name) const {
    for (const Fields* fields : {&queryFields, &formFields}) {
        for (const auto& [key, value] : *fields) {
            if (key == name) return value;
        }
    }
    return {};
}

struct CloudStandin::State {
    struct Route {
        std::string method;
        std::string path;
        std::variant<std::vector<Reply>, Handler> answer;
        std::size_t next = 0;  // position in a sequence
    };

    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    bool tls = false;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<Route> routes;
    std::vector<ReceivedRequest> record;

    void setRoute(std::string method, std::string path,
                  std::variant<std::vector<Reply>, Handler> answer) {
        std::lock_guard lock(mutex);
        path = stripSlashes(path);
        for (auto& r : routes) {
            if (r.method == method && r.path == path) {
                r.answer = std::move(answer);
                r.next = 0;
                return;
            }
        }
        routes.push_back(Route{std::move(method), std::move(path), std::move(answer), 0});
    }

    // The reply for `request`, or nullopt when no route matches.
    std::optional<Reply> answerFor(const ReceivedRequest& request) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            Route* found = nullptr;
            for (auto& r : routes) {
                if (r.method == request.method && r.path == request.path) {
                    found = &r;
                    break;
                }
            }
            if (found == nullptr) {
                for (auto& r : routes) {
                    if (r.method == request.method && templateMatches(r.path, request.path)) {
                        found = &r;
                        break;
                    }
                }
            }
            if (found == nullptr) return std::nullopt;
            if (auto* sequence = std::get_if<std::vector<Reply>>(&found->answer)) {
                if (sequence->empty()) return std::nullopt;
                const std::size_t at = std::min(found->next, sequence->size() - 1);
                ++found->next;
                return (*sequence)[at];
            }
            handler = std::get<Handler>(found->answer);
        }
        return handler(request);
    }

    void serve(const httplib::Request& in, httplib::Response& out) {
        ReceivedRequest request;
        request.method = in.method;
        request.path = stripSlashes(in.path);
        if (std::size_t q = in.target.find('?'); q != std::string::npos) {
            request.query = in.target.substr(q + 1);
            httplib::Params query;
            httplib::detail::parse_query_text(request.query, query);
            request.queryFields = toFields(query);
        }
        request.headers = Fields(in.headers.begin(), in.headers.end());
        request.body = in.body;
        request.remotePort = in.remote_port;
        if (in.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
            httplib::Params form;
            httplib::detail::parse_query_text(in.body, form);
            request.formFields = toFields(form);
        }
        {
            std::lock_guard lock(mutex);
            record.push_back(request);
        }

        std::optional<Reply> reply = answerFor(request);
        if (!reply) {
            reply = Reply::text("no route for " + request.method + " /" + request.path, 404);
        }
        if (reply->delay.count() > 0) {
            std::unique_lock lock(mutex);
            stopping.wait_for(lock, reply->delay, [this] { return stopped; });
        }

        out.status = reply->status;
        for (const auto& [name, value] : reply->headers) out.set_header(name, value);
        out.set_header("Content-Type", reply->contentType);
        if (reply->gzip &&
            httplib::detail::encoding_type(in, out) != httplib::detail::EncodingType::Gzip) {
            // httplib compresses some content types by itself when the client accepts gzip;
            // the others are compressed here, so the body is compressed exactly once.
            out.set_header("Content-Encoding", "gzip");
            out.body = gzipCompress(reply->body);
        } else {
            out.body = std::move(reply->body);
        }
    }

    void start(std::unique_ptr<httplib::Server> made, bool isTls) {
        server = std::move(made);
        tls = isTls;
        if (!server->is_valid()) throw Error("stand-in: servidor HTTP inválido (certificado?)");
        server->set_tcp_nodelay(true);
        server->set_keep_alive_timeout(kKeepAliveSeconds);
        server->set_keep_alive_max_count(kKeepAliveMaxRequests);
        auto handler = [this](const httplib::Request& in, httplib::Response& out) {
            serve(in, out);
        };
        const std::string any = ".*";
        server->Get(any, handler);
        server->Post(any, handler);
        server->Put(any, handler);
        server->Delete(any, handler);
        server->Patch(any, handler);
        port = server->bind_to_any_port(std::string(kLoopback));
        if (port <= 0) throw Error("stand-in: nenhuma porta livre em 127.0.0.1");
        listener = std::thread([this] { server->listen_after_bind(); });
        // stop() only takes effect on a running server; until the accept loop runs it would
        // be lost and the join would wait forever.
        while (!server->is_running()) std::this_thread::sleep_for(kStartPoll);
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            if (stopped) return;
            stopped = true;
        }
        stopping.notify_all();
        if (server) server->stop();
        if (listener.joinable()) listener.join();
    }
};

CloudStandin::CloudStandin() : state_(std::make_unique<State>()) {
    state_->start(std::make_unique<httplib::Server>(), false);
}

CloudStandin::CloudStandin(const TlsFiles& tls) : state_(std::make_unique<State>()) {
    state_->start(std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str()),
                  true);
}

CloudStandin::~CloudStandin() { state_->stop(); }

int CloudStandin::port() const { return state_->port; }

std::string CloudStandin::baseUrl() const {
    return std::string(state_->tls ? "https://" : "http://") + std::string(kLoopback) + ":" +
           std::to_string(state_->port) + "/";
}

void CloudStandin::route(std::string method, std::string path, Reply reply) {
    state_->setRoute(std::move(method), std::move(path), std::vector<Reply>{std::move(reply)});
}

void CloudStandin::route(std::string method, std::string path, std::vector<Reply> sequence) {
    state_->setRoute(std::move(method), std::move(path), std::move(sequence));
}

void CloudStandin::route(std::string method, std::string path, Handler handler) {
    state_->setRoute(std::move(method), std::move(path), std::move(handler));
}

void CloudStandin::routine(const std::string& rotina, const std::string& funcao, Handler handler) {
    route("POST", rotina + "/" + funcao, std::move(handler));
}

void CloudStandin::routine(const std::string& rotina, const std::string& funcao, Reply reply) {
    route("POST", rotina + "/" + funcao, std::move(reply));
}

void CloudStandin::routine(const std::string& rotina, const std::string& funcao,
                           std::vector<Reply> sequence) {
    route("POST", rotina + "/" + funcao, std::move(sequence));
}

void CloudStandin::clearRoutes() {
    std::lock_guard lock(state_->mutex);
    state_->routes.clear();
}

std::vector<ReceivedRequest> CloudStandin::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->record;
}

std::vector<ReceivedRequest> CloudStandin::received(std::string_view method,
                                                    std::string_view path) const {
    std::lock_guard lock(state_->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto& r : state_->record) {
        if (r.method == method && r.path == stripSlashes(path)) out.push_back(r);
    }
    return out;
}

std::size_t CloudStandin::count(std::string_view method, std::string_view path) const {
    return received(method, path).size();
}

void CloudStandin::clearReceived() {
    std::lock_guard lock(state_->mutex);
    state_->record.clear();
}

void CloudStandin::stop() { state_->stop(); }

}  // namespace talvery::standin
