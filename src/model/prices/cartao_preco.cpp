// Mapping of TCartaoPreco.
#include "model/prices/cartao_preco.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a card price without any KeyField, so no property identifies a single row. The meaning of
// crp_vl_preco depends on the price type: in the history purge, 10 is the price itself under "V"
// but adds ten percent under "P".
TALVERY_DESCRIBE(TCartaoPreco, TableName("cartao_preco"))
    TALVERY_PROP(crp_ds_produto_referencia, FieldName("crp_ds_produto_referencia"))
    TALVERY_PROP(crp_vl_preco, FieldName("crp_vl_preco"))
    TALVERY_PROP(crp_ds_cartao, FieldName("crp_ds_cartao"))
    TALVERY_PROP(crp_fl_tipo_preco, FieldName("crp_fl_tipo_preco"))
    TALVERY_PROP(crp_fl_tipo_transacao, FieldName("crp_fl_tipo_transacao"))
    TALVERY_PROP(crp_ds_prazo_referencia, FieldName("crp_ds_prazo_referencia"))
    TALVERY_PROP(cpp_fl_bc_preco_venda, FieldName("cpp_fl_bc_preco_venda"))
    TALVERY_PROP(crp_cd_produto)
    TALVERY_PROP(cpp_cd_prazo)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
