// Mapping of TAdministradora and its flag rules.
#include "model/prices/administradora.hpp"

#include <string>
#include <utility>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

namespace {
// Binds a card administrator to its ADMINISTRADORA row and keeps the "S"/"N" text flags in step
// with the values assigned to it. The Boolean setters write a flag twice, once as a Boolean and
// once as the text that has a column. The pending TEF flag is forced to "N" after a packet is
// loaded and defaults to "N" when set empty. The mapping at the end names these setters beside the
// properties they guard.
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

// Copies the view into an owning string, which the setters can assign to a text flag: true gives
// "S", false gives "N".
std::string simNao(bool value) { return std::string(value ? kSim : kNao); }
}  // namespace

void TAdministradora::loadJSONValue(const json::Value& pacote) {
    // The base load has to run first: done after the reset, a packet carrying "S" would overwrite
    // the "N" set below.
    TGenericEntity::loadJSONValue(pacote);
    adm_fl_bandeira_tef_configurada = String(kNao);
}

// Only the text flag has a column, so assigning the Boolean field directly would leave the stored
// value stale. With true, ADM_FL_CONTABILIZAR_FDS gets "S".
void TAdministradora::setAdmBlContabilizarFds(Boolean value) {
    adm_bl_contabilizar_fds = value;
    adm_fl_contabilizar_fds = simNao(value);
}

void TAdministradora::setAdmBlVencFimDeSemana(Boolean value) {
    // Both fields change together here; a later direct assignment to the text flag does not come
    // back to this Boolean.
    adm_bl_venc_fim_de_semana = value;
    adm_fl_venc_fim_de_semana = simNao(value);
}

void TAdministradora::setAdmFlBandeiraTefConfigurada(String value) {
    // Only emptiness is tested: "S" stays "S", and any other non-empty text is also kept as given.
    adm_fl_bandeira_tef_configurada = value.empty() ? String(kNao) : std::move(value);
}

// The key is the cloud identifier in IDT, while the local code in CODADM is an ordinary column.
// Properties without a FieldName have no column behind them.
TALVERY_DESCRIBE(TAdministradora, TableName("ADMINISTRADORA"), KeyField("IDT"))
    TALVERY_PROP(adm_cd_administradora, FieldName("IDT"))
    TALVERY_PROP(adm_ds_referencia, FieldName("CODADM"))
    TALVERY_PROP(adm_ds_administradora, FieldName("NOMADM"))
    TALVERY_PROP(adm_vl_pr_comissao, FieldName("PERCOM"))
    TALVERY_PROP(adm_cd_qtd_dias, FieldName("DIAS"))
    TALVERY_PROP(adm_fl_tipo_recebimento, FieldName("SEMANAL"))
    TALVERY_PROP(adm_fl_permite_parcelar, FieldName("PERMITEPARCELAR"))
    TALVERY_PROP(adm_fl_tipo, FieldName("TIPOCARTAO"))
    TALVERY_PROP(adm_cd_max_parcelas, FieldName("NUMEROPARCELAS"))
    TALVERY_PROP(adm_fl_ativo, FieldName("ATIVO"))
    TALVERY_PROP(adm_ds_bandeira_tef, FieldName("BANDEIRA_TEF"))
    TALVERY_PROP(adm_ds_operacao_tef, FieldName("CODTIPO_TEF"))
    TALVERY_PROP(adm_ds_md5, FieldName("ADM_DS_MD5"))
    TALVERY_PROP(for_ds_cnpj_cpf, FieldName("FOR_DS_CNPJ"))
    TALVERY_PROP(adm_fl_venc_fim_de_semana, FieldName("ADM_FL_VENC_FIM_DE_SEMANA"))
    TALVERY_PROP(adm_fl_bandeira_tef_configurada,
                 Setter(&TAdministradora::setAdmFlBandeiraTefConfigurada),
                 FieldName("BANDEIRA_TEF_CONFIGURADA"))
    TALVERY_PROP(adm_fl_imprime_comprovante, FieldName("IMPRIME_COMPROVANTE"))
    TALVERY_PROP(adm_ds_adm_pdv_movel, FieldName("ADM_TX_DESCRICAO_LIO"))
    TALVERY_PROP(adm_fl_permite_troco, FieldName("ADM_FL_PERMITE_TROCO"))
    TALVERY_PROP(adm_cd_gestora, FieldName("ADM_CD_GESTORA"))
    TALVERY_PROP(adm_cd_adquirente, FieldName("ADM_CD_ADQUIRENTE"))
    TALVERY_PROP(adm_fl_contabilizar_fds, FieldName("ADM_FL_CONTABILIZAR_FDS"))
    TALVERY_PROP(adm_bl_ticketlog, FieldName("ADM_BL_TICKETLOG"))
    TALVERY_PROP(adm_cd_dia_venc_semanal, FieldName("DIAVENCIMENTO"))
    TALVERY_PROP(tla_cd_estabelecimento, FieldName("tla_cd_estabelecimento"))
    TALVERY_PROP(adm_vl_taxa_troca, FieldName("adm_vl_taxa_troca"))
    TALVERY_PROP(adm_bl_perc_troca_valor, FieldName("adm_bl_perc_troca_valor"))
    TALVERY_PROP(adm_bl_cashback_zerbanto_promo, FieldName("adm_bl_cashback_zerbanto_promo"))
    TALVERY_PROP(adm_cd_gestora_pay, FieldName("adm_cd_gestora_pay"))
    TALVERY_PROP(adm_ds_codigo_externo, FieldName("adm_ds_codigo_externo"))
    TALVERY_PROP(adm_bl_info_complementar, FieldName("adm_bl_info_complementar"))
    TALVERY_PROP(adm_bl_contabilizar_fds, Setter(&TAdministradora::setAdmBlContabilizarFds))
    TALVERY_PROP(adm_bl_venc_fim_de_semana, Setter(&TAdministradora::setAdmBlVencFimDeSemana))
    TALVERY_PROP(adquirente)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
