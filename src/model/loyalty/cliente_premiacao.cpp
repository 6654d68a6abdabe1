// Mapping of TClientePremiacao.
#include "model/loyalty/cliente_premiacao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the entity to its table under a two-part key, customer code and product code together. The
// two cloud identifiers at the end name no column: they come with the packet and live only in the
// object.
TALVERY_DESCRIBE(TClientePremiacao, TableName("cliente_premiacao"),
                 KeyField("cpr_ds_cliente_referencia"), KeyField("cpr_ds_referencia_produto"))
    TALVERY_PROP(cpr_ds_cliente_referencia, FieldName("cpr_ds_cliente_referencia"))
    TALVERY_PROP(cpr_ds_referencia_produto, FieldName("cpr_ds_referencia_produto"))
    TALVERY_PROP(cpr_vl_fator_premiacao, FieldName("cpr_vl_fator_premiacao"))
    TALVERY_PROP(cpr_vl_quant_min_premiacao, FieldName("cpr_vl_quant_min_premiacao"))
    TALVERY_PROP(cpr_cd_cliente)
    TALVERY_PROP(cpr_cd_produto)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
