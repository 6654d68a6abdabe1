// Mapping of TAbastecimento onto ABASTECIMENTOS. The key is named "CONTROLE" while its column
// is written "controle": the generated key then never replaces the code the fueling carries.
#include "model/fuel/abastecimento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a fueling and keeps its timestamp in step with its date and time of day, which the table
// holds in two separate columns. The mapping names the two setters, so a value loaded into either
// property passes through them and the timestamp is worked out again. Code that assigns either
// field directly leaves the timestamp at its former value.
void TAbastecimento::setAbtDtAbastecimento(TDate value) {
    abt_dt_abastecimento = value;
    // Dates and times both count in days, so adding them joins the two: day 45000 and 06:00, a
    // quarter of a day, give 45000.25.
    abt_ts_abastecimento = TDateTime(abt_dt_abastecimento.days() + abt_tm_abastecimento.days());
}

void TAbastecimento::setAbtTmAbastecimento(TTime value) {
    abt_tm_abastecimento = value;
    // The same sum as in the date setter. When the time arrives first, this result is provisional
    // and the date's arrival replaces it.
    abt_ts_abastecimento = TDateTime(abt_dt_abastecimento.days() + abt_tm_abastecimento.days());
}

// The key generator takes the highest code plus one: 121 after 120, and 1 in an empty table, where
// max gives null and coalesce turns it into 0. The properties from abt_cd_tanque on name no
// column; the timestamp is among them because it can be derived again from "data" and "hora".
TALVERY_DESCRIBE(TAbastecimento, TableName("ABASTECIMENTOS"), KeyField("CONTROLE"),
                 GeneratedQry("select coalesce(max(abastecimentos.controle),0)+1 "
                              "from abastecimentos"))
    TALVERY_PROP(abt_cd_referencia, FieldName("controle"))
    TALVERY_PROP(abt_vl_preco_unitario, FieldName("pu"))
    TALVERY_PROP(abt_vl_volume_abastecido, FieldName("litros"))
    TALVERY_PROP(abt_vl_abastecimento, FieldName("total"))
    TALVERY_PROP(abt_ds_bico, FieldName("codcb"))
    TALVERY_PROP(abt_tm_abastecimento, Setter(&TAbastecimento::setAbtTmAbastecimento),
                 FieldName("hora"))
    TALVERY_PROP(abt_dt_abastecimento, Setter(&TAbastecimento::setAbtDtAbastecimento),
                 FieldName("data"))
    TALVERY_PROP(abt_dt_fiscal, FieldName("datafiscal"))
    TALVERY_PROP(abt_vl_encerrante, FieldName("encerrante"))
    TALVERY_PROP(abt_vl_encerrante_inicial, FieldName("ei"))
    TALVERY_PROP(fun_ds_referencia, FieldName("idfrentista"))
    TALVERY_PROP(abt_ds_string_full, FieldName("string_full"))
    TALVERY_PROP(abt_fl_imprimiu, FieldName("imprimiu"))
    TALVERY_PROP(abt_ds_md5, FieldName("md5"))
    TALVERY_PROP(bic_ds_referencia, FieldName("bomba"))
    TALVERY_PROP(tan_ds_referencia, FieldName("tanque"))
    TALVERY_PROP(pro_ds_referencia, FieldName("codpro"))
    TALVERY_PROP(pro_ds_referencia_original, FieldName("codprooriginal"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("codpdv"))
    TALVERY_PROP(abt_cd_substituicao, FieldName("aba_cd_id_descontinuidade"))
    TALVERY_PROP(tur_ds_turno, FieldName("turno"))
    TALVERY_PROP(abt_fl_enviado, FieldName("vintoraweb"))
    TALVERY_PROP(abt_vl_preco_cadastro, FieldName("abt_vl_preco_cadastro"))
    TALVERY_PROP(abt_ds_cartao_1, FieldName("abt_ds_cartao_1"))
    TALVERY_PROP(abt_ds_cartao_2, FieldName("abt_ds_cartao_2"))
    TALVERY_PROP(abt_ds_cartao_preco, FieldName("abt_ds_cartao_preco"))
    TALVERY_PROP(abt_ds_placa, FieldName("abt_ds_placa"))
    TALVERY_PROP(abt_cd_tanque)
    TALVERY_PROP(abt_cd_bico)
    TALVERY_PROP(abt_cd_funcionario)
    TALVERY_PROP(abt_cd_produto)
    TALVERY_PROP(abt_cd_pdv)
    TALVERY_PROP(abt_ts_abastecimento)
    TALVERY_PROP(abt_bl_violado)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
