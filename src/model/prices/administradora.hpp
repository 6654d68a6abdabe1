// TAdministradora: a card administrator (ADMINISTRADORA), master data of the cloud. The cloud
// identifier is the key; the local code is how the card rows and the schedule name it.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TAdministradora : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAdministradora)

    // A packet never brings a pending TEF brand: whatever it says, the flag ends "N". Both JSON
    // constructors come through here.
    void loadJSONValue(const json::Value& pacote) override;

    // The Boolean twins also set their stored "S"/"N" flag; the flags leave the twins alone.
    void setAdmBlContabilizarFds(Boolean value);
    void setAdmBlVencFimDeSemana(Boolean value);
    // An empty flag is stored as "N".
    void setAdmFlBandeiraTefConfigurada(String value);

    Integer adm_cd_administradora = 0;        // cloud identifier; the key
    String adm_ds_referencia;                 // local code
    String adm_ds_administradora;             // name
    Real adm_vl_pr_comissao = 0;              // commission, percent
    Integer adm_cd_qtd_dias = 0;
    String adm_fl_tipo_recebimento;
    String adm_fl_permite_parcelar;
    String adm_fl_tipo;                       // card type
    Integer adm_cd_max_parcelas = 0;
    String adm_fl_ativo;
    String adm_ds_bandeira_tef;
    String adm_ds_operacao_tef;
    String adm_ds_md5;                        // digest the change walk compares
    String for_ds_cnpj_cpf;
    String adm_fl_venc_fim_de_semana;         // "S" or "N"
    String adm_fl_bandeira_tef_configurada;   // "S": configured here, awaiting upload
    String adm_fl_imprime_comprovante;
    String adm_ds_adm_pdv_movel;
    String adm_fl_permite_troco;
    Integer adm_cd_gestora = 0;
    Integer adm_cd_adquirente = 0;
    String adm_fl_contabilizar_fds;           // "S" or "N"
    Boolean adm_bl_ticketlog = false;
    Integer adm_cd_dia_venc_semanal = 0;
    Integer tla_cd_estabelecimento = 0;
    Real adm_vl_taxa_troca = 0;
    Boolean adm_bl_perc_troca_valor = false;
    Boolean adm_bl_cashback_zerbanto_promo = false;
    Integer adm_cd_gestora_pay = 0;
    String adm_ds_codigo_externo;
    Boolean adm_bl_info_complementar = false;
    Boolean adm_bl_contabilizar_fds = false;    // Boolean twin; not stored
    Boolean adm_bl_venc_fim_de_semana = false;  // Boolean twin; not stored
    Integer adquirente = 0;                     // acquirer as the packet gives it; not stored
};

}  // namespace talvery::model
