// libpq calls behind Connection and Transaction, and the translation of their failures.
#include "platform/database/connection.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <functional>
#include <utility>

#include "platform/database/errors.hpp"

namespace talvery::db {

namespace {

// Day-first literals are what the system writes; a default Linux server reads month-first.
// The site's triggers raise a notice on every row they touch ("relation ... already exists,
// skipping"): libpq would print each one to the service's standard error, tens of thousands a
// cycle, and the server would send each in a packet of its own. Warnings and errors still come.
constexpr const char* kSessionSettings =
    "SET DateStyle = 'ISO, DMY'; "
    "SET standard_conforming_strings = on; "
    "SET client_encoding = 'UTF8'; "
    "SET client_min_messages = warning";
// The same settings as the server reports them back.
constexpr std::string_view kDateStyle = "ISO, DMY";
constexpr std::string_view kStandardConformingStrings = "on";
constexpr std::string_view kClientEncoding = "UTF8";

constexpr std::string_view kConnectFailedState = "08001";
constexpr const char* kConnectTimeoutSeconds = "10";
constexpr const char* kBeginStatement = "BEGIN ISOLATION LEVEL READ COMMITTED";
constexpr const char* kCommitStatement = "COMMIT";
constexpr const char* kRollbackStatement = "ROLLBACK";
constexpr std::string_view kPreparedPrefix = "talvery_stmt_";
// The prepared statement is gone from the session (DEALLOCATE ALL, DISCARD ALL).
constexpr std::string_view kInvalidStatementNameState = "26000";
// "cached plan must not change result type": a table a prepared SELECT * reads gained or lost
// a column since the preparation (a schema script, another program's upgrade).
constexpr std::string_view kResultTypeChangedState = "0A000";
// The shapes of prepared statements, unique in the process: a new preparation of a text (after a
// DEALLOCATE ALL, a stale plan, on another session) gets a new one.
std::atomic<std::uint64_t> lastShape{0};

// Texts execReused remembers having run once before it forgets them all.
constexpr std::size_t kMaxSeenOnce = 4096;

// Between a statement's text and its parameter types in the key of a prepared statement; a
// character no statement text of ours holds.
constexpr char kTypeKeySeparator = '\x1f';

// The declared type of each parameter, or empty when none is declared (libpq then takes every
// type as unspecified).
std::vector<Oid> declaredTypes(const std::vector<Param>& params) {
    std::vector<Oid> types;
    bool any = false;
    for (const auto& p : params) any = any || p.type != ParamType::Unspecified;
    if (!any) return types;
    types.reserve(params.size());
    for (const auto& p : params) types.push_back(static_cast<Oid>(p.type));
    return types;
}

// libpq ends its messages with a line break; the log adds its own.
std::string trimmedMessage(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The error text a failed statement reports: libpq's first line (severity and primary message)
// and the constraint name when the primary message does not carry it. The row detail ("Failing
// row contains ...", "Key (...)=(...)") and the context are left out: they quote the row's
// values, passwords and fingerprints among them, and this text reaches the log and the cloud.
std::string statementErrorMessage(const PGresult* result) {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (primary == nullptr) return trimmedMessage(PQresultErrorMessage(result));
    const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY);
    std::string text = severity ? std::string(severity) + ":  " + primary : std::string(primary);
    const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
    if (constraint != nullptr && *constraint != '\0' &&
        text.find(std::string("\"") + constraint + "\"") == std::string::npos) {
        text += std::string(" (constraint \"") + constraint + "\")";
    }
    return trimmedMessage(text.c_str());
}

}  // namespace

Connection::Connection(const ConnectionParams& params) {
    const std::array keywords{"host",
                              "port",
                              "dbname",
                              "user",
                              "password",
                              "connect_timeout",
                              "client_encoding",
                              (const char*)nullptr};
    const std::array values{params.host.c_str(),
                            params.port.c_str(),
                            params.dbname.c_str(),
                            params.user.c_str(),
                            params.password.c_str(),
                            kConnectTimeoutSeconds,
                            "UTF8",
                            (const char*)nullptr};
    conn_.reset(PQconnectdbParams(keywords.data(), values.data(), 0));
    if (!conn_) {
        throw BrokenConnection("out of memory while connecting", "", "", false);
    }
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
        std::string message = trimmedMessage(PQerrorMessage(conn_.get()));
        conn_.reset();
        // libpq keeps no SQLSTATE for a failed connect: report the client's own code for it.
        throw BrokenConnection(std::move(message), std::string(kConnectFailedState), "", false);
    }
    // Reported by the server at every connect: no statement, and a database never changes it.
    if (const char* encoding = PQparameterStatus(conn_.get(), "server_encoding")) {
        charset_ = Charset::ofServerEncoding(encoding);
    }
    applySessionSettings();
}

const std::string& Connection::fitted(const std::string& sql, std::string& room) const {
    if (!needsFitting(sql, charset_)) return sql;
    room = sql;
    fitted_ += fitText(room, charset_);
    return room;
}

const std::vector<Param>& Connection::fitted(const std::vector<Param>& params,
                                             std::vector<Param>& room) const {
    const auto unfit = [this](const Param& p) { return p && needsFitting(*p, charset_); };
    if (std::none_of(params.begin(), params.end(), unfit)) return params;
    room = params;
    for (auto& p : room) {
        if (p) fitted_ += fitText(*p, charset_);
    }
    return room;
}

void Connection::applySessionSettings() {
    const std::string settings(kSessionSettings);
    check(ResultHandle(PQexec(require(settings), settings.c_str())), settings);
}

bool Connection::sessionSettingsHold() const {
    PGconn* conn = conn_.get();
    const auto reported = [conn](const char* name, std::string_view wanted) {
        const char* value = PQparameterStatus(conn, name);
        return value != nullptr && wanted == value;
    };
    return reported("DateStyle", kDateStyle) &&
           reported("standard_conforming_strings", kStandardConformingStrings) &&
           reported("client_encoding", kClientEncoding);
}

PGconn* Connection::session(std::string_view statement) {
    PGconn* conn = require(statement);
    ++statementsRun_;
    // Inside a failed transaction nothing runs; the statement's own error will say so.
    if (!sessionSettingsHold() && PQtransactionStatus(conn) != PQTRANS_INERROR) {
        applySessionSettings();
    }
    return conn;
}

void Connection::close() noexcept {
    conn_.reset();
    prepared_.clear();
    preparedBytes_ = 0;
    seenOnce_.clear();
    stale_.clear();
}

ConnectionStatus Connection::status() const noexcept {
    if (!conn_) return ConnectionStatus::Closed;
    return PQstatus(conn_.get()) == CONNECTION_OK ? ConnectionStatus::Ok : ConnectionStatus::Bad;
}

PGconn* Connection::require(std::string_view statement) const {
    if (!conn_) {
        throw BrokenConnection("not connected", "", std::string(statement), false);
    }
    return conn_.get();
}

Result Connection::check(ResultHandle result, const std::string& statement,
                         std::uint64_t shape) const {
    const bool usable = PQstatus(conn_.get()) == CONNECTION_OK;
    if (!result) {
        throwDatabaseError(ErrorKind::BrokenConnection, trimmedMessage(PQerrorMessage(conn_.get())),
                           "", statement, usable);
    }
    switch (PQresultStatus(result.get())) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
        case PGRES_EMPTY_QUERY:
            return Result(std::move(result), statement, shape);
        case PGRES_COPY_IN:
        case PGRES_COPY_OUT:
        case PGRES_COPY_BOTH:
            throw UsageError("COPY is not supported through exec", "", statement, usable);
        default:
            break;
    }
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    std::string sqlState = state ? state : "";
    std::string message = statementErrorMessage(result.get());
    if (sqlState.empty() && !usable) {
        throwDatabaseError(ErrorKind::BrokenConnection, std::move(message), "", statement, usable);
    }
    throwForSqlState(std::move(message), std::move(sqlState), statement, usable);
}

Result Connection::exec(const std::string& sql) {
    PGconn* conn = session(sql);
    std::string room;
    return check(ResultHandle(PQexec(conn, fitted(sql, room).c_str())), sql);
}

Result Connection::exec(const std::string& sql, const std::vector<Param>& params) {
    PGconn* conn = session(sql);
    if (params.size() > kMaxParameters) {
        throw UsageError("too many parameters: " + std::to_string(params.size()), "", sql, true);
    }
    std::vector<Param> paramRoom;
    const std::vector<Param>& bound = fitted(params, paramRoom);
    std::vector<const char*> values;
    values.reserve(bound.size());
    for (const auto& p : bound) values.push_back(p ? p->c_str() : nullptr);
    const std::vector<Oid> types = declaredTypes(params);
    std::string room;
    return check(ResultHandle(PQexecParams(conn, fitted(sql, room).c_str(),
                                           static_cast<int>(values.size()),
                                           types.empty() ? nullptr : types.data(), values.data(),
                                           nullptr, nullptr, 0)),
                 sql);
}

const std::string& Connection::keyOf(const std::string& sql, const std::vector<Param>& params) {
    // One statement text may run with numbers in one call and nulls in another: each set of
    // declared types is a statement of its own.
    std::string& key = preparedKey_;
    key.assign(sql);
    for (const Oid t : declaredTypes(params)) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, t).ptr;
        key += kTypeKeySeparator;
        key.append(digits, end);
    }
    return key;
}

void Connection::makeRoomForPreparation(std::size_t keyBytes) {
    if (prepared_.size() < kMaxPreparedStatements &&
        preparedBytes_ + keyBytes <= kMaxPreparedTextBytes) {
        return;
    }
    // A failed transaction refuses DEALLOCATE as it refuses the PREPARE after it; the PREPARE's
    // own error is the one worth reporting.
    if (PQtransactionStatus(conn_.get()) == PQTRANS_INERROR) return;
    check(ResultHandle(PQexec(conn_.get(), "DEALLOCATE ALL")), "DEALLOCATE ALL");
    prepared_.clear();
    preparedBytes_ = 0;
    stale_.clear();
}

const Connection::Prepared& Connection::prepare(const std::string& sql,
                                                const std::vector<Param>& params) {
    keyOf(sql, params);
    return prepareKeyed(sql, params);
}

const Connection::Prepared& Connection::prepareKeyed(const std::string& sql,
                                                     const std::vector<Param>& params) {
    const std::string& key = preparedKey_;
    if (const auto it = prepared_.find(key); it != prepared_.end()) return it->second;
    PGconn* conn = session(sql);
    deallocateStale();
    makeRoomForPreparation(key.size());
    const std::vector<Oid> types = declaredTypes(params);
    std::string name = std::string(kPreparedPrefix) + std::to_string(++preparedSerial_);
    std::string room;
    check(ResultHandle(PQprepare(conn, name.c_str(), fitted(sql, room).c_str(),
                                 static_cast<int>(params.size()),
                                 types.empty() ? nullptr : types.data())),
          sql);
    preparedBytes_ += key.size();
    return prepared_.emplace(key, Prepared{std::move(name), ++lastShape}).first->second;
}

void Connection::forgetPrepared(const std::string& name) {
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
        if (it->second.name != name) continue;
        preparedBytes_ -= it->first.size();
        prepared_.erase(it);
        break;
    }
    stale_.push_back(name);
    deallocateStale();
}

void Connection::deallocateStale() {
    // Only between transactions: a name someone else deallocated meanwhile would make the
    // DEALLOCATE fail, and inside a transaction that would end the caller's work.
    if (stale_.empty() || PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) return;
    for (const std::string& name : stale_) {
        ResultHandle(PQexec(conn_.get(), ("DEALLOCATE " + name).c_str()));
    }
    stale_.clear();
}

Result Connection::execByName(const Prepared& statement, const std::string& sql,
                              const std::vector<Param>& params) {
    PGconn* conn = session(sql);
    std::vector<Param> room;
    const std::vector<Param>& bound = fitted(params, room);
    std::vector<const char*> values;
    values.reserve(bound.size());
    for (const auto& p : bound) values.push_back(p ? p->c_str() : nullptr);
    return check(
        ResultHandle(PQexecPrepared(conn, statement.name.c_str(), static_cast<int>(values.size()),
                                    values.data(), nullptr, nullptr, 0)),
        sql, statement.shape);
}

Result Connection::execPrepared(const std::string& sql, const std::vector<Param>& params) {
    keyOf(sql, params);
    return runPrepared(sql, params);
}

Result Connection::runPrepared(const std::string& sql, const std::vector<Param>& params) {
    if (params.size() > kMaxParameters) {
        throw UsageError("too many parameters: " + std::to_string(params.size()), "", sql, true);
    }
    const Prepared statement = prepareKeyed(sql, params);
    try {
        return execByName(statement, sql, params);
    } catch (const DatabaseError& e) {
        if (!e.connectionUsable()) throw;
        if (e.sqlState() == kInvalidStatementNameState) {
            // Someone deallocated the session's statements (DISCARD ALL): prepare them anew,
            // once, after the settings the discard reset.
            prepared_.clear();
            preparedBytes_ = 0;
            stale_.clear();
            applySessionSettings();
        } else if (e.sqlState() == kResultTypeChangedState) {
            // The plan is stale for good; a new preparation reads the table as it is now. Run
            // again only outside a transaction: inside one, the failure ended the transaction's
            // work and the caller must see it.
            forgetPrepared(statement.name);
            if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) throw;
        } else {
            throw;
        }
    }
    return execByName(prepare(sql, params), sql, params);
}

Result Connection::execReused(const std::string& sql, const std::vector<Param>& params) {
    const std::string& key = keyOf(sql, params);
    if (!prepared_.contains(key)) {
        const std::size_t hash = std::hash<std::string>{}(key);
        if (seenOnce_.size() >= kMaxSeenOnce) seenOnce_.clear();
        // The first run of a text: exec's one round trip. Its second run prepares it.
        if (seenOnce_.insert(hash).second) return exec(sql, params);
        seenOnce_.erase(hash);
    }
    return runPrepared(sql, params);
}

std::string Connection::escapeIdentifier(std::string_view identifier) const {
    PGconn* conn = require("");
    PgMemHandle quoted(PQescapeIdentifier(conn, identifier.data(), identifier.size()));
    if (!quoted) {
        throw UsageError(trimmedMessage(PQerrorMessage(conn)), "", "", isAlive());
    }
    return quoted.get();
}

std::string Connection::encryptPassword(std::string_view password, std::string_view role) const {
    PGconn* conn = require("");
    const std::string pw(password);
    const std::string user(role);
    PgMemHandle verifier(PQencryptPasswordConn(conn, pw.c_str(), user.c_str(), "scram-sha-256"));
    if (!verifier) {
        throw UsageError(trimmedMessage(PQerrorMessage(conn)), "", "", isAlive());
    }
    return verifier.get();
}

void Connection::begin() { exec(kBeginStatement); }

void Connection::begin(std::string_view savepoint) {
    exec(std::string(kBeginStatement) + "; SAVEPOINT " + std::string(savepoint));
}

void Connection::commit() {
    const Result result = exec(kCommitStatement);
    // COMMIT of a transaction that already failed succeeds on the wire but rolls back.
    if (std::string_view(PQcmdStatus(const_cast<PGresult*>(result.get()))) == kRollbackStatement) {
        throw TransactionRollback("COMMIT rolled back: the transaction had failed before", "",
                                  kCommitStatement, isAlive());
    }
}

void Connection::rollback() { exec(kRollbackStatement); }

bool Connection::inTransaction() const noexcept {
    if (!conn_) return false;
    const auto state = PQtransactionStatus(conn_.get());
    return state == PQTRANS_INTRANS || state == PQTRANS_INERROR || state == PQTRANS_ACTIVE;
}

Transaction::Transaction(Connection& conn) : conn_(conn), open_(false) {
    conn_.begin();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        conn_.rollback();
    } catch (...) {
        // A rollback that fails on a dead connection leaves nothing to undo.
    }
}

void Transaction::commit() {
    open_ = false;
    conn_.commit();
}

void Transaction::rollback() {
    open_ = false;
    conn_.rollback();
}

}  // namespace talvery::db
