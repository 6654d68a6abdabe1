// Writing a dataset back to the cloud (ApplyUpdates, ApplyUpdatesAll, Remove), each judged by
// the acceptance rule, and the CAM/DAD writers GetRetorno and getCAMDAD.
#include <memory>
#include <optional>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/dataset/recursos.hpp"
#include "framework/cloud/envelope.hpp"
#include "framework/cloud/json_connection.hpp"
#include "core/error.hpp"
#include "core/text.hpp"

namespace talvery::cloud {

using dataset::Field;
using dataset::FieldType;

namespace {

using namespace recursos;

// A field's value in a DAD row; nullopt leaves it out of the row (a wide memo that is not JSON).
// `zeroNulo`: an integer field holding 0 is written null.
std::optional<json::Value> valorLinha(const Field& f, bool zeroNulo) {
    // A null cell reads as 0, so with zeroNulo a null integer and a stored 0 both become null,
    // while without it both are written 0. LargeInt is not covered by the flag and keeps its 0.
    switch (f.DataType()) {
        case FieldType::Integer:
            if (zeroNulo && f.AsLargeInt() == 0) return json::Value::null();
            return json::Value::number(f.AsLargeInt());
        case FieldType::LargeInt:
            return json::Value::number(f.AsLargeInt());
        case FieldType::Boolean:
            return json::Value::boolean(f.AsBoolean());
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Extended:
            return json::Value::number(f.AsFloat());
        case FieldType::WideMemo:
            return json::tryParse(f.AsString());
        default:
            // Types without a case above, such as dates, Single and Bcd, go out as their display
            // text, so a null one becomes an empty string.
            return json::Value::string(f.AsString());
    }
}

json::Value linha(const std::vector<Field*>& colunas, bool zeroNulo) {
    json::Value row = json::Value::array();
    for (const Field* f : colunas) {
        if (auto v = valorLinha(*f, zeroNulo)) row.push(std::move(*v));
    }
    return row;
}

// Every visible record from the first as a DAD row; the cursor goes back where it was.
json::Value linhas(TJsonClientDataSet& ds, const std::vector<Field*>& colunas, bool zeroNulo) {
    // The columns must be fields of ds itself: a Field reads its owner's current record, so fields
    // of another dataset would repeat one value on each pass.
    json::Value rows = json::Value::array();
    const std::size_t registro = ds.RecNo();
    ds.First();
    while (!ds.Eof()) {
        rows.push(linha(colunas, zeroNulo));
        ds.Next();
    }
    // A RecNo of 0 means there was no current record to return to.
    if (registro != 0) ds.SetRecNo(registro);
    return rows;
}

}  // namespace

// The writing methods call this before they build a request, so a missing connection throws with
// nothing sent.
TJsonConnection& TJsonClientDataSet::conexaoGravacao() const {
    if (!JsonConnection) throw Error(std::string(kMsgGravacaoSemJsonConnection));
    return *JsonConnection;
}

// Retorno_ must already hold the answer to this write. A rejected answer is not loaded but stays
// in Retorno_ for the caller to read; an accepted empty answer returns true and leaves the records
// as they are.
bool TJsonClientDataSet::concluirGravacao(bool sucesso) {
    if (!RetornoAceito(sucesso, Retorno_)) return false;
    if (!Retorno_.empty()) CarregarPacoteTexto(Retorno_, false);
    return true;
}

bool TJsonClientDataSet::ApplyUpdates(const std::string& pFuncao) {
    if (Rotina.empty()) throw Error(std::string(kMsgGravacaoSemRotina));
    TJsonConnection& conexao = conexaoGravacao();

    // An assigned key field decides two things: the flag passed to getDataJSON and, further down,
    // the choice of a resource request over a function call.
    const bool camel = ChavePrimaria != nullptr;
    json::Value mestre = json::Value::object();
    getDataJSON(mestre, camel);
    json::Value corpo;
    // With a detail dataset the body is an array, the master first and then one object per detail
    // record: two details give three elements, and an empty detail gives an array with the master
    // alone.
    if (DetailSource && DetailSource->DataSet) {
        TJsonClientDataSet& detalhe = *DetailSource->DataSet;
        corpo = json::Value::array();
        corpo.push(std::move(mestre));
        // Holds the detail's views for the whole walk; it is released at the end of this block,
        // after the cursor has been put back.
        const dataset::ViewsSuspended suspensa(detalhe);
        const std::size_t registro = detalhe.RecNo();
        detalhe.First();
        while (!detalhe.Eof()) {
            json::Value obj = json::Value::object();
            detalhe.getDataJSON(obj, camel);
            corpo.push(std::move(obj));
            detalhe.Next();
        }
        if (registro != 0) detalhe.SetRecNo(registro);
    } else if (EnviarArray) {
        // Only reached without a detail, since the detail form is an array already.
        corpo = json::Value::array();
        corpo.push(std::move(mestre));
    } else {
        corpo = std::move(mestre);
    }

    bool ok = false;
    if (ChavePrimaria) {
        // A null key also reads as 0, so both mean a new record, sent by POST without an id. A key
        // of 7 is sent by PUT with 7 in the id segment.
        const bool novo = ChavePrimaria->AsLargeInt() == 0;
        http::Request req(novo ? http::Method::Post : http::Method::Put,
                          std::string(novo ? kRecursoRotina : kRecursoRotinaId));
        req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoRotina), Rotina);
        if (!novo) {
            req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoId),
                         ChavePrimaria->AsString());
        }
        req.setBody(json::write(corpo), std::string(kJsonContentType));
        ok = conexao.Requisitar(req);
        // With no response the text is emptied, so that the answer to an earlier write is not
        // judged as the answer to this one.
        Retorno_ = req.response ? req.response->content : std::string();
    } else {
        ok = conexao.Requisitar(json::write(corpo), Rotina, pFuncao, Retorno_);
    }
    return concluirGravacao(ok);
}

// Sends what getJSON gives in one request. With a key field it is a POST whatever the key's value,
// because no single id applies, and pFuncao is used only when there is no key field.
bool TJsonClientDataSet::ApplyUpdatesAll(const std::string& pFuncao) {
    TJsonConnection& conexao = conexaoGravacao();
    const std::string corpo = getJSON(false);
    bool ok = false;
    if (ChavePrimaria) {
        http::Request req(http::Method::Post, std::string(kRecursoRotina));
        req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoRotina), Rotina);
        req.setBody(corpo, {});
        ok = conexao.Request(req);
        Retorno_ = req.response ? req.response->content : std::string();
    } else {
        ok = conexao.Requisitar(corpo, Rotina, pFuncao, Retorno_);
    }
    return concluirGravacao(ok);
}

// The answer is judged from a local text and not put in Retorno_ here, and it is not loaded into
// the dataset; the records change only through the reopening at the end.
void TJsonClientDataSet::Remove(bool Refresh) {
    TJsonConnection& conexao = conexaoGravacao();
    bool aceito = false;
    if (ChavePrimaria) {
        http::Request req = requisicaoExclusao();
        const bool ok = conexao.Requisitar(req);
        aceito = RetornoAceito(ok, req.response ? req.response->content : std::string());
    } else {
        std::string resposta;
        const bool ok =
            conexao.Requisitar(getDataJSON(false), Rotina, std::string(kFuncaoExcluir), resposta);
        aceito = RetornoAceito(ok, resposta);
    }
    // A refused removal skips the reopening, so the current records stay in place.
    if (Refresh && aceito) Open(false, http::Method::Get);
}

// ---- CAM/DAD writers ----

json::Value TJsonClientDataSet::GetRetorno() {
    // Names and columns are collected in the same pass, which keeps the CAM order equal to the
    // order of values in the DAD rows. Zero integers stay 0 here, unlike in getCAMDAD.
    std::vector<Field*> colunas;
    json::Value cam = json::Value::array();
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        colunas.push_back(&Fields(i));
        cam.push(json::Value::string(text::upperAscii(Fields(i).FieldName())));
    }
    json::Value out = json::Value::object();
    out.add(std::string(kRET), json::Value::number(std::int64_t{0}));
    out.add(std::string(kCAM), std::move(cam));
    out.add(std::string(kDAD), linhas(*this, colunas, false));
    return out;
}

void TJsonClientDataSet::getCAMDAD(json::Value& JSONObject, const std::vector<std::string>& Campos,
                                   bool getData, const std::string& Filtro) {
    // A value that is already an object keeps its other members; anything else is replaced by an
    // empty object.
    if (!JSONObject.isObject()) JSONObject = json::Value::object();
    // The filter and the cursor moves are applied to a copy, so this dataset keeps its own filter
    // and position.
    std::unique_ptr<TJsonClientDataSet> copia = Clone(true);
    if (!Filtro.empty()) {
        copia->SetFilter(Filtro);
        copia->SetFiltered(true);
    }
    // An empty list means all fields in dataset order. Names go into CAM as given, without the
    // upper-casing GetRetorno does.
    std::vector<std::string> nomes = Campos;
    if (nomes.empty()) {
        for (std::size_t i = 0; i < copia->FieldCount(); ++i) {
            nomes.push_back(copia->Fields(i).FieldName());
        }
    }
    std::vector<Field*> colunas;
    json::Value cam = json::Value::array();
    for (const std::string& nome : nomes) {
        // The field must come from the copy, because only the copy is filtered and walked.
        colunas.push_back(&copia->FieldByName(nome));
        cam.push(json::Value::string(nome));
    }
    json::Value dad = json::Value::array();
    if (getData) {
        // The copy's cursor: on the first row the filter lets through, or on the last copied.
        dad.push(linha(colunas, true));
    } else {
        dad = linhas(*copia, colunas, true);
    }
    // The pointers in colunas refer to fields of the copy, so no row can be built after this
    // point.
    copia.reset();
    JSONObject.add(std::string(kCAM), std::move(cam));
    JSONObject.add(std::string(kDAD), std::move(dad));
}

std::string TJsonClientDataSet::getCAMDAD(const std::vector<std::string>& Campos, bool getData,
                                          const std::string& Filtro) {
    json::Value obj = json::Value::object();
    getCAMDAD(obj, Campos, getData, Filtro);
    return json::write(obj);
}

}  // namespace talvery::cloud
