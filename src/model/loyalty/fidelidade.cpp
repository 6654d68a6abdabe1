// Mapping of TFidelidade.
#include "model/loyalty/fidelidade.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps the programme settings to their table. Two properties differ in name from their columns:
// fdf_cd_fidelidade_filial lies over idt, and tpl_ds_nome_fidelidade over
// fdf_ds_descricao_fidelidade. KeyField takes the column name, not the property name, so it has to
// match the FieldName of the key property and change together with it.
TALVERY_DESCRIBE(TFidelidade, TableName("fidelidade"), KeyField("idt"))
    TALVERY_PROP(fdf_cd_fidelidade_filial, FieldName("idt"))
    TALVERY_PROP(fdf_ds_url_envio_codigo, FieldName("fdf_ds_url_envio_codigo"))
    TALVERY_PROP(fdf_ds_url_envio_venda, FieldName("fdf_ds_url_envio_venda"))
    TALVERY_PROP(fdf_ds_url_cancela_venda, FieldName("fdf_ds_url_cancela_venda"))
    TALVERY_PROP(tpl_ds_nome_fidelidade, FieldName("fdf_ds_descricao_fidelidade"))
    TALVERY_PROP(fdf_ds_md5, FieldName("fdf_ds_md5"))
    TALVERY_PROP(fdf_ds_url_gerar_token, FieldName("fdf_ds_url_gerar_token"))
    TALVERY_PROP(fdf_ds_usuario, FieldName("fdf_ds_usuario"))
    TALVERY_PROP(fdf_ds_senha, FieldName("fdf_ds_senha"))
    TALVERY_PROP(fdf_ds_token_fixo, FieldName("fdf_ds_token_fixo"))
    TALVERY_PROP(fdf_bl_pre_pagamento, FieldName("fdf_bl_pre_pagamento"))
    TALVERY_PROP(fdf_ds_url_envio_produtos, FieldName("fdf_ds_url_envio_produtos"))
    TALVERY_PROP(fdf_cd_tipo_fidelidade, FieldName("fdf_cd_tipo_fidelidade"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
