// Mapping of TClientePremiacaoAcumulada.
#include "model/loyalty/cliente_premiacao_acumulada.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds each property to a column of the same name, with the link's own cloud identifier as the
// single key. Customer and award are therefore ordinary columns, and the mapping by itself does
// not keep two links with different identifiers from joining the same pair.
TALVERY_DESCRIBE(TClientePremiacaoAcumulada, TableName("cliente_premiacao_acumulada"),
                 KeyField("cpa_cd_cliente_premiacao_acum"))
    TALVERY_PROP(cpa_cd_cliente_premiacao_acum, FieldName("cpa_cd_cliente_premiacao_acum"))
    TALVERY_PROP(cpa_cd_cliente, FieldName("cpa_cd_cliente"))
    TALVERY_PROP(cpa_cd_premiacao_acumulada, FieldName("cpa_cd_premiacao_acumulada"))
    TALVERY_PROP(cpa_ds_md5, FieldName("cpa_ds_md5"))
    TALVERY_PROP(cpa_vl_resgate_minimo, FieldName("cpa_vl_resgate_minimo"))
    TALVERY_PROP(cpa_vl_fator_moeda, FieldName("cpa_vl_fator_moeda"))
    TALVERY_PROP(cpa_fl_bc_preco_venda, FieldName("cpa_fl_bc_preco_venda"))
    TALVERY_PROP(cpa_vl_resgate_maximo, FieldName("cpa_vl_resgate_maximo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
