// Request headers, packet clean-up, envelope reading, reply evaluation and dialogue rules.
#include "framework/cloud/envelope.hpp"

#include <charconv>

namespace talvery::cloud {

// Prepares what a call sends and interprets what comes back, through functions that share no
// mutable state. Outgoing packets lose their empty texts. A reply is tested for a dialogue from
// its status, headers and parsed body, or evaluated into a result and an optional error event. For
// a body question, the tag that is read out and the word for the pressed button are what goes back
// into the request body. Overloads taking body text parse it and delegate to those taking a parsed
// value.
HeaderList requestHeaders(const HeaderContext& ctx) {
    HeaderList h;
    h.emplace_back(kHeaderAcceptEncoding, "gzip");
    if (ctx.form == RequestForm::Token) return h;
    h.emplace_back(kHeaderAccept, kJsonContentType);
    h.emplace_back(kHeaderServidorPerfil, std::to_string(ctx.servidorPerfil));
    if (ctx.db != 0) h.emplace_back(kHeaderDb, std::to_string(ctx.db));
    if (!ctx.accessToken.empty()) h.emplace_back(kHeaderAuthorization, "Bearer " + ctx.accessToken);
    return h;
}

// Only object members are dropped. An empty text directly inside an array stays, so positions
// hold: ["",{"a":""}] becomes ["",{}].
void TratarPacoteJSONArray(json::Value& arr) {
    for (auto& item : arr.items()) {
        if (item.isObject()) TratarPacoteJSONObject(item);
        else if (item.isArray()) TratarPacoteJSONArray(item);
    }
}

void TratarPacoteJSONObject(json::Value& obj) {
    auto& members = obj.members();
    std::size_t kept = 0;
    // Compacts in place: `kept` is the next free slot and never passes `i`. With
    // {"a":"","b":1,"c":""}, "a" is skipped, "b" moves to slot 0, "c" is skipped, and the erase
    // from slot 1 leaves {"b":1}.
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto& v = members[i].value;
        // A container emptied by its own clean-up is still kept, so {"a":{"b":""}} becomes
        // {"a":{}}.
        if (v.isObject()) TratarPacoteJSONObject(v);
        else if (v.isArray()) TratarPacoteJSONArray(v);
        else if (v.isString() && v.raw().empty()) continue;  // an empty text is left out
        // The test avoids moving a member onto itself while nothing has been dropped yet.
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
}

// Must follow the same rule as the clean-up functions: empty texts count only as object members,
// so array elements and a bare scalar pass.
bool PacoteSemTextoVazio(const json::Value& packet) {
    if (packet.isArray()) {
        for (const auto& item : packet.items()) {
            if (!PacoteSemTextoVazio(item)) return false;
        }
        return true;
    }
    if (!packet.isObject()) return true;
    for (const auto& m : packet.members()) {
        if (m.value.isString() && m.value.raw().empty()) return false;
        if (m.value.isContainer() && !PacoteSemTextoVazio(m.value)) return false;
    }
    return true;
}

std::string TratarPacote(std::string_view packet) {
    if (packet == "{}" || packet == "[]") return std::string(packet);
    auto parsed = json::tryParse(packet);
    if (!parsed || !parsed->isContainer()) return std::string(packet);
    try {
        if (parsed->isObject()) TratarPacoteJSONObject(*parsed);
        else TratarPacoteJSONArray(*parsed);
        return json::write(*parsed);
    } catch (const std::exception&) {
        return std::string(packet);
    }
}

std::optional<Envelope> Envelope::read(std::string_view text) {
    auto parsed = json::tryParse(text);
    if (!parsed || !parsed->isObject()) return std::nullopt;
    return Envelope(std::move(*parsed));
}

int retCodeFromText(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be consumed: "12a" stops at "a" and fails, as do an empty text and a
    // number outside the range of int.
    if (text.empty() || ec != std::errc() || ptr != last)
        throw ConversionError("'" + text + "' is not a valid integer value");
    return value;
}

namespace {

// RET of a reply object, as Envelope::ret reads it.
int retOf(const json::Value& reply) {
    const json::Value* v = reply.find(kRET);
    if (v == nullptr || !(v->isNumber() || v->isString()))
        throw ConversionError("'" + (v ? v->text() : std::string()) + "' is not a valid integer value");
    return retCodeFromText(v->raw());
}

}  // namespace

int Envelope::ret() const { return retOf(root_); }

bool RetornoSucesso(std::string_view retorno) {
    const auto envelope = Envelope::read(retorno);
    if (!envelope) return false;
    // A null RET counts as absent here, so it means success, whereas ret() would throw on it.
    if (!envelope->present(kRET)) return true;
    try {
        return envelope->ret() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool RetornoAceito(bool sucesso, std::string_view retorno) {
    // The empty reply has to be tested first, because RetornoSucesso rejects text that is not a
    // JSON object.
    return sucesso && (retorno.empty() || RetornoSucesso(retorno));
}

bool isSuccessStatus(int httpStatus) { return httpStatus >= 200 && httpStatus <= 299; }

namespace {

// MEN and DET as the evaluation reads them: any member that exists, null giving "null",
// and an array as its JSON text.
std::optional<std::string> evaluationText(const json::Value& reply, std::string_view key) {
    const json::Value* v = reply.find(key);
    if (v == nullptr) return std::nullopt;
    if (v->isArray()) return json::write(*v);
    return v->text();
}

const json::Value* parsedOrNull(const std::optional<json::Value>& parsed) {
    return parsed ? &*parsed : nullptr;
}

}  // namespace

ReplyEvaluation evaluateReply(int httpStatus, std::string_view body, const json::Value* parsed) {
    const bool ok = isSuccessStatus(httpStatus);
    const bool object = parsed != nullptr && parsed->isObject();
    if (ok) {
        // A null DET or MEN does not count, so a 2xx reply carrying only nulls there is a plain
        // success, whatever its RET.
        bool hasDetOrMen = object && (parsed->has(kDET) || parsed->has(kMEN));
        if (!hasDetOrMen) return {true, std::nullopt};
    }

    // Without a RET the event carries the raw body and the HTTP status. The result still follows
    // the status, so a 200 with MEN but no RET succeeds and also raises the event.
    if (!object || !parsed->has(kRET)) return {ok, ErrorEvent{std::string(body), httpStatus}};

    const int code = retOf(*parsed);
    // The result starts false and only code 0 can make it true. Status 200 with RET 0 and MEN
    // "Saved" gives true plus the event ("Saved", 0); status 500 with the same body gives false
    // plus that event.
    ReplyEvaluation out;
    switch (code) {
        case 0:
            if (auto men = evaluationText(*parsed, kMEN)) out.error = ErrorEvent{*men, 0};
            out.result = ok;
            break;
        case 1:
            if (auto det = evaluationText(*parsed, kDET)) out.error = ErrorEvent{*det, 1};
            break;
        case 3:
            if (auto men = evaluationText(*parsed, kMEN)) out.error = ErrorEvent{*men, 3};
            break;
        default:
            break;
    }
    return out;
}

ReplyEvaluation evaluateReply(int httpStatus, std::string_view body) {
    return evaluateReply(httpStatus, body, parsedOrNull(json::tryParse(body)));
}

// The order decides when several signs are present: headers win over the body, and LIS wins over
// TAG. Headers come before the object check because a header question's body is plain question
// text.
Dialogue detectDialogue(int httpStatus, std::string_view inputTypeHeader,
                        std::string_view perguntaTagHeader, const json::Value* parsed) {
    if (!isSuccessStatus(httpStatus)) return Dialogue::None;
    if (!inputTypeHeader.empty()) return Dialogue::Input;
    if (!perguntaTagHeader.empty()) return Dialogue::HeaderQuestion;
    if (parsed == nullptr || !parsed->isObject()) return Dialogue::None;
    if (parsed->has(kLIS)) return Dialogue::OptionList;
    if (parsed->has(kTAG)) return Dialogue::BodyQuestion;
    return Dialogue::None;
}

Dialogue detectDialogue(int httpStatus, std::string_view inputTypeHeader,
                        std::string_view perguntaTagHeader, std::string_view body) {
    return detectDialogue(httpStatus, inputTypeHeader, perguntaTagHeader,
                          parsedOrNull(json::tryParse(body)));
}

int questionStyleFromHeader(std::optional<std::string_view> headerValue) {
    if (!headerValue || headerValue->empty()) return kDefaultQuestionStyle;
    int style = 0;
    auto [ptr, ec] = std::from_chars(headerValue->data(), headerValue->data() + headerValue->size(), style);
    // Trailing characters also give the default, so "36x" is not read as 36.
    if (ec != std::errc() || ptr != headerValue->data() + headerValue->size()) return kDefaultQuestionStyle;
    return style;
}

std::optional<std::string> answerWord(DialogButton button) {
    switch (button) {
        case DialogButton::Ok: return "OK";
        // Cancel gives no word at all, unlike None, whose empty word is still an answer to send.
        case DialogButton::Cancel: return std::nullopt;
        case DialogButton::Abort: return "ABORT";
        case DialogButton::Retry: return "RETRY";
        case DialogButton::Ignore: return "IGNORE";
        case DialogButton::Yes: return "S";
        case DialogButton::No: return "N";
        case DialogButton::None: return "";
    }
    return std::nullopt;
}

BodyQuestion readBodyQuestion(const Envelope& reply) {
    BodyQuestion q;
    // Null is tested apart because text() would turn it into the word "null". A missing TAG leaves
    // the tag empty.
    if (const json::Value* tag = reply.member(kTAG)) q.tag = tag->isNull() ? "" : tag->text();
    const json::Value* per = reply.member(kPER);
    if (per == nullptr) throw Error("Value 'PER' not found");
    q.pergunta = per->isNull() ? "" : per->text();
    // An absent or null CONFIG keeps the default style, but one that is not an integer throws,
    // unlike the header form.
    if (const json::Value* config = reply.member(kCONFIG); config && !config->isNull()) {
        auto n = config->asInt64();
        if (!n) throw ConversionError("'" + config->text() + "' is not a valid integer value");
        q.style = static_cast<int>(*n);
    }
    return q;
}

std::string addAnswerToBody(std::string_view body, const std::string& tag, const std::string& answer) {
    auto parsed = json::tryParse(body);
    if (!parsed || !parsed->isContainer()) return {};
    // `target` points inside `parsed`, so setting the answer there changes the document written
    // below. With tag "T" and answer "S", [{"A":1},{"B":2}] becomes [{"A":1,"T":"S"},{"B":2}].
    json::Value* target = &*parsed;
    if (parsed->isArray()) {
        if (parsed->empty() || !parsed->at(0).isObject()) throw TypeCastError();
        target = &parsed->at(0);
    }
    target->set(tag, json::Value::string(answer));
    return json::write(*parsed);
}

}  // namespace talvery::cloud
