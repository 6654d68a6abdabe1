// What every exchange with the cloud shares: the request forms and headers, the clean-up
// of outgoing packets, the reply envelope and how a reply becomes a call's result, and the
// wire side of the questions the server may ask. The client that runs them is TJsonConnection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"

namespace talvery::cloud {

// ---- Request forms ----------------------------------------------------------------------

enum class RequestForm {
    Packet,    // POST "{rotina}/{funcao}" with a JSON packet
    Resource,  // GET/POST/PUT/DELETE on a resource path set by the caller
    Token,     // POST "access_token" with the claims in the form field "code"
};

inline constexpr std::string_view kPacketPathTemplate = "{rotina}/{funcao}";
inline constexpr std::string_view kTokenPath = "access_token";
inline constexpr std::string_view kTokenFormField = "code";
inline constexpr std::string_view kJsonContentType = "application/json";

inline constexpr std::string_view kHeaderAccept = "Accept";
inline constexpr std::string_view kHeaderAcceptEncoding = "Accept-Encoding";
inline constexpr std::string_view kHeaderServidorPerfil = "servidorPerfil";
inline constexpr std::string_view kHeaderDb = "db";
inline constexpr std::string_view kHeaderAuthorization = "Authorization";

inline constexpr std::string_view kReplyInputType = "X-Zerbanto-Input-Type";
inline constexpr std::string_view kReplyPerguntaTag = "X-Zerbanto-Pergunta-Tag";
inline constexpr std::string_view kReplyPerguntaConfig = "X-Zerbanto-Pergunta-Config";
inline constexpr std::string_view kReplyErroCodigo = "X-Zerbanto-Erro-Codigo";
inline constexpr std::string_view kReplyDate = "Date";

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HeaderContext {
    RequestForm form = RequestForm::Packet;
    int servidorPerfil = 0;   // the claims' server profile
    int db = 0;               // the claims' database number; 0 sends no "db" header
    std::string accessToken;  // empty when none is held
};

// The headers a call carries before any answer header is added, in a fixed order.
HeaderList requestHeaders(const HeaderContext& ctx);

// ---- Clean-up of outgoing packets -------------------------------------------------------

// Removes empty-text members from every object of the packet, at any depth, and writes the
// rest in the transport form. "{}", "[]", bare scalars and text that is not JSON go out
// exactly as given.
std::string TratarPacote(std::string_view packet);
void TratarPacoteJSONObject(json::Value& obj);
void TratarPacoteJSONArray(json::Value& arr);
// Whether no object member of the packet, at any depth, holds an empty text: then the
// clean-up gives back the packet's transport form unchanged, and its text need not be read
// again to be sent.
bool PacoteSemTextoVazio(const json::Value& packet);

// ---- The reply envelope ----------------------------------------------------------------

inline constexpr std::string_view kRET = "RET";
inline constexpr std::string_view kOBJ = "OBJ";
inline constexpr std::string_view kCAM = "CAM";
inline constexpr std::string_view kDAD = "DAD";
inline constexpr std::string_view kMES = "MES";
inline constexpr std::string_view kDET = "DET";
inline constexpr std::string_view kMEN = "MEN";
inline constexpr std::string_view kLIS = "LIS";
inline constexpr std::string_view kTAG = "TAG";
inline constexpr std::string_view kPER = "PER";
inline constexpr std::string_view kCONFIG = "CONFIG";

// Messages of the payload readers.
inline constexpr std::string_view kMsgPacoteInvalido = "O pacote JSON é inválido.";
inline constexpr std::string_view kMsgPacoteLista = "Esse pacote Json precisa ser desmontado em uma lista de ";

// A reply in envelope form. Member names are case-sensitive; the first of a name counts.
class Envelope {
public:
    // nullopt when the text is not a JSON object.
    static std::optional<Envelope> read(std::string_view text);
    explicit Envelope(json::Value root) : root_(std::move(root)) {}

    const json::Value& root() const { return root_; }
    // The first member of that name, JSON null included; nullptr when absent.
    const json::Value* member(std::string_view key) const { return root_.find(key); }
    // Present: the member exists and is not JSON null.
    bool present(std::string_view key) const { return root_.has(key); }

    // The result code: a JSON number or a string holding a decimal integer. Anything else
    // fails with a ConversionError.
    int ret() const;

private:
    json::Value root_;
};

// A text read as a whole decimal integer, as the reply code must be.
int retCodeFromText(const std::string& text);

// True when the reply is the cloud's JSON object carrying no failure code: RET 0 (a number or
// a decimal text) or no RET. Text that is not a JSON object, and a RET that is not an integer,
// are failures, so that a refused or broken reply is never read as an empty list.
bool RetornoSucesso(std::string_view retorno);

// Whether the cloud accepted what was sent: the client reported success and the reply is empty
// (a routine that answers with no body) or passes RetornoSucesso. Every upload, and every write
// of a dataset back to the cloud, is judged by this.
bool RetornoAceito(bool sucesso, std::string_view retorno);

// ---- Evaluation of a reply --------------------------------------------------------------

// What the error event `OnSetErro` receives.
struct ErrorEvent {
    std::string mensagem;
    int retorno = 0;
    friend bool operator==(const ErrorEvent&, const ErrorEvent&) = default;
};

struct ReplyEvaluation {
    bool result = false;
    std::optional<ErrorEvent> error;  // set when `OnSetErro` is to be raised
};

bool isSuccessStatus(int httpStatus);

// Turns a reply that started no dialogue into the call's result and the error event.
// A 2xx reply without a present DET or MEN (or one that is not JSON) is a plain success;
// every other status is evaluated and then fails whatever the envelope says. A RET that
// is not an integer raises a ConversionError. `parsed` is the body as JSON, nullptr when
// it is not JSON: the client reads a reply once and every rule works on that reading.
ReplyEvaluation evaluateReply(int httpStatus, std::string_view body, const json::Value* parsed);
ReplyEvaluation evaluateReply(int httpStatus, std::string_view body);

// ---- Server-driven dialogues -----------------------------------------------------------

enum class Dialogue {
    None,
    Input,           // "X-Zerbanto-Input-Type" set: the input event may change the request
    HeaderQuestion,  // "X-Zerbanto-Pergunta-Tag" set: the body is the question text
    OptionList,      // LIS present: the option event replaces the body
    BodyQuestion,    // TAG present: PER is the question, the answer goes into the body
};

// Which dialogue a reply starts, tested in the fixed order; only 2xx replies start one.
// `parsed` as for evaluateReply.
Dialogue detectDialogue(int httpStatus, std::string_view inputTypeHeader,
                        std::string_view perguntaTagHeader, const json::Value* parsed);
Dialogue detectDialogue(int httpStatus, std::string_view inputTypeHeader,
                        std::string_view perguntaTagHeader, std::string_view body);

// Message-box style: topmost, question icon, Yes/No/Cancel.
inline constexpr int kDefaultQuestionStyle = 262179;
// Style from "X-Zerbanto-Pergunta-Config": absent or not a number gives the default.
int questionStyleFromHeader(std::optional<std::string_view> headerValue);

inline constexpr std::string_view kCaptionHeaderQuestion = "Talvery Automação";
inline constexpr std::string_view kCaptionBodyQuestion = "Talvery Automacao";

enum class DialogButton { Ok, Cancel, Abort, Retry, Ignore, Yes, No, None /* box failed to show */ };

// The word sent back for a button; nullopt for Cancel (the call is not resent).
std::optional<std::string> answerWord(DialogButton button);

struct BodyQuestion {
    std::string tag;       // name of the member that carries the answer
    std::string pergunta;  // question text ("" for a null PER)
    int style = kDefaultQuestionStyle;
};

// Reads TAG, PER and CONFIG of a body question; a missing PER fails like the JSON reader
// ("Value 'PER' not found").
BodyQuestion readBodyQuestion(const Envelope& reply);

// The request body with the answer added as a string member named `tag`: to the body
// object, or to the first element of a body array (which must be an object). A body that
// is neither is resent empty.
std::string addAnswerToBody(std::string_view body, const std::string& tag, const std::string& answer);

}  // namespace talvery::cloud
