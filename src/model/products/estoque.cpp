// Mapping of TEstoque onto estoque, and its two writes that set a second field.
#include "model/products/estoque.hpp"

#include <string_view>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

namespace {

// Ties TEstoque to its table and keeps two pairs of fields in step: the code with idt, and the
// main-location flag with its letter. The description names a setter for the first field of each
// pair, so fills that use the setters update both. Code that assigns either field directly must
// set its partner itself.
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

}  // namespace

void TEstoque::setEstCdEstoque(Integer value) {
    est_cd_estoque = value;
    idt = value;
}

// The letter is what reaches the table, since est_bt_principal is described without a column.
// Passing false writes "N" over an earlier "S", so the letter never keeps a stale value after this
// call.
void TEstoque::setEstBtPrincipal(Boolean value) {
    est_bt_principal = value;
    est_fl_principal = String(value ? kSim : kNao);
}

TALVERY_DESCRIBE(TEstoque, TableName("Estoque"), KeyField("est_cd_estoque"))
    TALVERY_PROP(est_cd_estoque, Setter(&TEstoque::setEstCdEstoque), FieldName("est_cd_estoque"))
    TALVERY_PROP(est_ds_estoque, FieldName("est_ds_estoque"))
    TALVERY_PROP(est_ds_md5, FieldName("est_ds_md5"))
    TALVERY_PROP(est_fl_principal, FieldName("est_fl_principal"))
    TALVERY_PROP(idt, FieldName("idt"))
    TALVERY_PROP(est_bl_venda_pdv, FieldName("est_bl_venda_pdv"))
    TALVERY_PROP(est_bt_principal, Setter(&TEstoque::setEstBtPrincipal))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
