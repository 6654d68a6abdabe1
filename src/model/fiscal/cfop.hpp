// TCfop: one CFOP code as the cloud keeps it, stored under the cloud's identifier; the
// change-detection walk compares its digest and downloads it one record at a time.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TCfop : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCfop)

    Integer cfo_cd_cfop = 0;  // the cloud's identifier, the key
    String cfo_ds_cfop;       // the code itself
    String cfo_ds_descricao;
    Integer cfo_cd_cfop_interestadual = 0;  // the CFOP of the interstate counterpart
    String cfo_ds_md5;                      // the cloud's digest of the record
    Integer cfo_cd_cfop_local = 0;          // sent by the cloud, not stored
};

class TCfopDao : public persistence::TGenericDAO<TCfop> {
  public:
    // Deletes every CFOP.
    static void limpaTabela();
};

}  // namespace talvery::model
