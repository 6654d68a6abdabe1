// Mapping of TPrazoProgramado and its extended-due-date rule.
#include "model/prices/prazo_programado.hpp"

#include <string_view>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

namespace {
// Maps a schedule row onto SUBPRAZO and reduces the extended-due-date flag to "1" or "0" when it
// is assigned through its setter, which leaves the decision to a static rule callable without an
// object. CODPRA and SEQUEN form the key together, so row numbers need to differ only within one
// term.
constexpr std::string_view kEstendido = "1";
constexpr std::string_view kNaoEstendido = "0";
}  // namespace

// Accepting "1" as well as "S" lets a stored value pass through again unchanged: "S" gives "1",
// and "1" stays "1". Lower-case "s" and empty text give "0".
TPrazoProgramado::String TPrazoProgramado::vencEstendido(std::string_view value) {
    return String((value == "S" || value == kEstendido) ? kEstendido : kNaoEstendido);
}

void TPrazoProgramado::setPrpFlVencEstendido(String value) {
    prp_fl_venc_estendido = vencEstendido(value);
}

TALVERY_DESCRIBE(TPrazoProgramado, TableName("SUBPRAZO"), KeyField("CODPRA"), KeyField("SEQUEN"))
    TALVERY_PROP(prp_ds_referencia, FieldName("CODPRA"))
    TALVERY_PROP(prp_cd_vendas_de, FieldName("VENDASDE"))
    TALVERY_PROP(prp_cd_vendas_ate, FieldName("VENDASATE"))
    TALVERY_PROP(prp_cd_vence, FieldName("VENCE"))
    TALVERY_PROP(prp_fl_venc_estendido, Setter(&TPrazoProgramado::setPrpFlVencEstendido),
                 FieldName("FATOR"))
    TALVERY_PROP(prp_cd_venc_estendido_dia, FieldName("prp_cd_venc_estendido_dia"))
    TALVERY_PROP(prp_cd_prazo_programado, FieldName("SEQUEN"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
