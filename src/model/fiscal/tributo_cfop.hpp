// TTributoCfop: the tax rule of one CFOP of the business unit, with copies of the ICMS rule
// (pti_) and of the PIS/COFINS rule (ptp_) it points to; the cloud's whole list is mirrored.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TTributoCfop : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTributoCfop)

    Integer tcf_cd_tributo_cfop = 0;  // the cloud's identifier, the key
    Integer tcf_cd_referencia = 0;    // the cloud's reference, stored as received
    String tcf_ds_referencia;
    Integer tcf_cd_cfop = 0;
    Integer tcf_cd_produto_tributo_icms = 0;
    Integer tcf_cd_produto_tributo_pis_cof = 0;
    Double pti_vl_pr_icms_saida = 0;
    String pti_ds_cst_saida;
    Double pti_vl_pr_fcp = 0;
    String pti_ds_csosn_saida;
    Double pti_vl_pr_red_bc_icms_de = 0;
    Double pti_vl_pr_red_bc_icms_para = 0;
    Double pti_vl_pr_red_bc_icms = 0;
    Double ptp_vl_pr_cofins_saida = 0;
    Double ptp_vl_pr_bc_cofins_saida = 0;
    String ptp_ds_cst_cofins_saida;
    Double ptp_vl_pr_pis_saida = 0;
    Double ptp_vl_pr_bc_pis_saida = 0;
    String ptp_ds_cst_pis_saida;
    Integer pti_cd_produto_tribut_icms = 0;
    Integer pti_cd_motivo_desoneracao = 0;
};

class TTributoCfopDao : public persistence::TGenericDAO<TTributoCfop> {
  public:
    // Deletes every rule.
    static void limpaTabela();
    // Deletes every rule whose identifier is not in `psLista` (codes joined by commas); a
    // garbled list raises persistence::ListaCodigosInvalidaError and deletes nothing.
    static void limpaListaTabela(std::string_view psLista);
};

}  // namespace talvery::model
