// Mapping of TCupomDesconto onto cupom_desconto, and its load that passes over a null validity.
#include "model/loyalty/cupom_desconto.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/text.hpp"
#include "framework/persistence/describe.hpp"
#include "json/json.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TCupomDesconto, TableName("cupom_desconto"), KeyField("cud_cd_cupom_desconto"))
    TALVERY_PROP(cud_cd_cupom_desconto, FieldName("cud_cd_cupom_desconto"))
    TALVERY_PROP(cud_ds_descricao, FieldName("cud_ds_descricao"))
    TALVERY_PROP(cud_dt_cupom, FieldName("cud_dt_cupom"))
    // A coupon without validity: null in its nullable column, where the zero date would read
    // as expired long ago.
    TALVERY_PROP(cud_dt_validade, ZeroIsNull(), FieldName("cud_dt_validade"))
    TALVERY_PROP(cud_cd_tipo_desconto, FieldName("cud_cd_tipo_desconto"))
    TALVERY_PROP(cud_vl_valor, FieldName("cud_vl_valor"))
    TALVERY_PROP(cud_cd_inclusao, FieldName("cud_cd_inclusao"))
    TALVERY_PROP(cud_ds_md5, FieldName("cud_ds_md5"))
TALVERY_END_DESCRIBE

namespace {

constexpr std::string_view kValidade = "cud_dt_validade";

bool ehValidade(std::string_view name) { return text::equalsIgnoreCase(name, kValidade); }

// Drops the null validity members of one record object; true when one went.
bool semValidadeNula(json::Value& record) {
    if (!record.isObject()) return false;
    auto& members = record.members();
    const auto removed = std::erase_if(members, [](const json::Member& m) {
        return ehValidade(m.name) && m.value.isNull();
    });
    return removed > 0;
}

// The same in the column-and-row form: the validity column goes when its one row holds null.
bool semColunaValidadeNula(json::Value& packet) {
    json::Value* cam = packet.find("CAM");
    json::Value* dad = packet.find("DAD");
    if (!cam || !cam->isArray() || !dad || !dad->isArray() || dad->size() != 1) return false;
    json::Value& row = dad->at(0);
    if (!row.isArray()) return false;
    auto& names = cam->items();
    const auto it = std::find_if(names.begin(), names.end(), [](const json::Value& n) {
        return n.isString() && ehValidade(n.raw());
    });
    if (it == names.end()) return false;
    const auto column = static_cast<std::size_t>(std::distance(names.begin(), it));
    if (column >= row.size() || !row.at(column).isNull()) return false;
    names.erase(it);
    row.items().erase(row.items().begin() + static_cast<std::ptrdiff_t>(column));
    return true;
}

}  // namespace

void TCupomDesconto::loadJSONValue(const json::Value& pacote) {
    // Anything that is not a packet object fails in the base load, with its own message.
    if (!pacote.isObject()) return TGenericEntity::loadJSONValue(pacote);
    json::Value copia = pacote;
    bool changed = semColunaValidadeNula(copia);
    if (json::Value* obj = copia.find("OBJ")) {
        if (obj->isArray()) {
            for (auto& element : obj->items()) changed = semValidadeNula(element) || changed;
        } else {
            changed = semValidadeNula(*obj) || changed;
        }
    }
    TGenericEntity::loadJSONValue(changed ? copia : pacote);
}

}  // namespace talvery::model
