// TBico: a nozzle of BOMBAS, master data downloaded from the cloud with the terminals that may
// sell its fuelings; looked up by its local code and by its concentrator code, and saved back
// whole after one column changed.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TBico : public persistence::TGenericEntity {
    TALVERY_ENTITY(TBico)

    // An empty value keeps the previous one; otherwise the digits 0-5 become T, C, D, V, L, P
    // (every occurrence), the way the card type is written to the one-letter column.
    void setBipFlTipoCartao(String value);

    String bic_ds_referencia;                // local code (CODBOM)
    Integer bic_cd_bico = 0;                 // cloud identifier; the key
    String bic_ds_produto;
    String bic_ds_produto_fiscal;
    String bic_ds_pdv;
    String bic_ds_tanque;
    String bic_fl_encerrante_automacao;
    String bic_ds_concentrador;              // code at the pump concentrator (CODCB)
    Integer bic_cd_bomba = 0;                // cloud identifier of the pump (ILHA)
    Integer bic_cd_casas_cbc = 0;
    Real bic_vl_preco = 0;
    String bic_ds_md5;
    String bic_fl_gera_multiplicador;
    String bic_fl_multiplicador_atualizado;  // "S": waits to be sent; "N" once sent
    Integer bic_cd_multiplicador = 0;
    String bic_ds_numero_idf;
    String bic_fl_abastecimento_manual;
    String bic_fl_ativo;
    String bom_ds_referencia;
    Integer bic_cd_max_abastecimentos = 0;
    String prazos;                           // local term references, each followed by ";"
    String bip_fl_tipo_cartao;
    Integer bic_cd_impressora_disparo = 0;
    String bic_fl_tabela_preco;
    // From the cloud only: not stored.
    String lista_pdv;                        // terminal identifiers separated by commas
    Integer bic_cd_tanque = 0;
    Integer bic_cd_produto = 0;
    Integer bic_cd_produto_fiscal = 0;
    Integer bic_cd_pdv = 0;
    TDateTime bic_ts_ultima_integracao;
    Boolean bic_bl_sem_parar = false;
    String bic_ds_ip_sem_parar;
    Integer bic_cd_fusion_bico = 0;
    Integer bic_cd_fusion_bomba = 0;
};

class TBicoDao : public persistence::TGenericDAO<TBico> {
  public:
    // Nozzles whose multiplier changed locally and has a value (flag "S", multiplier not null),
    // in class words, for the multiplier upload.
    static constexpr std::string_view kSqlMultiplicadorAlterado =
        "select *   from TBico  where TBico.bic_fl_multiplicador_atualizado = 'S'   and "
        "TBico.bic_cd_multiplicador is not null ";
    // The nozzle with that concentrator code (CODCB), or a new object (bic_cd_bico 0).
    static std::unique_ptr<TBico> ReadCodCb(std::string_view pCodCb);
    // The nozzle with that local code (CODBOM), or a new object (bic_cd_bico 0).
    static std::unique_ptr<TBico> ReadReferencia(std::string_view pBicDsReferencia);
};

}  // namespace talvery::model
