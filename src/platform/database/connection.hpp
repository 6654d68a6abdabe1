// One session with the local PostgreSQL server: connect, run statements with bound parameters,
// transactions. Every session reads and writes day-first dates and UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/database/charset.hpp"
#include "platform/database/handles.hpp"
#include "platform/database/result.hpp"

namespace talvery::db {

// Where and as whom to connect. The password never goes into a connection string.
struct ConnectionParams {
    std::string host;
    std::string port;
    std::string dbname;
    std::string user;
    std::string password;
};

// The server type a bound value is declared with. Unspecified leaves it to the server, which
// takes it from the value's use, as it does for a quoted literal; a number is declared like
// the number literal it stands for, so the same assignment casts apply (12.5 into an integer
// column rounds instead of failing on '12.5').
enum class ParamType : Oid {
    Unspecified = 0,
    Int4 = 23,
    Int8 = 20,
    Float8 = 701,
    Numeric = 1700,
};

// A bound parameter in text form; no value is SQL NULL.
struct Param : std::optional<std::string> {
    using std::optional<std::string>::optional;
    Param(std::optional<std::string> value, ParamType declared)
        : std::optional<std::string>(std::move(value)), type(declared) {}

    bool operator==(const Param&) const = default;

    ParamType type = ParamType::Unspecified;
};

// PostgreSQL's wire protocol counts parameters in 16 bits.
constexpr std::size_t kMaxParameters = 65535;

// How many prepared statements, and how many bytes of their texts, one session keeps before it
// deallocates them all and starts again: a long-running service meets texts that never come
// back (a list insert of an odd length), and the server keeps every preparation in memory.
constexpr std::size_t kMaxPreparedStatements = 256;
constexpr std::size_t kMaxPreparedTextBytes = 4 * 1024 * 1024;

// The state of the session as libpq sees it (no round trip).
enum class ConnectionStatus {
    Closed,  // never opened, or closed
    Ok,      // open and usable
    Bad      // opened once, but the server or the network dropped it
};

class Connection {
  public:
    Connection() = default;
    // Connects and applies the session settings; throws BrokenConnection (SQLSTATE 08001) when
    // the server cannot be reached or refuses the login, with libpq's message.
    explicit Connection(const ConnectionParams& params);

    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void close() noexcept;
    ConnectionStatus status() const noexcept;
    bool isAlive() const noexcept { return status() == ConnectionStatus::Ok; }

    // A statement without parameters; several statements separated by ";" are allowed.
    Result exec(const std::string& sql);
    // One statement with $1, $2, ... bound to `params` in text form.
    Result exec(const std::string& sql, const std::vector<Param>& params);
    // The same, as a prepared statement of this session: the text is prepared on its first
    // use and executed by name afterwards, which spares the server parsing and planning it
    // again. Meant for the few statement shapes that run many times.
    Result execPrepared(const std::string& sql, const std::vector<Param>& params);
    // For a text that may or may not come again (a query of the data access, a list insert of
    // some length): the first run goes unprepared, as exec does, and the text is prepared from
    // its second run on. A one-off text costs no extra round trip; a repeated one is parsed
    // and planned once.
    Result execReused(const std::string& sql, const std::vector<Param>& params);
    // Statements prepared so far in this session.
    std::size_t preparedCount() const noexcept { return prepared_.size(); }

    // An identifier from outside (a role or database name) quoted for use in statement text.
    std::string escapeIdentifier(std::string_view identifier) const;
    // The SCRAM-SHA-256 verifier of a role password, for CREATE/ALTER ROLE ... PASSWORD.
    std::string encryptPassword(std::string_view password, std::string_view role) const;

    // READ COMMITTED transactions; prefer Transaction, which rolls back when left by an error.
    void begin();
    // Begins and sets the savepoint `savepoint` (a plain name of the caller's) in one round trip.
    void begin(std::string_view savepoint);
    void commit();
    void rollback();
    bool inTransaction() const noexcept;

    PGconn* get() const noexcept { return conn_.get(); }

    // What the database's encoding holds, as the server reported it on connecting; nullptr
    // when it holds every character (UTF8). Every statement's text and values go to the
    // server with the characters it lacks as "?" and without NUL, which no database holds (a
    // value is never cut at one); a writer that wants to say so per row fits its values first
    // (fitText).
    const Charset* charset() const noexcept { return charset_; }
    // The characters this session has stored as "?" or dropped (NUL) in the statements and
    // values it fitted itself, since it connected: a frame tells by the difference whether its
    // work lost any.
    Fitted charactersFitted() const noexcept { return fitted_; }
    // How many statements this session has run since it connected: a caller tells by the
    // difference whether a piece of work read the database at all.
    std::uint64_t statementsRun() const noexcept { return statementsRun_; }

  private:
    // A statement prepared in this session: its name, and the shape its results carry.
    struct Prepared {
        std::string name;
        std::uint64_t shape = 0;
    };

    PGconn* require(std::string_view statement) const;
    Result check(ResultHandle result, const std::string& statement, std::uint64_t shape = 0) const;
    void applySessionSettings();
    // True while the server reports our session settings in force.
    bool sessionSettingsHold() const;
    // The connection for a statement, the session settings re-applied first when a DISCARD ALL
    // or RESET ALL (a pooler, another tool) put them back to the server's defaults.
    PGconn* session(std::string_view statement);
    // The look-up key of a statement text with the declared types of `params`, in preparedKey_.
    const std::string& keyOf(const std::string& sql, const std::vector<Param>& params);
    const Prepared& prepare(const std::string& sql, const std::vector<Param>& params);
    // prepare() for the key keyOf() has just put in preparedKey_: a long text is copied once.
    const Prepared& prepareKeyed(const std::string& sql, const std::vector<Param>& params);
    // execPrepared() once keyOf() has run.
    Result runPrepared(const std::string& sql, const std::vector<Param>& params);
    // Deallocates every prepared statement when the session holds too many.
    void makeRoomForPreparation(std::size_t keyBytes);
    // Drops the preparation called `name` (its plan went stale); the server's copy goes now,
    // or at the first preparation after the transaction it failed in.
    void forgetPrepared(const std::string& name);
    void deallocateStale();
    Result execByName(const Prepared& statement, const std::string& sql,
                      const std::vector<Param>& params);

    // The statement text, or `room` holding it with the characters the database lacks as "?".
    const std::string& fitted(const std::string& sql, std::string& room) const;
    // The values to bind: `params`, or `room` holding them fitted.
    const std::vector<Param>& fitted(const std::vector<Param>& params,
                                     std::vector<Param>& room) const;

    ConnHandle conn_;
    const Charset* charset_ = nullptr;
    mutable Fitted fitted_;
    std::uint64_t statementsRun_ = 0;
    // Statement text and parameter types -> its prepared statement in this session.
    std::unordered_map<std::string, Prepared> prepared_;
    std::size_t preparedSerial_ = 0;  // names are never reused within a session
    std::size_t preparedBytes_ = 0;   // the texts of prepared_'s keys
    std::string preparedKey_;         // the look-up key of prepare(), its room kept between calls
    // Hashes of the keys execReused has run once, unprepared; cleared when it grows too long.
    std::unordered_set<std::size_t> seenOnce_;
    std::vector<std::string> stale_;  // forgotten preparations the server still holds
};

// Begins a transaction on construction; rolls it back on destruction unless committed.
class Transaction {
  public:
    explicit Transaction(Connection& conn);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

  private:
    Connection& conn_;
    bool open_;
};

}  // namespace talvery::db
