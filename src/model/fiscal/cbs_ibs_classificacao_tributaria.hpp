// TCbsIbsClassificacaoTributaria: one CBS/IBS tax classification with its rates, as the cloud
// lists them; the whole list is mirrored every cycle.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TCbsIbsClassificacaoTributaria : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCbsIbsClassificacaoTributaria)

    Integer cct_cd_cbs_ibs_classi_tributaria = 0;  // the cloud's identifier, the key
    Integer cct_cd_cbs_ibs = 0;                    // the CBS/IBS record it belongs to
    Double cct_vl_aliquota_cbs = 0;
    Double cct_vl_aliquota_ibs = 0;
    Double cct_vl_reducao_aliquota = 0;
    Double cct_vl_reducao_aliquota_ibs = 0;
    Double cct_vl_aliquota_efetiva_cbs = 0;
    Double cct_vl_aliquota_efetiva_ibs = 0;
    String cic_ds_cst;
    String clt_ds_cod_class_tributaria;
};

class TCbsIbsClassificacaoTributariaDao
    : public persistence::TGenericDAO<TCbsIbsClassificacaoTributaria> {
  public:
    // Deletes every classification whose identifier is not in `Lista` (codes joined by
    // commas); a garbled list raises persistence::ListaCodigosInvalidaError and deletes nothing.
    static void limpaListaTabela(std::string_view Lista);
};

}  // namespace talvery::model
