// Loading a reply packet into the rows: which envelope keys become which records (MES, DET,
// CAM/DAD, OBJ), how a JSON key finds its field and how a JSON value becomes a field value.
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/envelope.hpp"
#include "framework/cloud/utils_json.hpp"
#include "framework/persistence/json_rules.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/names.hpp"
#include "framework/persistence/payload.hpp"

namespace talvery::cloud {

using dataset::Field;
using dataset::FieldType;

namespace {


Error pacoteInvalido() { return Error(std::string(kMsgPacoteInvalido)); }

// Loading keeps view notification suspended and the change log off; both come back in every
// case, and a record left half-filled by an error is dropped rather than posted later. A
// dataset the load's event destroyed is left alone.
class LoadScope {
  public:
    LoadScope(TJsonClientDataSet& ds, TJsonClientDataSet* detail, std::weak_ptr<bool> vivo)
        : ds_(ds), detail_(detail), vivo_(std::move(vivo)) {
        ds_.DisableControls();
        ds_.SetLogChanges(false);
    }
    ~LoadScope() {
        if (vivo_.expired()) return;
        if (std::uncaught_exceptions() > entered_) {
            ds_.Cancel();
            if (detail_) detail_->Cancel();
        }
        ds_.EnableControls();
        ds_.SetLogChanges(true);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

  private:
    TJsonClientDataSet& ds_;
    TJsonClientDataSet* detail_;
    std::weak_ptr<bool> vivo_;
    int entered_ = std::uncaught_exceptions();
};

bool allObjects(const json::Value& arr) {
    for (const auto& v : arr.items()) {
        if (!v.isObject()) return false;
    }
    return true;
}

}  // namespace

double TJsonClientDataSet::ConverteStrToNumero(const json::Value& Valor) {
    if (Valor.isNumber()) return Valor.asDouble().value_or(0);
    std::string s = Valor.text();
    std::erase(s, '.');
    return text::tryParseDecimal(s, formatSettings().decimalSeparator).value_or(0);
}

Field* TJsonClientDataSet::LocalizarCampo(std::string_view Chave, TJsonClientDataSet* Alvo) {
    TJsonClientDataSet& ds = Alvo ? *Alvo : *this;
    if (Field* f = ds.FindField(Chave)) return f;
    if (Chave.find('_') == std::string_view::npos) {
        return ds.FindField(persistence::CamelParaSnake(Chave));
    }
    return nullptr;
}

void TJsonClientDataSet::RegistraNaoLidas(const std::vector<std::string>& NaoLidas) {
    if (NaoLidas.empty()) return;
    std::string linha(persistence::packet::kDataNaoLida);
    for (std::size_t i = 0; i < NaoLidas.size(); ++i) linha += (i == 0 ? "" : ", ") + NaoLidas[i];
    persistence::LocalContext::log(linha);
}

void TJsonClientDataSet::PreencherCampo(Field* Campo, const json::Value& Valor,
                                        std::vector<std::string>* NaoLidas) {
    if (!Campo) return;
    if (Valor.isNull()) return Campo->Clear();
    switch (Campo->DataType()) {
        case FieldType::Float:
        case FieldType::Extended:
        case FieldType::Single:
            return Campo->SetAsFloat(ConverteStrToNumero(Valor));
        case FieldType::Integer:
        case FieldType::LargeInt:
            if (Valor.isNumber()) {
                if (auto i = Valor.asInt64()) return Campo->SetAsLargeInt(*i);
                // A number with a fraction or an exponent: its integer part.
                return Campo->SetAsLargeInt(
                    static_cast<std::int64_t>(std::trunc(Valor.asDouble().value_or(0))));
            }
            break;
        case FieldType::Currency:
        case FieldType::Bcd:
            // The number's value, not its literal read with the decimal comma.
            if (Valor.isNumber()) return Campo->SetAsFloat(Valor.asDouble().value_or(0));
            break;
        // Only the JSON literal true, as written.
        case FieldType::Boolean:
            return Campo->SetAsBoolean(Valor.isBool() && Valor.asBool());
        // Every shape the cloud's writers use; its zero date, like an empty text, is no date.
        // A text that does not read (31/02, 25:00) is no date too, with one line: the record
        // is stored without it.
        case FieldType::DateTime:
        case FieldType::Date:
        case FieldType::Time: {
            const std::string t = Valor.text();
            const std::string_view s = text::trim(t);
            if (s.empty()) return Campo->Clear();
            const auto d = Campo->DataType() == FieldType::Date   ? tryStrToCloudDate(s)
                           : Campo->DataType() == FieldType::Time ? tryStrToCloudTime(s)
                                                                  : tryStrToCloudDateTime(s);
            if (!d) {
                std::string nota = Campo->FieldName() + " = '" + t + "'";
                if (NaoLidas) {
                    NaoLidas->push_back(std::move(nota));
                } else {
                    RegistraNaoLidas({std::move(nota)});
                }
                return Campo->Clear();
            }
            if (*d == 0 && Campo->DataType() != FieldType::Time) return Campo->Clear();
            return Campo->SetAsDateTime(*d);
        }
        case FieldType::WideMemo:
            return Campo->SetAsString(Valor.isString() ? Valor.raw() : json::write(Valor));
        case FieldType::String:
            if (Valor.isBool()) {
                return Campo->SetAsString(std::string(persistence::flagText(Valor.asBool())));
            }
            if (Valor.isArray()) {
                std::string t = json::write(Valor);
                std::erase(t, '[');
                std::erase(t, ']');
                return Campo->SetAsString(t);
            }
            if (Valor.isString() && Valor.raw().empty()) return Campo->Clear();
            break;
        case FieldType::Blob:
            if (Valor.isArray()) return Campo->SetAsString(json::write(Valor));
            break;
        default:
            break;
    }
    Campo->SetAsString(Valor.text());
}

void TJsonClientDataSet::preencherRegistro(const json::Value& objeto, TJsonClientDataSet& alvo) {
    alvo.Append();
    std::vector<std::string> naoLidas;
    for (const auto& m : objeto.members()) {
        PreencherCampo(LocalizarCampo(m.name, &alvo), m.value, &naoLidas);
    }
    alvo.Post();
    RegistraNaoLidas(naoLidas);
}

void TJsonClientDataSet::CarregarPacote(std::optional<json::Value> Pacote, bool MoverParaPrimeiro) {
    // Each event's handler may destroy the dataset (a screen closed on it): from then on the
    // load touches nothing of it. The packet is this call's own.
    const std::weak_ptr<bool> vivo = vivo_;
    if (OnAntesCarregarDados) {
        OnAntesCarregarDados();
        if (vivo.expired()) return;
    }
    garantirTabela();
    LoadScope scope(*this, DetailSource ? DetailSource->DataSet : nullptr, vivo);
    if (!Pacote || !Pacote->isObject()) throw pacoteInvalido();

    auto present = [&](std::string_view key) -> const json::Value* {
        const json::Value* v = Pacote->find(key);
        return v && !v->isNull() ? v : nullptr;
    };
    const json::Value* obj = present(kOBJ);
    const json::Value* cam = present(kCAM);
    const json::Value* mes = present(kMES);
    // DET is read only into a detail dataset; without one it is whatever the reply says (a
    // failure text with RET 1, for instance) and no concern of this load.
    TJsonClientDataSet* detalhe = DetailSource ? DetailSource->DataSet : nullptr;
    const json::Value* det = detalhe ? present(kDET) : nullptr;
    const json::Value* dad = cam ? present(kDAD) : nullptr;

    // The shape is checked whole before any record is added.
    if (mes && !mes->isObject()) throw pacoteInvalido();
    if (det && (!det->isArray() || !allObjects(*det))) throw pacoteInvalido();
    if (obj && !obj->isObject() && !(obj->isArray() && allObjects(*obj))) throw pacoteInvalido();
    // CAM without DAD is a columnar result with no row, as the entity loaders read it.
    if (cam && !dad) cam = nullptr;
    if (cam) {
        if (!cam->isArray() || !dad->isArray()) throw pacoteInvalido();
        if (cam->size() != 1) {
            for (const auto& row : dad->items()) {
                if (!row.isArray()) throw pacoteInvalido();
            }
        }
    }

    if (mes) preencherRegistro(*mes, *this);

    if (det && !det->empty()) {
        detalhe->EmptyDataSet();
        detalhe->garantirTabela();
        for (const auto& elemento : det->items()) preencherRegistro(elemento, *detalhe);
    }

    if (cam) {
        std::vector<Field*> colunas;
        colunas.reserve(cam->size());
        for (const auto& nome : cam->items()) colunas.push_back(LocalizarCampo(nome.text()));
        for (const auto& linha : dad->items()) {
            Append();
            std::vector<std::string> naoLidas;
            if (colunas.size() == 1 && !linha.isArray()) {
                PreencherCampo(colunas[0], linha, &naoLidas);
            } else {
                const std::size_t n = std::min(colunas.size(), linha.size());
                for (std::size_t i = 0; i < n; ++i) {
                    PreencherCampo(colunas[i], linha.at(i), &naoLidas);
                }
            }
            Post();
            RegistraNaoLidas(naoLidas);
        }
    }

    if (obj) {
        if (obj->isArray()) {
            for (const auto& elemento : obj->items()) preencherRegistro(elemento, *this);
        } else {
            preencherRegistro(*obj, *this);
        }
    }

    bool primeiro = MoverParaPrimeiro;
    if (OnDadosCarregados) {
        OnDadosCarregados(primeiro);
        if (vivo.expired()) return;
    }
    if (primeiro) First();
}

void TJsonClientDataSet::CarregarPacoteTexto(std::string_view Texto, bool MoverParaPrimeiro) {
    CarregarPacote(json::tryParse(Texto), MoverParaPrimeiro);
}

void TJsonClientDataSet::LoadFromJson(std::string_view JSON, bool LimparJCDS) {
    if (JSON.empty()) throw Error(std::string(kMsgPacoteJsonVazio));
    if (LimparJCDS) EmptyDataSet();
    CarregarPacoteTexto(JSON, false);
}

void TJsonClientDataSet::LoadFromJSONByTag(std::string_view JSONPacote, std::string_view Tag,
                                           bool LimparJCDS) {
    if (JSONPacote.empty()) throw Error(std::string(kMsgPacoteVazio));
    if (Tag.empty()) throw Error(std::string(kMsgTagNaoInformada));
    std::optional<json::Value> pacote = json::tryParse(JSONPacote);
    if (!pacote || !pacote->isObject()) throw pacoteInvalido();
    const json::Value* valor = pacote->find(Tag);
    if (!valor || valor->isNull()) return;
    if (!valor->isObject()) throw pacoteInvalido();
    if (LimparJCDS) EmptyDataSet();
    CarregarPacote(*valor, false);
}

void TJsonClientDataSet::PLoadFromJSONByTag(const std::string& JSONPacote, std::string_view Tag,
                                            bool LimparJCDS) {
    LoadFromJSONByTag(JSONPacote, Tag, LimparJCDS);
}

void TJsonClientDataSet::LoadFromDataJson(std::string_view JSON, bool LimparJCDS) {
    if (JSON.empty()) throw Error(std::string(kMsgDadosJsonVazio));
    // The text goes into the packet as the one value it parses to, never spliced in: a text
    // holding more than one value would otherwise add envelope members (a CAM, a DET) of its own.
    // A text that does not parse leaves no packet, and the loader refuses it after the emptying
    // asked for, as for any other packet that does not parse.
    std::optional<json::Value> pacote;
    if (std::optional<json::Value> valor = json::tryParse(JSON)) {
        pacote = json::Value::object();
        pacote->add(std::string(kRET), json::Value::string("0"));
        pacote->add(std::string(kOBJ), std::move(*valor));
    }
    if (LimparJCDS) EmptyDataSet();
    CarregarPacote(std::move(pacote), false);
}

}  // namespace talvery::cloud
