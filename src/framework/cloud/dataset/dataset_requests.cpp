// Opening a dataset against the cloud: the packet form ("{rotina}/{funcao}" with Pacote or the
// Params as a JSON object) and the resource form (RESTful or ChavePrimaria), the asynchronous
// open and delete, and the record writers getDataJSON / getJSON.
#include <cstdio>
#include <memory>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/dataset/recursos.hpp"
#include "framework/cloud/envelope.hpp"
#include "framework/cloud/json_connection.hpp"
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/names.hpp"

namespace talvery::cloud {

using dataset::Cell;
using dataset::Field;
using dataset::FieldType;

namespace {

using namespace recursos;

// Room for "2024-05-17" (ten characters) or "23:59:59" (eight) plus the terminator. snprintf is
// given the size, so a longer result would be cut instead of running past the buffer.
constexpr std::size_t kDateTextBuffer = 16;
// A blob field with this Tag holds JSON, written embedded rather than as a string.
constexpr int kTagBlobJson = 1;

std::string isoDateText(double days) {
    const DateTimeParts p = decodeDateTime(days);
    char buf[kDateTextBuffer];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

std::string isoTimeText(double days) {
    const DateTimeParts p = decodeDateTime(days);
    char buf[kDateTextBuffer];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return buf;
}

// Only a cell holding a double counts as a date. An empty or integer cell gives 0, so callers that
// must tell "no date" from day 0 test IsNull first.
double cellDays(const Cell& c) {
    if (const auto* d = std::get_if<double>(&c)) return *d;
    return 0;
}

std::int64_t cellInt(const Cell& c) {
    if (const auto* i = std::get_if<std::int64_t>(&c)) return *i;
    return 0;
}

// Unlike cellDays, this also takes an integer cell, so a float item that was given the integer 5
// is written as 5 and not as 0. Integers above 2^53 may be rounded by the conversion.
double cellDouble(const Cell& c) {
    if (const auto* d = std::get_if<double>(&c)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&c)) return static_cast<double>(*i);
    return 0;
}

bool cellBool(const Cell& c) {
    const auto* b = std::get_if<bool>(&c);
    return b && *b;
}

// A float written with a point and no grouping, as the JSON writer writes numbers.
std::string pointText(double d) { return json::write(json::Value::number(d)); }

// Shared by the query string and the body writer, so both treat the same types as numbers.
bool isFloatParam(FieldType t) {
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::Extended ||
           t == FieldType::Single || t == FieldType::Bcd;
}

// The value of a Params item in the query string of a resource-form GET.
std::string textoConsulta(const TParam& p) {
    // The caller still adds the parameter, so a null item reaches a GET with its name and an empty
    // value, while a null date is left out of a body.
    if (p.IsNull()) return {};
    switch (p.DataType) {
        case FieldType::Date:
            return isoDateText(cellDays(p.Value));
        case FieldType::Time:
            return isoTimeText(cellDays(p.Value));
        case FieldType::DateTime:
            return toIso8601(cellDays(p.Value));
        default:
            break;
    }
    // Tested before the AsString fallback so that decimals are written with a point; integers,
    // booleans and texts take the fallback.
    if (isFloatParam(p.DataType)) return pointText(cellDouble(p.Value));
    return p.AsString();
}

// Adds a Params item to a body object. The resource form uses camel names and ISO dates; the
// packet form upper-case names (camel for memos) and the process-wide date formats, and leaves
// out dates and texts that hold no value.
void adicionarAoCorpo(json::Value& corpo, const TParam& p, bool recurso) {
    const std::string nome = (recurso || p.DataType == FieldType::Memo)
                                 ? persistence::SnakeParaCamel(p.Name)
                                 : text::upperAscii(p.Name);
    switch (p.DataType) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            // There is no null test for this type: an item without a value goes out as 0, and a
            // Boolean one below as false, in both forms.
            corpo.add(nome, json::Value::number(cellInt(p.Value)));
            return;
        case FieldType::Boolean:
            corpo.add(nome, json::Value::boolean(cellBool(p.Value)));
            return;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            // An item without a value is left out in both forms: "1899-12-30" would be sent
            // for it otherwise.
            if (p.IsNull()) return;
            if (!recurso) {
                corpo.add(nome, json::Value::string(p.AsString()));
            } else if (p.DataType == FieldType::Date) {
                corpo.add(nome, json::Value::string(isoDateText(cellDays(p.Value))));
            } else if (p.DataType == FieldType::Time) {
                corpo.add(nome, json::Value::string(isoTimeText(cellDays(p.Value))));
            } else {
                corpo.add(nome, json::Value::string(toIso8601(cellDays(p.Value))));
            }
            return;
        case FieldType::Memo:
            // The memo's text is embedded as the JSON value it parses to. A text that does not
            // parse adds no member and raises no error.
            if (auto v = json::tryParse(p.AsString())) corpo.add(nome, std::move(*v));
            return;
        default:
            break;
    }
    if (isFloatParam(p.DataType)) {
        corpo.add(nome, json::Value::number(cellDouble(p.Value)));
        return;
    }
    // Only the packet form drops a null item here. The resource form keeps the member, with
    // whatever text AsString gives.
    if (!recurso && p.IsNull()) return;
    corpo.add(nome, json::Value::string(p.AsString()));
}

// Parses the caller's packet text and insists on an object: "[1]" is valid JSON but is refused
// with the same error as a text that does not parse.
json::Value objetoPacote(const std::string& pacote) {
    std::optional<json::Value> v = json::tryParse(pacote);
    if (!v || !v->isObject()) throw Error(std::string(kMsgPacoteInvalido));
    return std::move(*v);
}

}  // namespace

// With UsaPacote the Params are ignored and Pacote is parsed, then written again by abrir, so a
// malformed packet throws before anything is sent.
json::Value TJsonClientDataSet::corpoPacote(bool UsaPacote) const {
    if (UsaPacote) return objetoPacote(Pacote);
    json::Value corpo = json::Value::object();
    for (const TParam& p : Params) adicionarAoCorpo(corpo, p, false);
    return corpo;
}

// Chooses the address, then leaves the values to preencherRecurso. With ChavePrimaria set, Funcao
// plays no part, and the key goes into the path only when Params holds an item named after the key
// field. That item is not taken out of Params, so it also appears in the query string or the body.
void TJsonClientDataSet::montarRequisicaoRecurso(http::Request& req, bool UsaPacote,
                                                 http::Method Metodo) const {
    req.accept = std::string(kJsonContentType);
    if (ChavePrimaria) {
        req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoRotina), Rotina);
        // A POST does not look for the key, so it goes to the plain routine address even when
        // Params holds one.
        const TParam* chave =
            Metodo != http::Method::Post ? Params.FindExact(ChavePrimaria->FieldName()) : nullptr;
        if (chave) {
            req.resource = std::string(kRecursoRotinaId);
            req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoId), chave->AsString());
        } else {
            req.resource = std::string(kRecursoRotina);
        }
    } else {
        // Both segments are needed here; abrir has already refused an empty Funcao through
        // prepararAbertura(true).
        req.resource = std::string(kRecursoRotinaFuncao);
        req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoRotina), Rotina);
        req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoFuncao), Funcao);
    }
    req.method = Metodo;
    preencherRecurso(req, UsaPacote, Metodo);
}

void TJsonClientDataSet::preencherRecurso(http::Request& req, bool UsaPacote,
                                          http::Method Metodo) const {
    if (Metodo == http::Method::Get) {
        if (UsaPacote) {
            const json::Value pacote = objetoPacote(Pacote);
            for (const auto& m : pacote.members()) {
                // Member names are converted for the query string only. The same packet sent as a
                // body further down keeps its names as written.
                req.addParam(http::ParamKind::QueryOrForm, persistence::SnakeParaCamel(m.name),
                             m.value.text());
            }
        } else {
            for (const TParam& p : Params) {
                req.addParam(http::ParamKind::QueryOrForm, persistence::SnakeParaCamel(p.Name),
                             textoConsulta(p));
            }
        }
        return;
    }
    // The body starts as an empty object, so a call without Params still sends "{}".
    json::Value corpo = json::Value::object();
    if (UsaPacote) {
        corpo = objetoPacote(Pacote);
    } else {
        for (const TParam& p : Params) adicionarAoCorpo(corpo, p, true);
    }
    req.setBody(json::write(corpo), std::string(kJsonContentType));
}

// Common start of the synchronous and asynchronous opens. Closing first drops the old rows, so a
// missing setting throws with the dataset closed and no earlier data left in it. exigirFuncao is
// false for OpenAsync, where Funcao is optional.
void TJsonClientDataSet::prepararAbertura(bool exigirFuncao) {
    // The table exists from here on, but stays closed until every setting is there.
    ClientDataSet::Close();
    CreateDataSet();
    ClientDataSet::Close();
    if (Rotina.empty()) throw Error(std::string(kMsgSemRotina) + Name);
    if (exigirFuncao && Funcao.empty()) throw Error(std::string(kMsgSemFuncao) + Name);
    if (FieldCount() == 0) throw Error(std::string(kMsgSemCampos) + Name);
    if (!JsonConnection) throw Error(std::string(kMsgDataSetSemJsonConnection) + Name);

    // The qualified name reaches the base class's Open, which only opens the table; this class's
    // own Open sends the request.
    ClientDataSet::Open();
    EmptyDataSet();
    // The loader empties the detail only when the reply brings a non-empty DET, so without this
    // line the previous master's detail rows would remain.
    if (DetailSource && DetailSource->DataSet) DetailSource->DataSet->EmptyDataSet();
}

// Sends the request in packet or resource form and loads the reply. It returns false when the
// request fails or, with exigirSucesso, when the reply does not report success; the dataset is
// then open and empty. Errors in settings, packet or loading are thrown.
bool TJsonClientDataSet::abrir(bool UsaPacote, http::Method Metodo, bool exigirSucesso,
                               std::string& resposta) {
    prepararAbertura(true);

    bool ok = false;
    if (RESTful || ChavePrimaria) {
        http::Request req;
        montarRequisicaoRecurso(req, UsaPacote, Metodo);
        ok = JsonConnection->Requisitar(req);
        if (ok) {
            resposta = req.response ? req.response->content : std::string();
            Retorno_ = resposta;
        }
    } else {
        const std::string pacote = json::write(corpoPacote(UsaPacote));
        ok = JsonConnection->Requisitar(pacote, Rotina, Funcao, resposta);
        Retorno_ = resposta;
    }
    // The reply is judged before loading, so a refused one adds no rows. RetornoSucesso is
    // consulted only when the caller asked for it.
    if (!ok || (exigirSucesso && !RetornoSucesso(resposta))) return false;
    // An empty reply loads nothing and still returns true. Nothing of the dataset is touched after
    // the load, because a load event may have destroyed it.
    if (!resposta.empty()) CarregarPacoteTexto(resposta, true);
    return true;
}

std::string TJsonClientDataSet::Open(bool UsaPacote, http::Method Metodo) {
    std::string resposta;
    // The result is ignored on purpose of this form: the reply is loaded without checking that it
    // reports success, and the caller judges the returned text.
    abrir(UsaPacote, Metodo, false, resposta);
    return resposta;
}

std::optional<std::string> TJsonClientDataSet::AbrirComSucesso(bool UsaPacote,
                                                               http::Method Metodo) {
    // Cleared beforehand because a failed resource-form request leaves Retorno_ as it was, and
    // again after a failure because the packet form stores even a refused reply. On success no
    // member is touched, since the load may have destroyed the dataset.
    Retorno_.clear();
    std::string resposta;
    if (abrir(UsaPacote, Metodo, true, resposta)) return resposta;
    Retorno_.clear();
    return std::nullopt;
}

// ---- Asynchronous requests ----

ChamadaAssincrona TJsonClientDataSet::OpenAsync(std::function<void()> AoCompletar,
                                                http::Method Metodo) {
    // Runs before anything is sent, so missing settings throw straight to the caller and the old
    // rows are already gone while the request is pending.
    prepararAbertura(false);
    if (!RESTful && !ChavePrimaria) throw Error(std::string(kMsgApenasRestful));

    // Shared because the request must outlive this function: the callback keeps it until the reply
    // has been read.
    auto req = std::make_shared<http::Request>();
    req->accept = std::string(kJsonContentType);
    req->addParam(http::ParamKind::UrlSegment, std::string(kSegmentoRotina), Rotina);
    if (ChavePrimaria && Metodo != http::Method::Post) {
        if (const TParam* chave = Params.FindExact(ChavePrimaria->FieldName())) {
            req->resource = std::string(kRecursoRotinaChavePrimaria);
            req->addParam(http::ParamKind::UrlSegment, std::string(kSegmentoChavePrimaria),
                          chave->AsString());
        } else {
            req->resource = std::string(kRecursoRotina);
        }
    } else {
        req->resource = std::string(kRecursoRotina);
        // Without Funcao the address stays the plain routine one; with it, the resource set just
        // above is replaced.
        if (!Funcao.empty()) {
            req->addParam(http::ParamKind::UrlSegment, std::string(kSegmentoFuncao), Funcao);
            req->resource = std::string(kRecursoRotinaFuncao);
        }
        if (Timeout != 0) req->timeoutMs = Timeout;
    }
    req->method = Metodo;
    // The asynchronous open has no packet option: values come from Params.
    preencherRecurso(*req, false, Metodo);

    // Raised before sending, so the count is right even if the callback runs before
    // RequisitarAsync returns.
    ++RequisicoesEmAndamento_;
    // Taken before the call because the lambda moves req into its capture, and the order in which
    // arguments are evaluated is unspecified: writing *req in the call could dereference an
    // emptied pointer.
    http::Request& pedido = *req;
    try {
        return JsonConnection->RequisitarAsync(
            pedido, [this, vivo = std::weak_ptr<bool>(vivo_), req = std::move(req),
                     AoCompletar = std::move(AoCompletar)](bool ok) mutable {
                // Once the dataset is gone, this is dangling, so not even the counter may be
                // touched.
                if (vivo.expired()) return;
                --RequisicoesEmAndamento_;
                const http::Response* resposta = req->response ? &*req->response : nullptr;
                // Copied before req.reset(), since resposta points into the request and must not
                // be used after it.
                Retorno_ = resposta ? resposta->content : std::string();
                const bool carregar =
                    resposta && isSuccessStatus(resposta->status) && !Retorno_.empty();
                req.reset();
                if (carregar) {
                    // Rows may have been added between the open and the reply; they are removed so
                    // that only the reply's records remain.
                    EmptyDataSet();
                    CarregarPacoteTexto(Retorno_, true);
                    // A load event may have destroyed the dataset.
                    if (vivo.expired()) return;
                }
                // Runs after the load, and also when a successful call brought no text to load. If
                // the load throws, it is not reached.
                if (ok && AoCompletar) AoCompletar();
            });
    } catch (...) {
        // Nothing was sent: the call is not in flight.
        --RequisicoesEmAndamento_;
        throw;
    }
}

// The key comes from the current record's field, not from Params as in the opens. It is read while
// the request is built, so moving the cursor afterwards does not change which record is deleted.
// ChavePrimaria must be set; RemoveAsync checks that first.
http::Request TJsonClientDataSet::requisicaoExclusao() const {
    http::Request req(http::Method::Delete, std::string(kRecursoRotinaId));
    req.accept = std::string(kJsonContentType);
    req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoRotina), Rotina);
    req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoId), ChavePrimaria->AsString());
    return req;
}

ChamadaAssincrona TJsonClientDataSet::RemoveAsync(bool Refresh, std::function<void()> AposExcluir,
                                                  std::function<void()> AposConsultar) {
    if (!RESTful && !ChavePrimaria) throw Error(std::string(kMsgApenasRestful));
    if (!ChavePrimaria) throw Error(std::string(kMsgSemChavePrimaria) + Name);
    if (!JsonConnection) throw Error(std::string(kMsgDataSetSemJsonConnection) + Name);

    auto req = std::make_shared<http::Request>(requisicaoExclusao());
    http::Request& pedido = *req;
    return JsonConnection->RequisitarAsync(
        pedido, [this, vivo = std::weak_ptr<bool>(vivo_), Refresh, req = std::move(req),
                 AposExcluir = std::move(AposExcluir),
                 AposConsultar = std::move(AposConsultar)](bool ok) mutable {
            if (vivo.expired()) return;
            const http::Response* resposta = req->response ? &*req->response : nullptr;
            // Worked out while the response still exists; the reset below releases it.
            const bool aceito = resposta && isSuccessStatus(resposta->status) &&
                                RetornoAceito(ok, resposta->content);
            req.reset();
            // Called whether or not the deletion was accepted, and without being told which.
            if (AposExcluir) AposExcluir();
            // The caller's function may have destroyed the dataset.
            if (vivo.expired()) return;
            // The local row is not removed here; it goes when the reopening empties and reloads
            // the table. AposConsultar is handed to that open, so without Refresh or after a
            // refusal it does not run.
            if (aceito && Refresh) OpenAsync(std::move(AposConsultar), http::Method::Get);
        });
}

// ---- Record writers ----

void TJsonClientDataSet::getDataJSON(json::Value& JSONObject, bool Converter) {
    // An object passed in keeps its members and gains the record's; any other value is replaced.
    if (!JSONObject.isObject()) JSONObject = json::Value::object();
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const Field& f = Fields(i);
        if (f.Kind() == dataset::FieldKind::Calculated) continue;
        const std::string nome = Converter ? persistence::SnakeParaCamel(f.FieldName())
                                           : text::upperAscii(f.FieldName());
        // Handles nulls of each type at once, so past this point a null field means EnviarNull is
        // off.
        if (f.IsNull() && EnviarNull) {
            JSONObject.add(nome, json::Value::null());
            continue;
        }
        switch (f.DataType()) {
            case FieldType::Integer:
                // With EnviarNull off, an Integer 0 is left out, while a LargeInt 0 is still
                // written.
                if (f.AsLargeInt() != 0 || EnviarNull) {
                    JSONObject.add(nome, json::Value::number(f.AsLargeInt()));
                }
                continue;
            case FieldType::LargeInt:
                JSONObject.add(nome, json::Value::number(f.AsLargeInt()));
                continue;
            case FieldType::Boolean:
                JSONObject.add(nome, json::Value::boolean(f.AsBoolean()));
                continue;
            case FieldType::Float:
            case FieldType::Extended:
            case FieldType::Currency:
            case FieldType::Single:
            case FieldType::Bcd:
                JSONObject.add(nome, json::Value::number(f.AsFloat()));
                continue;
            case FieldType::Date:
                // Day 0 stands for "no date", as in the loader, and is left out even with
                // EnviarNull on. Time has no such test because 0 is midnight there.
                if (f.AsDateTime() == 0) continue;
                JSONObject.add(nome, json::Value::string(Converter ? isoDateText(f.AsDateTime())
                                                                   : f.AsString()));
                continue;
            case FieldType::Time:
                JSONObject.add(nome, json::Value::string(Converter ? isoTimeText(f.AsDateTime())
                                                                   : f.AsString()));
                continue;
            case FieldType::DateTime:
                if (f.AsDateTime() == 0) continue;
                JSONObject.add(nome, json::Value::string(Converter ? toIso8601(f.AsDateTime())
                                                                   : f.AsString()));
                continue;
            case FieldType::WideMemo:
                if (auto v = json::tryParse(f.AsString())) JSONObject.add(nome, std::move(*v));
                continue;
            default:
                break;
        }
        const std::string t = f.AsString();
        if (t.empty()) {
            if (EnviarNull) JSONObject.add(nome, json::Value::null());
            continue;
        }
        if (f.DataType() == FieldType::Blob && f.Tag() == kTagBlobJson) {
            // A text that does not parse falls through and is written as a plain string, whereas a
            // WideMemo in that case is left out.
            if (auto v = json::tryParse(t)) {
                JSONObject.add(nome, std::move(*v));
                continue;
            }
        }
        JSONObject.add(nome, json::Value::string(t));
    }
}

std::string TJsonClientDataSet::getDataJSON(bool Converter) {
    json::Value obj = json::Value::object();
    getDataJSON(obj, Converter);
    return json::write(obj);
}

// Adds one object per visible record, then the detail's records as a single nested array at the
// end: two records with a detail give two objects followed by one array. Rows hidden by the filter
// are not written.
void TJsonClientDataSet::getJSON(json::Value& JSONArray, bool Converter) {
    if (!JSONArray.isArray()) JSONArray = json::Value::array();
    if (!IsEmpty()) {
        DisableControls();
        // The walk moves the cursor, so the position is kept and restored on both the normal and
        // the error path, together with the view notification.
        const std::size_t registro = RecNo();
        try {
            First();
            while (!Eof()) {
                json::Value obj = json::Value::object();
                getDataJSON(obj, Converter);
                JSONArray.push(std::move(obj));
                Next();
            }
        } catch (...) {
            SetRecNo(registro);
            EnableControls();
            throw;
        }
        SetRecNo(registro);
        EnableControls();
    }
    if (DetailSource && DetailSource->DataSet) {
        json::Value detalhe = json::Value::array();
        // The detail is written with upper-case names and its own text formats, whatever Converter
        // says, and nests its own detail in the same way.
        DetailSource->DataSet->getJSON(detalhe, false);
        JSONArray.push(std::move(detalhe));
    }
}

std::string TJsonClientDataSet::getJSON(bool Converter) {
    json::Value arr = json::Value::array();
    getJSON(arr, Converter);
    return json::write(arr);
}

}  // namespace talvery::cloud
