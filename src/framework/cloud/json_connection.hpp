// TJsonConnection: the client every cloud call goes through. It chooses the base address,
// sets the time-out and the profile, database and bearer headers, renews the access token,
// repeats server errors, answers the server's questions and evaluates the reply envelope.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/cloud/envelope.hpp"
#include "framework/cloud/json_token.hpp"
#include "json/json.hpp"
#include "platform/http/client.hpp"
#include "platform/http/request.hpp"

namespace talvery::cloud {

enum class TServidor {
    servicoLocal,   // calls go to `Local`, the endpoint on this computer
    servicoRemoto,  // calls go to `Servidor` (or its content-delivery or fallback address)
};

inline constexpr int kTentativaRequisicaoPadrao = 3;
inline constexpr int kReadTimeoutPadraoSegundos = 179;
// The content-delivery address serves only calls whose time-out is at most this.
inline constexpr int kCloudFrontMaxTimeoutMs = 179000;
// Each repetition waits this much longer than the one before: 1 s, 2 s, 3 s.
inline constexpr std::chrono::milliseconds kEsperaPorRepeticao{1000};
// Token renewals for 401 replies within one execution before the call gives up.
inline constexpr int kMaxRenovacoesToken = 4;
// A request marked with this tag is never evaluated and gives false.
inline constexpr int kTagSemAvaliacao = 1;
// Resends of one request after the server's questions, so a server that keeps asking cannot
// hold the cycle.
inline constexpr int kMaxReenviosDialogo = 10;

inline constexpr std::string_view kMsgSemLocal = "Endereço para serviço local não informado.";
inline constexpr std::string_view kMsgSemRemoto = "Endereço para serviço remoto não informado.";
inline constexpr std::string_view kMsgSemFallback =
    "Servidor não resolvido e endereço de contingência não configurado; as chamadas seguem para ";
inline constexpr std::string_view kMsgSemSincronizar =
    "Chamada assíncrona recusada: a conexão não tem como entregar a conclusão à thread principal.";
inline constexpr std::string_view kMsgLoop =
    "Requisições em loop. Talvez falte @RestController e @RequestMapping.";
inline constexpr std::string_view kMsgEnderecoSemHttps =
    "Endereço da nuvem recusado, nenhuma chamada segue para ele: não é https (a chave "
    "cloud_allow_http da instalação o permite num teste local): ";
inline constexpr std::string_view kMsgChamadaEmAndamento =
    "Chamada recusada: a conexão já tem uma chamada em andamento em outra thread; cada conexão "
    "faz uma chamada por vez.";

// A question the server asks: what a message box would show.
struct Question {
    std::string caption;
    std::string text;
    int style = kDefaultQuestionStyle;
};

using Questioner = std::function<DialogButton(const Question&)>;
using LogSink = std::function<void(std::string_view)>;
using Sleeper = std::function<void(std::chrono::milliseconds)>;
using Clock = std::function<TimePoint()>;
// True when the host name resolves to a usable IPv4 address.
using HostResolver = std::function<bool(const std::string& host)>;
// Hands a task to the main thread and returns once it has run there (what a main-thread queue's
// sincronizar does).
using Sincronizador = std::function<void(const std::function<void()>& tarefa)>;
// An asynchronous call in flight: ready once its completion has returned; get() raises what the
// completion raised. A main thread that runs the completions through its queue keeps serving
// the queue instead of waiting here.
using ChamadaAssincrona = std::shared_future<void>;

// The host name the DNS check looks up for a base address: schemes removed, the path and
// the port cut off ("https://nuvem.exemplo:443/" gives "nuvem.exemplo").
std::string hostParaConsulta(std::string_view endereco);
// Looks the host up (international names in their ASCII form); "0.0.0.0" or a failed look-up
// counts as not resolvable.
bool DnsResolvivel(const std::string& host);

class TJsonConnection {
  public:
    // `log` receives the client's own lines (questions answered, repetitions); it may be empty.
    explicit TJsonConnection(LogSink log = {});
    // Waits for the asynchronous calls still running; their completions must not need the
    // thread that destroys the connection.
    ~TJsonConnection();
    TJsonConnection(const TJsonConnection&) = delete;
    TJsonConnection& operator=(const TJsonConnection&) = delete;

    std::string Servidor;
    TJsonToken Token;
    std::string Local;
    TServidor Servico = TServidor::servicoRemoto;
    std::function<void(const std::string& Mensagem, int Retorno)> OnSetErro;
    std::function<void(std::string& Pacote, const std::string& LastRequest, bool& Confirmado)>
        OnSetOpcao;
    std::function<void(http::Request& RestRequest)> OnBeforeRequest;
    std::function<void(http::Request& RestRequest)> OnAfterRequest;
    int TentativaRequisicao = kTentativaRequisicaoPadrao;
    int ReadTimeout = kReadTimeoutPadraoSegundos;
    std::function<void(http::Request& RestRequest, bool& Confirmado)> OnSetInput;
    std::string ServidorCloudFront;
    bool TentarNovamente = false;
    // Used when the host of `Servidor` does not resolve (a setting); when empty, `Servidor`
    // itself is used, which the client logs the first time.
    std::string ServidorFallback;
    // The most bytes of one reply the calls and the token exchanges take, received and inflated
    // (http::Client::setReplyLimit).
    std::size_t LimiteResposta = http::kDefaultReplyLimit;
    // Outside the local endpoint the calls go only to https addresses, so that the token never
    // travels in clear: a call whose address is another is not sent (it gives false, with no
    // response) and the address is logged, once. True lets http through, for a local test.
    bool PermitirHttp = false;

    // The service has no desktop: the default answers Cancel and logs the question.
    Questioner questioner;
    Sleeper sleeper;
    Clock clock;
    HostResolver resolver;
    LogSink log;
    // How the asynchronous forms bring their completion, and the error event of their reply,
    // to the main thread; without it they are refused (kMsgSemSincronizar).
    Sincronizador Sincronizar;

    // Executes a prepared request and handles its reply; the caller owns the request, whose
    // `response` holds the last reply afterwards.
    bool Request(http::Request& RestRequest);
    // Packet call: POST "{rotina}/{funcao}" with the cleaned packet; `Retorno` gets the reply
    // text, or the empty text when there is none. `PacoteTratado`: the caller knows the packet
    // is already what the clean-up would give (PacoteSemTextoVazio), and it goes as it is.
    // `RetornoLido`, when given, gets the reply as the client parsed it (nullopt when it was
    // not JSON), so that the caller need not read the text again.
    bool Requisitar(const std::string& Pacote, const std::string& Rotina, const std::string& Funcao,
                    std::string& Retorno, bool PacoteTratado = false,
                    std::optional<json::Value>* RetornoLido = nullptr);
    // Resource call: cleans the first body parameter, then runs Request.
    bool Requisitar(http::Request& RestRequest);
    // False when a call now would not be sent because its address is refused (see PermitirHttp);
    // the refusal is logged as by a call. Nothing is sent.
    bool EnderecoAceito();

    // The asynchronous forms: the addresses are checked here (the two messages of Request) and
    // the hand-over (Sincronizar), then Request runs on a worker thread of its own, which
    // swallows its errors (the completion gets false); its error event and the completion with
    // the result run through Sincronizar. One call at a time per connection: while the worker's
    // call is in flight another call is refused (kMsgChamadaEmAndamento), but for those its error
    // event makes on the main thread; the completion may start the next.
    // The caller keeps the request alive until the completion.
    ChamadaAssincrona RequestAsync(http::Request& RestRequest, std::function<void(bool)> AoCompletar);
    // Packet call: the request of Requisitar, owned by the call; `FnRetorno` gets the result and
    // the reply text (empty when there is none).
    ChamadaAssincrona RequisitarAsync(const std::string& Pacote, const std::string& Rotina,
                                      const std::string& Funcao,
                                      std::function<void(bool, const std::string&)> FnRetorno);
    // Resource call: the first body parameter cleaned as by Requisitar, then RequestAsync.
    ChamadaAssincrona RequisitarAsync(http::Request& RestRequest,
                                      std::function<void(bool)> AoCompletar);

  private:
    struct Trabalhador {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> terminou;
    };

    void verificarEnderecos() const;
    // One call at a time: a call (or an asynchronous call's reservation) from another thread
    // while one is in flight throws kMsgChamadaEmAndamento. The thread of the call may call
    // again from inside it (an event handler, a question's resend).
    class ChamadaEmCurso;
    void entrarChamada();
    void sairChamada();
    void reservarChamada();
    void assumirReserva();
    void cancelarReserva();
    // Runs `tarefa` (an asynchronous call's error event, on the main thread) as part of the call
    // in flight, so that the calls it makes are the call's own.
    void comoDonoDaChamada(const std::function<void()>& tarefa);
    http::Request requisicaoPacote(const std::string& Pacote, const std::string& Rotina,
                                   const std::string& Funcao, bool PacoteTratado) const;
    // Runs `tarefa` on a new worker thread; workers that have ended are joined here.
    void iniciarTrabalhador(std::function<void()> tarefa);
    // `lido` gets the body of each reply as JSON on arrival (nullopt when it is not JSON), read
    // once for the dialogue test, the evaluation and the caller; the last reply's stays.
    bool requestWithResends(http::Request& req, int reenvios, std::optional<json::Value>& lido);
    bool resend(http::Request& req, int reenvios, std::optional<json::Value>& lido);
    void ExecutarRequisicao(http::Request& req);
    void AplicarTimeout(http::Request& req) const;
    // The base of a call; in remote mode only an https one (PermitirHttp aside), else the
    // call is refused before anything is sent.
    std::string ResolverBaseURL(const http::Request& req);
    std::string baseRemota(const http::Request& req);
    void aplicarCabecalhos(http::Request& req) const;
    TAccessToken ObterAccessToken();
    void esperar(int repeticao) const;
    bool TratarRetorno(const http::Request& req, const json::Value* lido);
    bool TratarInput(http::Request& req, int reenvios, std::optional<json::Value>& lido);
    bool TratarPerguntaCabecalho(http::Request& req, int reenvios,
                                 std::optional<json::Value>& lido);
    bool TratarOpcao(http::Request& req, int reenvios, std::optional<json::Value>& lido);
    bool TratarPerguntaTag(http::Request& req, int reenvios, std::optional<json::Value>& lido);
    void logLine(std::string_view line) const;

    bool VerificadoDnsRemoto = false;
    bool DnsRemotoResolvivel = false;
    http::Client client_;       // the calls: one handle, its connection reused call to call
    http::Client tokenClient_;  // the token exchanges, apart from the calls
    std::mutex trabalhadoresMutex_;
    std::list<Trabalhador> trabalhadores_;
    std::vector<std::string> enderecosRecusados_;  // logged already
    std::mutex chamadaMutex_;
    std::thread::id donoChamada_;
    int profundidadeChamada_ = 0;
    bool chamadaReservada_ = false;  // an asynchronous call whose worker has not started yet
};

// What another thread needs to build a client of its own like a given one (addresses, mode,
// token), copied whole under a lock: the owner publishes after each change it makes, the other
// thread applies the last copy to its client.
class CopiaCliente {
  public:
    void publicar(const TJsonConnection& origem);
    void aplicar(TJsonConnection& destino) const;

  private:
    mutable std::mutex mutex_;
    std::string Servidor;
    std::string Local;
    std::string ServidorCloudFront;
    std::string ServidorFallback;
    TServidor Servico = TServidor::servicoRemoto;
    TJsonToken Token;
    std::size_t LimiteResposta = http::kDefaultReplyLimit;
    bool PermitirHttp = false;
};

}  // namespace talvery::cloud
