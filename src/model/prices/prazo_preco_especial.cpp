// Mapping of TPrazoPrecoEspecial onto DESCONTOS.
#include "model/prices/prazo_preco_especial.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a term's special price onto a DESCONTOS row. CODPRA is the only key although a term can
// have many rows, so an operation by key reaches all of them, not one price. The last five
// properties have no column: they carry cloud identifiers, among them the business unit that
// decides whether a row is loaded and the product and group from which CODPRO and CODGRU are
// found.
TALVERY_DESCRIBE(TPrazoPrecoEspecial, TableName("DESCONTOS"), KeyField("CODPRA"))
    TALVERY_PROP(pra_ds_referencia, FieldName("CODPRA"))
    TALVERY_PROP(cli_ds_referencia, FieldName("CODCLI"))
    TALVERY_PROP(pgr_ds_referencia, FieldName("CODGRU"))
    TALVERY_PROP(pro_ds_referencia, FieldName("CODPRO"))
    TALVERY_PROP(ppe_fl_tipo, FieldName("TIPO"))
    TALVERY_PROP(ppe_vl_desconto_acrescimo, FieldName("PERCENTUAL"))
    TALVERY_PROP(ppe_fl_tipo_transacao, FieldName("ppe_fl_tipo_transacao"))
    TALVERY_PROP(ppe_fl_usa_intervalo, FieldName("ppe_fl_usa_intervalo"))
    TALVERY_PROP(ppe_vl_de, FieldName("ppe_vl_de"))
    TALVERY_PROP(ppe_vl_ate, FieldName("ppe_vl_ate"))
    TALVERY_PROP(ppe_cd_cliente_grupo, FieldName("ppe_cd_cliente_grupo"))
    TALVERY_PROP(ppe_cd_produto_sub_grupo, FieldName("ppe_cd_produto_sub_grupo"))
    TALVERY_PROP(ppe_fl_bc_preco_venda, FieldName("ppe_fl_bc_preco_venda"))
    TALVERY_PROP(ppe_cd_tipo_intervalo, FieldName("ppe_cd_tipo_intervalo"))
    TALVERY_PROP(ppe_cd_prazo)
    TALVERY_PROP(ppe_cd_cliente)
    TALVERY_PROP(ppe_cd_produto)
    TALVERY_PROP(ppe_cd_unidade_negocio)
    TALVERY_PROP(ppe_cd_produto_grupo)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
