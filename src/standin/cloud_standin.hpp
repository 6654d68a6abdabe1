// The cloud stand-in: a real HTTP(S) server on 127.0.0.1 that answers from a route table,
// can be scripted to fail (status sequences, slow or compressed replies, connections closed
// early, broken bodies) and records every request it receives. Tests and the local demo talk
// to it instead of the back office.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvery::standin {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::string_view kJsonContentType = "application/json; charset=utf-8";
inline constexpr std::string_view kTextContentType = "text/plain; charset=utf-8";

// The body a NotJson fault sends: an error page, as a proxy in front of the cloud might.
inline constexpr std::string_view kNotJsonBody = "<html><body>Service Unavailable</body></html>";

// What goes wrong with a reply on the wire, so clients meet each failure for real. A reply's
// delay runs first.
enum class Fault : std::uint8_t {
    None,
    // The connection closes once the request line and headers arrived, before the body is
    // read; nothing is recorded. Only fixed replies and sequences close this early: a
    // handler has the whole request, so from one it closes like CloseWithoutReply.
    CloseBeforeReading,
    // The request is read and recorded, then the connection closes without any reply.
    CloseWithoutReply,
    // Status and headers go out with the Content-Length of the whole body (compressed when
    // the reply is gzipped), then its first half, then the connection closes. An empty body
    // closes like CloseWithoutReply.
    CloseMidBody,
    // "Content-Encoding: gzip" with the compressed body cut off half-way; as HTTP the reply
    // is complete.
    TruncatedGzip,
    // "Content-Encoding: gzip" with the compressed data damaged (its first block invalid).
    BrokenGzip,
    // The body replaced by kNotJsonBody; status and content type stay.
    NotJson,
    // Status and headers, then the body (64 KiB of blanks when it is empty) over and over,
    // chunked and without end, until the client goes away or the stand-in stops: a server that
    // never stops sending. Sent as it is for the default JSON content type (the server library
    // would gzip a text/* one for a client that accepts it).
    EndlessBody,
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = std::string(kJsonContentType);
    Fields headers;
    bool gzip = false;                  // body sent gzip-compressed
    // Not empty: the body is already in these content codings (gzipBomb's, for one), and goes
    // as it is under "Content-Encoding: <contentEncoding>".
    std::string contentEncoding;
    std::chrono::milliseconds delay{};  // the reply leaves only after this long
    Fault fault = Fault::None;

    static Reply json(std::string body, int status = 200);
    static Reply text(std::string body, int status = 200,
                      std::string contentType = std::string(kTextContentType));

    Reply& withHeader(std::string name, std::string value);
    Reply& gzipped();
    Reply& encodedAs(std::string codings);
    Reply& delayed(std::chrono::milliseconds wait);
    Reply& failing(Fault what);
};

// What the stand-in answered a request with, as it chose it (a fault included).
struct GivenReply {
    int status = 0;
    std::string body;
    Fault fault = Fault::None;
};

struct ReceivedRequest {
    std::string method;
    std::string path;   // decoded, without the leading "/"
    std::string query;  // raw, without the "?"
    Fields queryFields;
    Fields formFields;  // of an application/x-www-form-urlencoded body
    Fields headers;
    std::string body;
    int remotePort = 0;  // the client's port: equal ports mean one reused connection
    // The reply chosen for it (a route's, or the 404 of none), recorded before it leaves;
    // the request a beforeReply hook is handed carries none.
    std::optional<GivenReply> reply;

    // First header of that name, ASCII case ignored; the empty text when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // First query or form field of that name; the empty text when absent.
    std::string field(std::string_view name) const;
};

using Handler = std::function<Reply(const ReceivedRequest&)>;

class CloudStandin {
  public:
    struct TlsFiles {
        std::string certFile;
        std::string keyFile;
    };

    // Plain HTTP on 127.0.0.1, on a free port chosen by the system.
    CloudStandin();
    // HTTPS with the given certificate and key (PEM files).
    explicit CloudStandin(const TlsFiles& tls);
    ~CloudStandin();
    CloudStandin(const CloudStandin&) = delete;
    CloudStandin& operator=(const CloudStandin&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>/" (or https), the base address for clients.
    std::string baseUrl() const;

    // A route is a method and a path; a path segment "{name}" matches any one segment, and an
    // exact path wins over a template. Setting a route again replaces it.
    void route(std::string method, std::string path, Reply reply);
    // One reply per request in turn; the last one repeats.
    void route(std::string method, std::string path, std::vector<Reply> sequence);
    void route(std::string method, std::string path, Handler handler);
    // A packet routine: POST "{rotina}/{funcao}".
    void routine(const std::string& rotina, const std::string& funcao, Handler handler);
    void routine(const std::string& rotina, const std::string& funcao, Reply reply);
    void routine(const std::string& rotina, const std::string& funcao, std::vector<Reply> sequence);
    void clearRoutes();
    // Called for every request that a route answers, after the stand-in took it and chose its
    // reply and before the reply leaves (a test changes the site while a packet is on its way).
    // An empty function removes it.
    void beforeReply(std::function<void(const ReceivedRequest&, const Reply&)> hook);

    std::vector<ReceivedRequest> received() const;
    std::vector<ReceivedRequest> received(std::string_view method, std::string_view path) const;
    std::size_t count(std::string_view method, std::string_view path) const;
    void clearReceived();

    // Stops serving; also done by the destructor. Delayed replies in flight end at once; a
    // client still holding an idle kept-alive connection delays the stop by up to a second.
    void stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace talvery::standin
