// Mapping of TVendaPrazo onto formaspagrecebida. The table's key `id` is carried by no
// property: the service only reads this table, by sale.
#include "model/sales/venda_prazo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaPrazo, TableName("formaspagrecebida"), KeyField("id"))
    TALVERY_PROP(vep_ds_nome_forma, FieldName("nomeforma"))
    TALVERY_PROP(vep_vl_venda_prazo, FieldName("valor"))
    TALVERY_PROP(ven_ds_referencia, FieldName("pedido"))
    TALVERY_PROP(pra_ds_referencia, FieldName("codpra"))
    TALVERY_PROP(adm_ds_referencia, FieldName("codadm"))
    TALVERY_PROP(vep_cd_resgate, FieldName("resgate"))
    TALVERY_PROP(vep_bl_gerar_cashback, FieldName("vep_bl_gerar_cashback"))
    TALVERY_PROP(vep_cd_prazo)
    TALVERY_PROP(vep_cd_administradora)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
