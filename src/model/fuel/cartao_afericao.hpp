// TCartaoAfericao: a calibration identification card (CARTAO_AFERICAO), one of a small table the
// cloud owns; the refill empties the table and writes it again whole in one transaction, so
// the identifiers stay unique without a key of the table's own.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TCartaoAfericao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCartaoAfericao)

    Integer cid_cd_cartao_identfid = 0;  // the cloud's identifier and the key; spelled as the cloud does
    String cid_ds_descricao;
    String cid_ds_codigo;
};

class TCartaoAfericaoDao : public persistence::TGenericDAO<TCartaoAfericao> {
  public:
    // Deletes every calibration card.
    static void limpaTabela();
};

}  // namespace talvery::model
