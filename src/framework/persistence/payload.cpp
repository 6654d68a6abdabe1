// The packet forms one entity or a list of entities is read from.
#include "framework/persistence/payload.hpp"

#include <exception>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/entity.hpp"
#include "framework/persistence/local_context.hpp"

namespace talvery::persistence::packet {

namespace {

constexpr std::string_view kFillFailed =
    "Erro ao carregar JSON Não foi possivel carregar o objeto ";
constexpr std::string_view kFillAttribute = "Erro ao preencher atributo ";
constexpr char kCarriageReturn = '\r';
constexpr std::string_view kValueLabel = "Valor: ";

// The cause of the failure is not carried over unless asked: the message names the owner,
// the property and the value.
[[noreturn]] void failFill(const Loader& loader, bool leadingBlank, const Property& p,
                           const json::Value& v, const char* cause) {
    std::string msg(kFillFailed);
    msg += loader.name;
    if (leadingBlank) msg += ' ';
    msg += kFillAttribute;
    msg += '"';
    msg += p.name();
    msg += "\".";
    msg += kCarriageReturn;
    msg += kValueLabel;
    msg += v.text();
    if (cause) msg += cause;
    throw MemberLoadError(msg);
}

// The members of one record whose date, time or date-time did not read, as the log names them:
// member = 'text'.
using NaoLidas = std::vector<std::string>;

void fill(const Loader& loader, bool leadingBlank, bool withCause, const Property& p,
          TGenericEntity& e, const json::Value& v, NaoLidas& naoLidas) {
    const bool withValue = !v.isNull() && !(v.isString() && text::trim(v.text()).empty());
    bool lido = true;
    try {
        lido = setFromJson(p, e, v, loader.rules);
    } catch (const std::exception& ex) {
        e.noteLoaded(p, withValue);
        failFill(loader, leadingBlank, p, v, withCause ? ex.what() : nullptr);
    }
    // A date that does not read is no date, as a member without a value.
    e.noteLoaded(p, withValue && lido);
    if (!lido) naoLidas.push_back(p.name() + " = '" + v.text() + "'");
}

// The key of the record as the log names it: the values of its key columns, joined by ",".
std::string chaveDe(const TGenericEntity& e) {
    const EntityClass& cls = e.entityClass();
    std::string chave;
    for (const std::string& campo : cls.keyFields()) {
        for (const MappedColumn& c : cls.mappedColumns()) {
            if (c.column != campo) continue;
            if (!chave.empty()) chave += ',';
            std::visit(
                [&](const auto& valor) {
                    using V = std::decay_t<decltype(valor)>;
                    if constexpr (std::is_same_v<V, std::string>) {
                        chave += valor;
                    } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                        chave += std::to_string(valor);
                    }
                },
                c.property->get(e));
        }
    }
    return chave;
}

// One line for the record when a date of it did not read.
void registraNaoLidas(const TGenericEntity& e, const NaoLidas& naoLidas) {
    if (naoLidas.empty() || !LocalContext::logging()) return;
    const EntityClass& cls = e.entityClass();
    std::string linha = std::string(kDataNaoLida);
    for (std::size_t i = 0; i < naoLidas.size(); ++i) {
        linha += (i == 0 ? "" : ", ") + naoLidas[i];
    }
    if (cls.hasTableName()) {
        linha += ". Tabela: " + text::lowerAscii(cls.tableName()) + " chave: " + chaveDe(e);
    } else {
        linha += ". Classe: " + cls.className();
    }
    LocalContext::log(linha);
}

}  // namespace

json::Value parse(std::string_view text) {
    std::optional<json::Value> v = json::tryParse(text);
    object(v);
    return std::move(*v);
}

const json::Value& object(const std::optional<json::Value>& parsed) {
    if (!parsed) throw EntityLoadError(std::string(kInvalidPacket));
    if (!parsed->isObject()) throw TypeCastError();
    return *parsed;
}

std::vector<const Property*> columns(const EntityClass& cls, const json::Value& cam) {
    if (!cam.isArray()) throw TypeCastError();
    std::vector<const Property*> out;
    out.reserve(cam.size());
    for (const auto& name : cam.items()) out.push_back(cls.findProperty(name.text()));
    return out;
}

const json::Items& rows(const json::Value& dad) {
    if (!dad.isArray()) throw TypeCastError();
    return dad.items();
}

void loadRow(const Loader& loader, const std::vector<const Property*>& columns,
             const json::Value& row, TGenericEntity& e, ExtraValues extra) {
    NaoLidas naoLidas;
    if (columns.size() == 1 && !row.isArray()) {
        if (columns[0]) fill(loader, true, false, *columns[0], e, row, naoLidas);
        registraNaoLidas(e, naoLidas);
        return;
    }
    if (!row.isArray()) throw TypeCastError();
    // Only a row of several columns names the attribute without the blank before it.
    const bool leadingBlank = columns.size() <= 1;
    const auto& values = row.items();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i >= columns.size()) {
            if (extra == ExtraValues::Ignore) break;
            throw IndexError(std::string(kIndexOutOfRange));
        }
        if (columns[i]) fill(loader, leadingBlank, false, *columns[i], e, values[i], naoLidas);
    }
    registraNaoLidas(e, naoLidas);
}

bool loadMembers(const Loader& loader, const json::Value& object, TGenericEntity& e,
                 bool withCause) {
    const EntityClass& cls = e.entityClass();
    bool matched = false;
    NaoLidas naoLidas;
    for (const auto& m : object.members()) {
        const Property* p = cls.findProperty(m.name);
        if (!p) continue;
        matched = true;
        fill(loader, true, withCause, *p, e, m.value, naoLidas);
    }
    registraNaoLidas(e, naoLidas);
    return matched;
}

}  // namespace talvery::persistence::packet
