// The cloud stand-in over cpp-httplib: route table, reply sequences, request record, faults.
#include "standin/cloud_standin.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "core/error.hpp"
#include "core/text.hpp"
#include "standin/gzip.hpp"

namespace talvery::standin {

namespace {

// Runs a local HTTP or HTTPS server that answers with replies set up beforehand and keeps a record
// of the requests it receives. Callers register routes, each holding a reply sequence or a handler
// function, and read the record back. A request first passes the pre-routing check, which may cut
// the connection before its body is read; otherwise serve records it, picks the reply, runs the
// hook, waits out the delay and writes the answer or the fault. Server threads and callers share
// the routes, the record, the hook and the stop flag under one mutex, which is released before
// handlers, hooks and socket work run.
constexpr std::string_view kLoopback = "127.0.0.1";
// An idle kept-alive connection holds a worker this long; short, so stopping is quick.
constexpr time_t kKeepAliveSeconds = 1;
// Requests served over one kept-alive connection before the server closes it.
constexpr std::size_t kKeepAliveMaxRequests = 1'000'000;
constexpr std::chrono::milliseconds kStartPoll{1};
// What an endless body sends at a time, at least.
constexpr std::size_t kEndlessChunk = 64 * 1024;

using text::equalsIgnoreCase;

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

// The pieces are views into `path`, so its text must outlive them. Empty pieces are kept: "a//b"
// gives "a", "" and "b", and an empty path gives one empty piece. On the last piece the count
// passed to substr is huge and is clamped to the end of the text.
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
    // The size test comes first because front and back are undefined on an empty segment, which
    // "a//b" does produce.
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

// A placeholder stands for exactly one segment, whatever its text: "a/{id}/c" matches "a/17/c" but
// not "a/17/18/c", which has four segments against three. The name inside the braces is not used.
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

// The server's end of the connection from 127.0.0.1:`remotePort` to `serverPort`, among the
// process's open descriptors; -1 when there is none.
int connectionDescriptor(int serverPort, int remotePort) {
    std::error_code error;
    // With the error_code overload, a directory that cannot be opened gives an empty loop, and so
    // -1, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::optional<std::int32_t> fd = text::tryParseInt32(entry.path().filename().string());
        if (!fd) continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t size = sizeof local;
        // Descriptors that are not sockets fail getsockname and are skipped. Testing the local
        // port against the server's port matters when the client lives in the same process: with
        // server port 40001 and client port 51234, the client's own descriptor has local port
        // 51234 and is passed over.
        if (getsockname(*fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != serverPort) {
            continue;
        }
        // getsockname has overwritten `size` with the length it stored, so it is set again before
        // the next call. The listening socket shares the server's port but has no peer, so
        // getpeername fails on it.
        size = sizeof peer;
        if (getpeername(*fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
            ntohs(peer.sin_port) == remotePort) {
            return *fd;
        }
    }
    return -1;
}

// Closes a connection at once, under httplib, which has no way to end one without a reply:
// its descriptor is swapped for one on /dev/null, so the socket's last descriptor goes (the
// client sees the connection end) while httplib finishes on a descriptor that neither reads
// nor sends anything (and raises no SIGPIPE), then closes that one as its own.
void dropConnection(int serverPort, int remotePort) {
    const int fd = connectionDescriptor(serverPort, remotePort);
    if (fd < 0) throw Error("stand-in: conexão do pedido não encontrada");
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0) throw Error("stand-in: /dev/null não abre");
    // dup3 closes the socket and puts /dev/null under the same number in one step, so no other
    // thread can be handed that number in between. The close-on-exec flag is not carried over by
    // duplication and has to be given again.
    const int swapped = dup3(devNull, fd, O_CLOEXEC);
    close(devNull);
    if (swapped < 0) throw Error("stand-in: a conexão do pedido não fecha");
}

// The body exactly as given, never compressed again by httplib; the connection closes after
// the first `sendOnly` bytes when that is short of the whole. `bytes` must not be empty.
void sendBytes(httplib::Response& out, const std::string& contentType, std::string bytes,
               std::size_t sendOnly) {
    // The length is read before the lambda's capture moves `bytes` away, since the order in which
    // call arguments are evaluated is not fixed.
    const std::size_t length = bytes.size();
    out.set_content_provider(
        length, contentType,
        [bytes = std::move(bytes), sendOnly](std::size_t offset, std::size_t,
                                             httplib::DataSink& sink) {
            // The declared length is always the whole body, while only `sendOnly` bytes are
            // written. For 10 bytes with `sendOnly` 5, the client is told 10, receives 5, and the
            // false returned below makes httplib give up the connection. With `sendOnly` equal to
            // the size, everything is written and true is returned.
            if (offset < sendOnly && !sink.write(bytes.data() + offset, sendOnly - offset)) {
                return false;
            }
            return sendOnly == bytes.size();
        });
}

// CloseBeforeReading can still arrive here, after the body was read, when a handler function
// returns it, because the early check looks only at reply sequences. A CloseMidBody with an empty
// body has no middle to stop at, and sendBytes does not take empty bodies, so it is treated as a
// plain close.
bool closesWithoutReply(const Reply& reply) {
    return reply.fault == Fault::CloseBeforeReading || reply.fault == Fault::CloseWithoutReply ||
           (reply.fault == Fault::CloseMidBody && reply.body.empty());
}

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

Reply& Reply::encodedAs(std::string codings) {
    contentEncoding = std::move(codings);
    return *this;
}

Reply& Reply::delayed(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}

Reply& Reply::failing(Fault what) {
    fault = what;
    return *this;
}

// Header names match without regard to case, and the first match wins. A missing header and one
// with an empty value both give an empty string; hasHeader tells them apart.
std::string ReceivedRequest::header(std::string_view name) const {
    return firstOf(headers, name, true);
}

bool ReceivedRequest::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return equalsIgnoreCase(h.first, name); });
}

// Query fields are searched before form fields, so a name present in both gives the query's value.
// Unlike header names, field names are matched with their exact case.
std::string ReceivedRequest::field(std::string_view name) const {
    for (const Fields* fields : {&queryFields, &formFields}) {
        for (const auto& [key, value] : *fields) {
            if (key == name) return value;
        }
    }
    return {};
}

// Everything the server's threads and the callers share. The mutex guards `stopped`, `routes`,
// `record`, `clears` and `hook`; `server`, `tls` and `port` are set by start before the listener
// thread exists and are not reassigned later, so they are read without it.
struct CloudStandin::State {
    struct Route {
        std::string method;
        std::string path;
        std::variant<std::vector<Reply>, Handler> answer;
        // It keeps counting past the end of the sequence; readers clamp it to the last index. Two
        // replies are therefore given as 0, 1, 1, 1 and so on, the last one repeating.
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
    std::uint64_t clears = 0;  // how many times the record was cleared
    std::function<void(const ReceivedRequest&, const Reply&)> hook;

    // Registering the same method and path again replaces the answer and restarts its sequence,
    // but keeps the route's place in the list, which decides between templates that both match.
    // Leading slashes are dropped here as they are from request paths, so "/a/b" and "a/b" name
    // the same route.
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

    // The route for a request, exact path first; the caller holds the lock.
    Route* findRoute(std::string_view method, std::string_view path) {
        for (auto& r : routes) {
            if (r.method == method && r.path == path) return &r;
        }
        for (auto& r : routes) {
            if (r.method == method && templateMatches(r.path, path)) return &r;
        }
        return nullptr;
    }

    // The delay of a reply, cut short when the stand-in stops.
    void wait(std::chrono::milliseconds delay) {
        if (delay.count() <= 0) return;
        std::unique_lock lock(mutex);
        // The mutex is released while waiting, so other requests go on during a delay. The
        // predicate is tested before the first wait too, so a stop that has already happened ends
        // the delay at once.
        stopping.wait_for(lock, delay, [this] { return stopped; });
    }

    // Runs before httplib reads a request's body: when the route's next reply closes the
    // connection this early, it is taken from the sequence (nothing is recorded) and its
    // delay is returned.
    std::optional<std::chrono::milliseconds> takeCloseBeforeReading(std::string_view method,
                                                                    std::string_view path) {
        std::lock_guard lock(mutex);
        Route* found = findRoute(method, path);
        auto* sequence = found ? std::get_if<std::vector<Reply>>(&found->answer) : nullptr;
        if (sequence == nullptr || sequence->empty()) return std::nullopt;
        const Reply& reply = (*sequence)[std::min(found->next, sequence->size() - 1)];
        // For any other fault the position is left alone, so that answerFor later hands out this
        // same reply. Advancing it here as well would skip one reply per request.
        if (reply.fault != Fault::CloseBeforeReading) return std::nullopt;
        ++found->next;
        return reply.delay;
    }

    // The reply for `request`, or nullopt when no route matches.
    std::optional<Reply> answerFor(const ReceivedRequest& request) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            Route* found = findRoute(request.method, request.path);
            if (found == nullptr) return std::nullopt;
            if (auto* sequence = std::get_if<std::vector<Reply>>(&found->answer)) {
                // An empty sequence counts as no route, so the request gets the 404 reply; it also
                // keeps `size() - 1` below from wrapping around.
                if (sequence->empty()) return std::nullopt;
                const std::size_t at = std::min(found->next, sequence->size() - 1);
                ++found->next;
                return (*sequence)[at];
            }
            handler = std::get<Handler>(found->answer);
        }
        // The handler is a copy called without the lock, so it may itself add routes or read the
        // record without deadlock. Several requests can run the same handler at once, so any state
        // it captures needs its own protection.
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
        std::size_t at = 0;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex);
            at = record.size();
            generation = clears;
            // The request is recorded before its reply is chosen, so a handler or hook that reads
            // the record already finds it there. Its index and the clear count are remembered to
            // find the entry again afterwards.
            record.push_back(request);
        }

        std::optional<Reply> reply = answerFor(request);
        const bool routed = reply.has_value();
        if (!routed) {
            reply = Reply::text("no route for " + request.method + " /" + request.path, 404);
        }
        {
            // The record keeps what was answered, unless it was cleared meanwhile.
            std::lock_guard lock(mutex);
            // Entries are only appended or cleared all together, so an unchanged clear count means
            // `at` still points to this request. Without the count, a request at index 0 that was
            // cleared while in progress could write its reply into a newer request that took index
            // 0.
            if (clears == generation && at < record.size()) {
                // The body is stored as the route gave it, before any compression, cutting or
                // replacement by the NotJson text below.
                record[at].reply = GivenReply{reply->status, reply->body, reply->fault};
            }
        }
        if (routed) {
            std::function<void(const ReceivedRequest&, const Reply&)> antes;
            {
                std::lock_guard lock(mutex);
                antes = hook;
            }
            if (antes) antes(request, *reply);
        }
        wait(reply->delay);
        if (closesWithoutReply(*reply)) {
            dropConnection(port, in.remote_port);
            return;
        }

        out.status = reply->status;
        for (const auto& [name, value] : reply->headers) out.set_header(name, value);
        switch (reply->fault) {
            case Fault::CloseMidBody: {
                std::string bytes = reply->body;
                if (reply->gzip) {
                    out.set_header("Content-Encoding", "gzip");
                    bytes = gzipCompress(bytes);
                }
                // Half is taken of the bytes as sent, after compression when `gzip` is set: of 11
                // bytes, 5 go out while 11 are announced.
                const std::size_t half = bytes.size() / 2;
                sendBytes(out, reply->contentType, std::move(bytes), half);
                return;
            }
            case Fault::TruncatedGzip:
            case Fault::BrokenGzip: {
                out.set_header("Content-Encoding", "gzip");
                std::string bytes = reply->fault == Fault::TruncatedGzip
                                        ? gzipTruncated(reply->body)
                                        : gzipBroken(reply->body);
                const std::size_t all = bytes.size();
                // All the bytes are sent and the length is right, so the transfer itself completes
                // and only the gzip data inside it is faulty.
                sendBytes(out, reply->contentType, std::move(bytes), all);
                return;
            }
            case Fault::NotJson:
                // Only the body changes; the reply then takes the ordinary path below, with its
                // status, headers and encoding settings still in force.
                reply->body = std::string(kNotJsonBody);
                break;
            case Fault::EndlessBody:
                sendEndlessly(out, reply->contentType, std::move(reply->body));
                return;
            default:
                break;
        }
        // `contentEncoding` only labels the body, which is sent as it stands, so the caller must
        // supply bytes already encoded that way. It takes precedence over `gzip`. An empty body
        // goes the ordinary way without the label, because sendBytes needs at least one byte.
        if (!reply->contentEncoding.empty() && !reply->body.empty()) {
            out.set_header("Content-Encoding", reply->contentEncoding);
            const std::size_t all = reply->body.size();
            sendBytes(out, reply->contentType, std::move(reply->body), all);
            return;
        }
        // The content type has to be set before encoding_type is asked, since httplib decides from
        // it whether it will compress the body itself.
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

    bool isStopped() {
        std::lock_guard lock(mutex);
        return stopped;
    }

    void sendEndlessly(httplib::Response& out, const std::string& contentType, std::string unit) {
        // The doubling below would never end on an empty text, so blanks take its place. Otherwise
        // the body is repeated whole: 5 bytes double 14 times to 81920, the first size not below
        // 65536.
        if (unit.empty()) unit.assign(kEndlessChunk, ' ');
        while (unit.size() < kEndlessChunk) unit += unit;
        out.set_chunked_content_provider(
            contentType, [this, unit = std::move(unit)](std::size_t, httplib::DataSink& sink) {
                // A client that went away fails the write, which ends the reply.
                return !isStopped() && sink.write(unit.data(), unit.size());
            });
    }

    void start(std::unique_ptr<httplib::Server> made, bool isTls) {
        server = std::move(made);
        tls = isTls;
        if (!server->is_valid()) throw Error("stand-in: servidor HTTP inválido (certificado?)");
        server->set_tcp_nodelay(true);
        server->set_keep_alive_timeout(kKeepAliveSeconds);
        server->set_keep_alive_max_count(kKeepAliveMaxRequests);
        // Handled keeps the request from reaching serve, so it is neither recorded nor shown to
        // the hook. Whatever httplib still writes for it goes to the swapped descriptor.
        server->set_pre_routing_handler([this](const httplib::Request& in, httplib::Response&) {
            const auto delay = takeCloseBeforeReading(in.method, stripSlashes(in.path));
            if (!delay) return httplib::Server::HandlerResponse::Unhandled;
            wait(*delay);
            dropConnection(port, in.remote_port);
            return httplib::Server::HandlerResponse::Handled;
        });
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
        // Both errors above are thrown before this thread exists. That order matters: a throwing
        // constructor skips ~CloudStandin, and destroying a thread that is still joinable ends the
        // program.
        listener = std::thread([this] { server->listen_after_bind(); });
        // stop() only takes effect on a running server; until the accept loop runs it would
        // be lost and the join would wait forever.
        while (!server->is_running()) std::this_thread::sleep_for(kStartPoll);
    }

    // The flag is set before the wake-up, so delays and endless bodies finish and free their
    // workers before the join. The lock must be released by then, because those workers need it to
    // see the flag. A second call returns at once, which lets the destructor follow an explicit
    // stop; the record stays readable afterwards.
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

// The text ends with a slash, so a route path without a leading one can be appended directly.
std::string CloudStandin::baseUrl() const {
    return std::string(state_->tls ? "https://" : "http://") + std::string(kLoopback) + ":" +
           std::to_string(state_->port) + "/";
}

// A single reply is stored as a sequence of one, so it is given again for every matching request.
void CloudStandin::route(std::string method, std::string path, Reply reply) {
    state_->setRoute(std::move(method), std::move(path), std::vector<Reply>{std::move(reply)});
}

void CloudStandin::route(std::string method, std::string path, std::vector<Reply> sequence) {
    state_->setRoute(std::move(method), std::move(path), std::move(sequence));
}

// A new hook replaces the previous one, and an empty function turns it off. A request that has
// already copied the old hook still runs it.
void CloudStandin::beforeReply(std::function<void(const ReceivedRequest&, const Reply&)> hook) {
    std::lock_guard lock(state_->mutex);
    state_->hook = std::move(hook);
}

void CloudStandin::route(std::string method, std::string path, Handler handler) {
    state_->setRoute(std::move(method), std::move(path), std::move(handler));
}

// The two names are joined with a slash into the path of a POST route, so a later call with the
// same pair replaces the answer, whichever overload set it.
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

// The record is kept. A request that already has its reply or its copy of a handler finishes
// normally; later ones get the 404 reply until routes are added again.
void CloudStandin::clearRoutes() {
    std::lock_guard lock(state_->mutex);
    state_->routes.clear();
}

// A copy is returned, so the caller can go through it while new requests arrive. An entry whose
// request is still being answered may not hold its reply yet.
std::vector<ReceivedRequest> CloudStandin::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->record;
}

std::vector<ReceivedRequest> CloudStandin::received(std::string_view method,
                                                    std::string_view path) const {
    std::lock_guard lock(state_->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto& r : state_->record) {
        // The path is compared literally and not as a template: asking for "a/{id}" does not find
        // a request for "a/17".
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
    // Raised under the same lock as the clearing, so a request in progress sees both or neither
    // and does not write its reply into an entry that is not its own.
    ++state_->clears;
}

void CloudStandin::stop() { state_->stop(); }

}  // namespace talvery::standin
