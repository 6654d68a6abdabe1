// The cloud client: base address, headers, token renewal, repetitions, dialogues, evaluation.
#include "framework/cloud/json_connection.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "json/json.hpp"

namespace talvery::cloud {

namespace {

// Carries a cloud call from a prepared request to an evaluated reply. The public forms lead to
// requestWithResends, which claims the connection, has ExecutarRequisicao send the request with
// its token renewals and repetitions, parses the body once and passes it to a dialogue handler or
// to TratarRetorno. A dialogue handler changes the same request and goes back through resend, so
// one call may be several nested exchanges. The asynchronous forms reserve the connection on the
// caller's thread, then a worker runs the same path and brings its events back through
// Sincronizar. The claim, kept under chamadaMutex_, gives the token, the DNS result and the HTTP
// clients to one call at a time.
constexpr std::string_view kUnroutableAddress = "0.0.0.0";
constexpr std::string_view kAccessTokenName = "access_token";
constexpr std::string_view kExpiresInName = "expires_in";
constexpr std::string_view kUrlSegmentRotina = "rotina";
constexpr std::string_view kUrlSegmentFuncao = "funcao";
constexpr int kStatusUnauthorized = 401;
constexpr int kStatusOk = 200;
constexpr int kFirstServerErrorStatus = 500;
constexpr int kMillisecondsPerSecond = 1000;

// The connection whose asynchronous call this thread (a worker) is running, if any: the error
// event of its reply goes to the main thread, as the completion does.
thread_local const TJsonConnection* tChamadaEmSegundoPlano = nullptr;

// A call whose address the client refuses: nothing is sent, and the call has no response.
class EnderecoRecusado : public Error {
  public:
    using Error::Error;
};

bool usaHttps(std::string_view endereco) {
    constexpr std::string_view kHttps = "https://";
    return endereco.size() >= kHttps.size() &&
           text::equalsIgnoreCase(endereco.substr(0, kHttps.size()), kHttps);
}

// A getaddrinfo list must go back through freeaddrinfo; as a unique_ptr deleter this happens on
// each return path of DnsResolvivel.
struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// The search restarts at the beginning after each erasure, so an occurrence formed by the two
// joined ends goes too. `what` must not be empty: find would then match at 0 forever.
void removeAll(std::string& text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what)) {
        text.erase(at, what.size());
    }
}

// "POST TALVERY_PDV/STATUS_TRUST": how the log names a request.
std::string rotulo(const http::Request& req) {
    return "Requisição " + std::string(http::methodName(req.method)) + " " + req.filledResource();
}

// A request with no body parameter gives the empty text, so the dialogue handlers need no null
// test.
std::string ObterCorpo(const http::Request& req) {
    const http::Param* body = req.firstBody();
    return body != nullptr ? body->value : std::string();
}

// `expiresIn` stays 0 when the reply gives no lifetime; for a text reply it is 0 in every case.
struct TokenRecebido {
    std::string texto;
    int expiresIn = 0;
};

// The access token of an exchange reply: a JSON member, or "access_token=...&" in a text reply.
std::optional<TokenRecebido> tokenDaResposta(const http::Response& resp) {
    const std::string media = resp.mediaType();
    if (media == "application/json") {
        auto parsed = json::tryParse(resp.content);
        // A body that is no JSON object, or a token that is missing, null or empty, gives nullopt,
        // which ObterAccessToken takes as a reason to ask again.
        if (!parsed || !parsed->isObject()) return std::nullopt;
        const json::Value* token = parsed->find(kAccessTokenName);
        if (token == nullptr || token->isNull() || token->text().empty()) return std::nullopt;
        TokenRecebido out{token->text(), 0};
        if (const json::Value* expires = parsed->find(kExpiresInName)) {
            out.expiresIn = static_cast<int>(expires->asInt64().value_or(0));
        }
        return out;
    }
    if (media == "text/plain" || media == "text/html") {
        const std::string& text = resp.content;
        std::size_t at = text.find(kAccessTokenName);
        while (at != std::string::npos) {
            // In "access_token=abc&x=1" the name starts at 0, eq is 12 and end is 16, so the value
            // is the 16 - 12 - 1 = 3 characters from 13 on: "abc". Without a "&" the value runs to
            // the end of the text.
            const std::size_t eq = at + kAccessTokenName.size();
            if (eq < text.size() && text[eq] == '=') {
                const std::size_t end = text.find('&', eq + 1);
                std::string value = text.substr(
                    eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
                if (value.empty()) return std::nullopt;
                return TokenRecebido{std::move(value), 0};
            }
            // Here the name was not followed directly by "=", so it was not the field; the search
            // goes on behind it, which also guarantees progress.
            at = text.find(kAccessTokenName, eq);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string hostParaConsulta(std::string_view endereco) {
    std::string host(endereco);
    removeAll(host, "https://");
    removeAll(host, "http://");
    // A base address may also carry a path; only the host is looked up.
    if (std::size_t slash = host.find('/'); slash != std::string::npos) host.resize(slash);
    // The path is already gone here, so a colon inside it cannot be taken for the port's:
    // "h:8443/a:b" was first cut to "h:8443" and now gives "h".
    if (std::size_t colon = host.rfind(':'); colon != std::string::npos) host.resize(colon);
    return host;
}

bool DnsResolvivel(const std::string& host) {
    addrinfo hints{};
    // Restricting the look-up to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_IDN;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    std::unique_ptr<addrinfo, AddrInfoDeleter> owner(found);
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    char text[INET_ADDRSTRLEN] = {};
    // Only the first address of the list is judged; later entries are not looked at.
    if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) == nullptr) return false;
    return std::string_view(text) != kUnroutableAddress;
}

// Sleeper, clock, resolver and questioner get working defaults because the calls use them without
// a test for emptiness; only the log sink may stay empty. A test can replace them before the first
// call.
TJsonConnection::TJsonConnection(LogSink logSink)
    : sleeper([](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }),
      clock([] { return std::chrono::system_clock::now(); }),
      resolver(DnsResolvivel),
      log(std::move(logSink)) {
    // The lambda keeps `this`, which stays valid because the connection can be neither copied nor
    // moved.
    questioner = [this](const Question& q) {
        logLine("Pergunta do servidor respondida com Cancelar (serviço sem área de trabalho): " +
                q.caption + ": " + q.text);
        return DialogButton::Cancel;
    };
}

// The sink runs on the thread that logs, which is a worker's during an asynchronous call.
void TJsonConnection::logLine(std::string_view line) const {
    if (log) log(line);
}

// Scope guard of the claim: it is released on a return and on an exception alike. When
// entrarChamada throws, the object was never built and its destructor does not run, so a refused
// call cannot release the claim of the one in flight.
class TJsonConnection::ChamadaEmCurso {
  public:
    explicit ChamadaEmCurso(TJsonConnection& conexao) : conexao_(conexao) {
        conexao_.entrarChamada();
    }
    ~ChamadaEmCurso() { conexao_.sairChamada(); }
    ChamadaEmCurso(const ChamadaEmCurso&) = delete;
    ChamadaEmCurso& operator=(const ChamadaEmCurso&) = delete;

  private:
    TJsonConnection& conexao_;
};

// A nested call on the owner's thread only deepens the claim; a claim of another thread or a
// pending reservation refuses the call; a free connection becomes this thread's at depth 1. A
// question answered once goes to depth 2 during the resend and back through 1 to 0.
void TJsonConnection::entrarChamada() {
    const std::lock_guard trava(chamadaMutex_);
    if (profundidadeChamada_ > 0 && donoChamada_ == std::this_thread::get_id()) {
        ++profundidadeChamada_;
        return;
    }
    if (profundidadeChamada_ > 0 || chamadaReservada_) {
        throw Error(std::string(kMsgChamadaEmAndamento));
    }
    donoChamada_ = std::this_thread::get_id();
    profundidadeChamada_ = 1;
}

void TJsonConnection::sairChamada() {
    const std::lock_guard trava(chamadaMutex_);
    // The owner is cleared only at depth 0, so the end of a nested call leaves the outer call's
    // claim in place.
    if (--profundidadeChamada_ == 0) donoChamada_ = std::thread::id();
}

// Unlike entrarChamada this makes no exception for the owner's thread: an asynchronous call
// started from inside a running one is refused, since its worker would use the connection beside
// the outer call.
void TJsonConnection::reservarChamada() {
    const std::lock_guard trava(chamadaMutex_);
    if (profundidadeChamada_ > 0 || chamadaReservada_) {
        throw Error(std::string(kMsgChamadaEmAndamento));
    }
    chamadaReservada_ = true;
}

// Turns the reservation into the worker's claim under a single lock, so no other thread finds the
// connection free in between. Nothing needs testing: the reservation has kept every other call
// out.
void TJsonConnection::assumirReserva() {
    const std::lock_guard trava(chamadaMutex_);
    chamadaReservada_ = false;
    donoChamada_ = std::this_thread::get_id();
    profundidadeChamada_ = 1;
}

// For a reservation whose worker could not be started; left standing, it would refuse each later
// call.
void TJsonConnection::cancelarReserva() {
    const std::lock_guard trava(chamadaMutex_);
    chamadaReservada_ = false;
}

// Lends the claim to the current thread while the worker waits in Sincronizar. The depth stays as
// it is, so a call made by `tarefa` enters as a nested one instead of being refused.
void TJsonConnection::comoDonoDaChamada(const std::function<void()>& tarefa) {
    std::thread::id anterior;
    {
        // The lock ends with this block: `tarefa` may make calls, and they take the same mutex,
        // which is not recursive.
        const std::lock_guard trava(chamadaMutex_);
        anterior = std::exchange(donoChamada_, std::this_thread::get_id());
    }
    // Returning the claim in a destructor covers a `tarefa` that throws; otherwise the worker
    // would no longer count as the owner of its own call.
    struct Devolver {
        TJsonConnection& conexao;
        std::thread::id dono;
        ~Devolver() {
            const std::lock_guard trava(conexao.chamadaMutex_);
            conexao.donoChamada_ = dono;
        }
    } devolver{*this, anterior};
    tarefa();
}

bool TJsonConnection::Request(http::Request& RestRequest) {
    std::optional<json::Value> lido;
    return requestWithResends(RestRequest, 0, lido);
}

http::Request TJsonConnection::requisicaoPacote(const std::string& Pacote,
                                               const std::string& Rotina,
                                               const std::string& Funcao,
                                               bool PacoteTratado) const {
    http::Request req(http::Method::Post, std::string(kPacketPathTemplate));
    req.addParam(http::ParamKind::UrlSegment, std::string(kUrlSegmentRotina), Rotina);
    req.addParam(http::ParamKind::UrlSegment, std::string(kUrlSegmentFuncao), Funcao);
    req.setBody(PacoteTratado ? Pacote : TratarPacote(Pacote), std::string(kJsonContentType));
    // Set here so that it holds: aplicarCabecalhos fills `accept` only when it is empty.
    req.accept = kJsonContentType;
    return req;
}

bool TJsonConnection::Requisitar(const std::string& Pacote, const std::string& Rotina,
                                 const std::string& Funcao, std::string& Retorno,
                                 bool PacoteTratado, std::optional<json::Value>* RetornoLido) {
    http::Request req = requisicaoPacote(Pacote, Rotina, Funcao, PacoteTratado);
    std::optional<json::Value> lido;
    const bool result = requestWithResends(req, 0, lido);
    // After a dialogue this is the reply of the last resend. A refused address leaves no response
    // and so gives the empty text; a call that throws leaves Retorno and RetornoLido untouched.
    Retorno = req.response ? req.response->content : std::string();
    if (RetornoLido) *RetornoLido = std::move(lido);
    return result;
}

bool TJsonConnection::Requisitar(http::Request& RestRequest) {
    // The packet is cleaned in place, so the caller's request keeps the cleaned text.
    if (http::Param* body = RestRequest.firstBody()) body->value = TratarPacote(body->value);
    return Request(RestRequest);
}

TJsonConnection::~TJsonConnection() {
    // A completion may start another call while its worker is joined: join until no worker is
    // left, so that none outlives the connection it uses.
    for (;;) {
        std::list<Trabalhador> restantes;
        {
            // The list is swapped out under the lock but joined without it, because a completion
            // that starts another call needs this mutex in iniciarTrabalhador.
            const std::lock_guard trava(trabalhadoresMutex_);
            restantes.swap(trabalhadores_);
        }
        if (restantes.empty()) break;
        restantes.clear();  // each jthread joins as it goes
    }
}

void TJsonConnection::iniciarTrabalhador(std::function<void()> tarefa) {
    const std::lock_guard trava(trabalhadoresMutex_);
    // Erasing an entry joins its thread, so only workers that have set their flag are erased; a
    // running one would block this thread while it holds the mutex.
    trabalhadores_.remove_if([](const Trabalhador& t) { return t.terminou->load(); });
    auto terminou = std::make_shared<std::atomic<bool>>(false);
    trabalhadores_.push_back(Trabalhador{
        std::jthread([tarefa = std::move(tarefa), terminou] {
            tarefa();
            // The last act of the worker, so that a join after seeing the flag is short. The
            // worker holds its own share of the flag, apart from the list entry's.
            terminou->store(true);
        }),
        terminou});
}

// The order is check, reserve, start. The worker then takes over the reservation, runs Request,
// releases the call, hands over the completion and last settles the future.
ChamadaAssincrona TJsonConnection::RequestAsync(http::Request& RestRequest,
                                                std::function<void(bool)> AoCompletar) {
    verificarEnderecos();
    if (!Sincronizar) throw Error(std::string(kMsgSemSincronizar));
    // Taken here, on the caller's thread, so that a second call is refused before this one's
    // worker has even started.
    reservarChamada();
    // Shared because the task is stored in a std::function, which needs a copyable target, and a
    // promise can only be moved.
    auto promessa = std::make_shared<std::promise<void>>();
    ChamadaAssincrona chamada = promessa->get_future().share();
    const auto tarefa = [this, &RestRequest, AoCompletar = std::move(AoCompletar), promessa] {
        bool ok = false;
        assumirReserva();
        try {
            // Marks this thread so that TratarRetorno sends the error event through Sincronizar;
            // it is cleared below whether the call returned or threw.
            tChamadaEmSegundoPlano = this;
            ok = Request(RestRequest);
        } catch (const std::exception& e) {
            logLine(rotulo(RestRequest) + " em segundo plano falhou: " + e.what());
        } catch (...) {
            logLine(rotulo(RestRequest) + " em segundo plano falhou.");
        }
        tChamadaEmSegundoPlano = nullptr;
        // The call is over before its completion, which may start the next one.
        sairChamada();
        try {
            // Capturing by reference works because Sincronizar returns only once the task has run.
            Sincronizar([&] {
                if (AoCompletar) AoCompletar(ok);
            });
            promessa->set_value();
        } catch (...) {
            // Whoever calls get() receives the exception; escaping from the thread's function it
            // would end the process.
            promessa->set_exception(std::current_exception());
        }
    };
    try {
        iniciarTrabalhador(tarefa);
    } catch (...) {
        // No worker will take the reservation over, so it is given back before the caller sees the
        // exception.
        cancelarReserva();
        throw;
    }
    return chamada;
}

ChamadaAssincrona TJsonConnection::RequisitarAsync(
    const std::string& Pacote, const std::string& Rotina, const std::string& Funcao,
    std::function<void(bool, const std::string&)> FnRetorno) {
    auto req = std::make_shared<http::Request>(requisicaoPacote(Pacote, Rotina, Funcao, false));
    // The reference is taken before `req` moves into the completion: the order in which arguments
    // are evaluated is not fixed, and `*req` inside the call could come after the move. The
    // completion's share then keeps the request alive.
    http::Request& pedido = *req;
    return RequestAsync(pedido, [req = std::move(req), FnRetorno = std::move(FnRetorno)](
                                    bool ok) mutable {
        // The text is copied out first, because the next line gives up the completion's share of
        // the request.
        const std::string retorno = req->response ? req->response->content : std::string();
        req.reset();
        if (FnRetorno) FnRetorno(ok, retorno);
    });
}

ChamadaAssincrona TJsonConnection::RequisitarAsync(http::Request& RestRequest,
                                                   std::function<void(bool)> AoCompletar) {
    if (http::Param* body = RestRequest.firstBody()) body->value = TratarPacote(body->value);
    return RequestAsync(RestRequest, std::move(AoCompletar));
}

// Both addresses are required whichever one Servico selects; when both are empty, the message
// about Local is the one raised.
void TJsonConnection::verificarEnderecos() const {
    if (Local.empty()) throw Error(std::string(kMsgSemLocal));
    if (Servidor.empty()) throw Error(std::string(kMsgSemRemoto));
}

// One exchange and whatever its reply asks for; `reenvios` counts the resends that came before it.
bool TJsonConnection::requestWithResends(http::Request& req, int reenvios,
                                         std::optional<json::Value>& lido) {
    verificarEnderecos();
    // Held until the return, so the dialogue handlers and OnAfterRequest run inside the claim and
    // may call again on this thread.
    const ChamadaEmCurso emCurso(*this);

    lido.reset();
    try {
        ExecutarRequisicao(req);
    } catch (const EnderecoRecusado&) {
        req.response.reset();  // nothing went out: no response, as Request reads it
        return false;
    }
    const http::Response& resp = *req.response;
    lido = json::tryParse(resp.content);
    // Points into `lido`, which a resend overwrites, so it must not be used after a dialogue
    // handler has run.
    const json::Value* corpo = lido ? &*lido : nullptr;
    bool result = false;
    if (isSuccessStatus(resp.status)) {
        switch (detectDialogue(resp.status, resp.header(kReplyInputType),
                               resp.header(kReplyPerguntaTag), corpo)) {
            case Dialogue::Input:
                result = TratarInput(req, reenvios, lido);
                break;
            case Dialogue::HeaderQuestion:
                result = TratarPerguntaCabecalho(req, reenvios, lido);
                break;
            case Dialogue::OptionList:
                result = TratarOpcao(req, reenvios, lido);
                break;
            case Dialogue::BodyQuestion:
                result = TratarPerguntaTag(req, reenvios, lido);
                break;
            case Dialogue::None:
                result = TratarRetorno(req, corpo);
                break;
        }
    } else {
        // Evaluated only to raise the error event: whatever it returns, a status outside the
        // success range gives false.
        TratarRetorno(req, corpo);
        result = false;
    }
    // Runs once for each exchange that got a reply, the innermost first. After one question with
    // its resend it runs twice, both times with the second reply in the request.
    if (OnAfterRequest) OnAfterRequest(req);
    return result;
}

bool TJsonConnection::resend(http::Request& req, int reenvios, std::optional<json::Value>& lido) {
    // With the limit of 10 a call makes at most 11 exchanges: the first at 0 and the resends at 1
    // to 10. A question in the eleventh reply ends the call.
    if (reenvios >= kMaxReenviosDialogo) {
        logLine(rotulo(req) + " reenviada " + std::to_string(reenvios) +
                " vezes por perguntas do servidor; a chamada termina sem sucesso.");
        return false;
    }
    return requestWithResends(req, reenvios + 1, lido);
}

bool TJsonConnection::EnderecoAceito() {
    if (Servico == TServidor::servicoLocal || Servidor.empty()) return true;
    // The claim is needed though nothing is sent, because ResolverBaseURL writes the DNS result
    // and the list of refused addresses. While another thread's call is in flight this therefore
    // throws.
    const ChamadaEmCurso emCurso(*this);
    // The time-out takes part in the choice of address, so the answer holds for a request with the
    // connection's own time-out.
    http::Request req;
    AplicarTimeout(req);
    try {
        ResolverBaseURL(req);
    } catch (const EnderecoRecusado&) {
        return false;
    }
    return true;
}

// Only a request still at the default takes ReadTimeout; one set by the caller stays. The standard
// 179 s become 179000 ms, just within the content-delivery limit, so this must run before
// ResolverBaseURL.
void TJsonConnection::AplicarTimeout(http::Request& req) const {
    if (req.timeoutMs == http::kDefaultTimeoutMs) req.timeoutMs = ReadTimeout * kMillisecondsPerSecond;
}

std::string TJsonConnection::ResolverBaseURL(const http::Request& req) {
    if (Servico == TServidor::servicoLocal) return Local;
    std::string base = baseRemota(req);
    // The test is on the address chosen for this call, so a plain http fallback or
    // content-delivery address is refused even when Servidor is https.
    if (!PermitirHttp && !base.empty() && !usaHttps(base)) {
        const std::string motivo = std::string(kMsgEnderecoSemHttps) + base;
        if (std::find(enderecosRecusados_.begin(), enderecosRecusados_.end(), base) ==
            enderecosRecusados_.end()) {
            enderecosRecusados_.push_back(base);
            logLine(motivo);
        }
        throw EnderecoRecusado(motivo);
    }
    return base;
}

std::string TJsonConnection::baseRemota(const http::Request& req) {
    // The look-up is made at the first remote call and its result kept for the connection's later
    // ones.
    if (!VerificadoDnsRemoto) {
        DnsRemotoResolvivel = resolver(hostParaConsulta(Servidor));
        VerificadoDnsRemoto = true;
        if (!DnsRemotoResolvivel && ServidorFallback.empty()) {
            logLine(std::string(kMsgSemFallback) + Servidor);
        }
    }
    if (DnsRemotoResolvivel) {
        // The limit is inclusive: 179000 ms goes to the content-delivery address, 180000 ms to
        // Servidor.
        if (!ServidorCloudFront.empty() && req.timeoutMs <= kCloudFrontMaxTimeoutMs) {
            return ServidorCloudFront;
        }
        return Servidor;
    }
    return ServidorFallback.empty() ? Servidor : ServidorFallback;
}

// The lock protects this copy, not `origem`, so call it on the thread that changes `origem` and
// not while a call there may renew the token.
void CopiaCliente::publicar(const TJsonConnection& origem) {
    const std::lock_guard trava(mutex_);
    Servidor = origem.Servidor;
    Local = origem.Local;
    ServidorCloudFront = origem.ServidorCloudFront;
    ServidorFallback = origem.ServidorFallback;
    Servico = origem.Servico;
    Token = origem.Token;
    LimiteResposta = origem.LimiteResposta;
    PermitirHttp = origem.PermitirHttp;
}

// One lock over all the fields keeps a new address from being paired with an old token. Event
// handlers, time-outs and the DNS result are not carried over, and a field added to the copy must
// be added to both methods.
void CopiaCliente::aplicar(TJsonConnection& destino) const {
    const std::lock_guard trava(mutex_);
    destino.Servidor = Servidor;
    destino.Local = Local;
    destino.ServidorCloudFront = ServidorCloudFront;
    destino.ServidorFallback = ServidorFallback;
    destino.Servico = Servico;
    destino.Token = Token;
    destino.LimiteResposta = LimiteResposta;
    destino.PermitirHttp = PermitirHttp;
}

// Runs before the first sending and again after each renewal, so that the repeated request carries
// the new bearer token.
void TJsonConnection::aplicarCabecalhos(http::Request& req) const {
    HeaderContext ctx;
    ctx.form = RequestForm::Packet;
    ctx.servidorPerfil = Token.servidor_perfil;
    ctx.db = Token.db;
    ctx.accessToken = Token.access_token.AccessToken();
    // A request object may be used again, so with no database set the one from an earlier call is
    // taken off.
    if (ctx.db == 0) req.removeParam(kHeaderDb);
    for (auto& [name, value] : requestHeaders(ctx)) {
        if (text::equalsIgnoreCase(name, kHeaderAcceptEncoding)) {
            req.acceptEncoding = value;
        } else if (text::equalsIgnoreCase(name, kHeaderAccept)) {
            // An `accept` chosen by the caller or by requisicaoPacote takes precedence over the
            // general one.
            if (req.accept.empty()) req.accept = value;
        } else {
            req.setHeader(name, value);
        }
    }
}

// `repeticao` counts from 1, so the three standard repetitions wait 1 + 2 + 3 = 6 s in all.
void TJsonConnection::esperar(int repeticao) const { sleeper(repeticao * kEsperaPorRepeticao); }

// Leaves the last reply in the request or throws. An error status that is not repeated is a normal
// return; requestWithResends judges it.
void TJsonConnection::ExecutarRequisicao(http::Request& req) {
    // Filled once and before any renewal, because the token exchange sends the text form of Token.
    if (Token.timezone_offset.empty()) {
        Token.timezone_offset = FormatarTimezoneOffset(MinutosUtc(clock()));
    }
    AplicarTimeout(req);
    const std::string base = ResolverBaseURL(req);
    const bool semToken = Token.access_token.AccessToken().empty();
    // Renews ahead of the call when the token is missing or past its validity, but only with a
    // refresh token at hand; otherwise the call goes out as it is and a 401 leads to the renewal
    // below.
    if ((semToken || clock() > Token.access_token.ValidoAte()) && !Token.refresh_token.empty()) {
        Token.access_token = ObterAccessToken();
    }
    aplicarCabecalhos(req);

    client_.setReplyLimit(LimiteResposta);
    int repeticoes = 0;
    int renovacoes = 0;
    // Comes after the headers, so the event sees the request as it will be sent. It runs once per
    // execution, not per repetition, and again for each resend of a dialogue.
    if (OnBeforeRequest) OnBeforeRequest(req);
    while (true) {
        try {
            req.response = client_.execute(base, req);
            const http::Response& resp = *req.response;
            if (resp.status == kStatusUnauthorized) {
                // Four 401 replies are each followed by a renewal and the fifth throws. Renewals
                // neither wait nor use up repetitions.
                if (renovacoes >= kMaxRenovacoesToken) throw Error(std::string(kMsgLoop));
                Token.access_token = ObterAccessToken();
                aplicarCabecalhos(req);
                ++renovacoes;
                continue;
            }
            // Independent of TentarNovamente, which governs transport errors only. A reply with
            // the error-code header is taken as final. With the standard 3 a request goes out at
            // most 4 times, and then the last error reply is returned.
            if (resp.status >= kFirstServerErrorStatus && repeticoes < TentativaRequisicao &&
                !resp.hasHeader(kReplyErroCodigo)) {
                ++repeticoes;
                logLine(rotulo(req) + " repetida (" + std::to_string(repeticoes) + " de " +
                        std::to_string(TentativaRequisicao) + ") após o status " +
                        std::to_string(resp.status) + ".");
                esperar(repeticoes);
                continue;
            }
            return;
        } catch (const http::ReceiveTimeoutError&) {
            // The server may have acted on the request: a receive time-out is never repeated.
            throw;
        } catch (const http::TransportError& e) {
            // The counter is shared with the server errors: one repetition after a 500 leaves two
            // of three for transport errors.
            if (!TentarNovamente || repeticoes >= TentativaRequisicao) throw;
            ++repeticoes;
            logLine(rotulo(req) + " repetida (" + std::to_string(repeticoes) + " de " +
                    std::to_string(TentativaRequisicao) + ") após: " + e.what());
            esperar(repeticoes);
        }
    }
}

// Returns the new record and leaves storing it to the caller, so a failed exchange, which throws,
// keeps the old token. It has its own client and its own count of repetitions, apart from those of
// the call that needs the token.
TAccessToken TJsonConnection::ObterAccessToken() {
    TAccessToken record;
    http::Request req(http::Method::Post, std::string(kTokenPath));
    HeaderContext ctx;
    ctx.form = RequestForm::Token;
    for (auto& [name, value] : requestHeaders(ctx)) {
        if (text::equalsIgnoreCase(name, kHeaderAcceptEncoding)) {
            req.acceptEncoding = value;
        } else {
            req.setHeader(name, value);
        }
    }
    req.addParam(http::ParamKind::QueryOrForm, std::string(kTokenFormField), Token.ToString());
    AplicarTimeout(req);
    const std::string base = ResolverBaseURL(req);
    tokenClient_.setReplyLimit(LimiteResposta);

    int repeticoes = 0;
    while (true) {
        http::Response resp;
        try {
            resp = tokenClient_.execute(base, req);
        } catch (const http::TransportError&) {
            if (repeticoes >= TentativaRequisicao) throw;
            ++repeticoes;
            esperar(repeticoes);
            continue;
        }
        // Any status but 200 ends the exchange at once, with the reply's text as the error
        // message.
        if (resp.status != kStatusOk) throw Error(resp.content);
        if (auto token = tokenDaResposta(resp)) {
            record.SetAccessToken(std::move(token->texto));
            record.SetExpiresIn(token->expiresIn, clock());
            return record;
        }
        // A 200 reply without a readable token is asked for again, on the same count as the
        // transport errors; when that is used up, its text becomes the error message.
        if (repeticoes >= TentativaRequisicao) throw Error(resp.content);
        ++repeticoes;
    }
}

bool TJsonConnection::TratarRetorno(const http::Request& req, const json::Value* lido) {
    // Leaves before the evaluation, so a request with this tag raises no error event either.
    if (req.tag == kTagSemAvaliacao) return false;
    const http::Response& resp = *req.response;
    const ReplyEvaluation evaluation = evaluateReply(resp.status, resp.content, lido);
    if (evaluation.error && OnSetErro) {
        const auto avisar = [&] { OnSetErro(evaluation.error->mensagem, evaluation.error->retorno); };
        // The handler logs, writes the status into the local database and may end the process:
        // only the main thread does those.
        if (tChamadaEmSegundoPlano == this) {
            // The worker waits here until the handler has run, which keeps the captured references
            // valid. The mark is compared with `this`, so a call the worker makes on another
            // connection raises its event directly.
            Sincronizar([&] { comoDonoDaChamada(avisar); });
        } else {
            avisar();
        }
    }
    return evaluation.result;
}

bool TJsonConnection::TratarInput(http::Request& req, int reenvios,
                                  std::optional<json::Value>& lido) {
    if (!OnSetInput) return false;
    bool confirmado = false;
    // The handler may fill in the request itself, which is then sent again as it left it.
    OnSetInput(req, confirmado);
    return confirmado ? resend(req, reenvios, lido) : false;
}

bool TJsonConnection::TratarPerguntaCabecalho(http::Request& req, int reenvios,
                                              std::optional<json::Value>& lido) {
    const http::Response& resp = *req.response;
    // A copy, because the resend replaces the response it comes from.
    const std::string tag = resp.header(kReplyPerguntaTag);
    std::optional<std::string> config;
    // An absent header stays nullopt, so questionStyleFromHeader can tell it from an empty one.
    if (resp.hasHeader(kReplyPerguntaConfig)) config = resp.header(kReplyPerguntaConfig);
    Question question{std::string(kCaptionHeaderQuestion), resp.content,
                      questionStyleFromHeader(config)};
    const std::optional<std::string> answer = answerWord(questioner(question));
    // An answer that has no word for the server ends the call with false and sends nothing more.
    if (!answer) return false;
    req.setHeader(tag, *answer);
    return resend(req, reenvios, lido);
}

bool TJsonConnection::TratarOpcao(http::Request& req, int reenvios,
                                  std::optional<json::Value>& lido) {
    if (!OnSetOpcao) return false;
    std::string pacote = ObterCorpo(req);
    bool confirmado = false;
    // The handler edits the packet in place; its text goes back into the request even without a
    // confirmation, which decides only on the resend.
    OnSetOpcao(pacote, req.response->content, confirmado);
    req.clearBody();
    req.setBody(std::move(pacote), std::string(kJsonContentType));
    return confirmado ? resend(req, reenvios, lido) : false;
}

bool TJsonConnection::TratarPerguntaTag(http::Request& req, int reenvios,
                                        std::optional<json::Value>& lido) {
    if (!lido || !lido->isObject()) return false;
    const BodyQuestion asked = readBodyQuestion(Envelope(*lido));
    const Question question{std::string(kCaptionBodyQuestion), asked.pergunta, asked.style};
    const std::optional<std::string> answer = answerWord(questioner(question));
    if (!answer) return false;
    // Built from the current body, so it must come before clearBody.
    std::string body = addAnswerToBody(ObterCorpo(req), asked.tag, *answer);
    // A DELETE carries the answer as a parameter as well as in the body.
    if (req.method == http::Method::Delete) {
        req.addParam(http::ParamKind::QueryOrForm, asked.tag, *answer);
    }
    req.clearBody();
    req.setBody(std::move(body), std::string(kJsonContentType));
    return resend(req, reenvios, lido);
}

}  // namespace talvery::cloud
