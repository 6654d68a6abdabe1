// TParametrosSefaz: the SEFAZ settings of one state and environment (production or test); the
// cloud's rows for the company's state are inserted or updated, never deleted.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TParametrosSefaz : public persistence::TGenericEntity {
    TALVERY_ENTITY(TParametrosSefaz)

    Integer psf_cd_parametros_sefaz = 0;  // the cloud's identifier
    String psf_ds_uf;                     // two letters; the key with the environment
    Boolean psf_bl_producao = false;      // false: the test environment
    Boolean psf_bl_nfe_sincrono = false;
    Boolean psf_bl_nfce_sincrono = false;
    Boolean psf_bl_emite_cnpj_nfce = false;  // the NFC-e is issued with the company's CNPJ
    String psf_ds_hash_csrt;                 // the state's CSRT code: stored, never logged
    Integer psf_cd_id_csrt = 0;
};

using TParametrosSefazDao = persistence::TGenericDAO<TParametrosSefaz>;

}  // namespace talvery::model
