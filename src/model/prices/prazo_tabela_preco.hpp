// TPrazoTabelaPreco: the header of a term price table (prazo_tabela_preco), keyed by the cloud's
// own identifier of the table; its items come with each term that refers to it. Only the
// generic operations are used: TPrazoTabelaPrecoDao.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TPrazoTabelaPreco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazoTabelaPreco)

    Integer ptb_cd_prazo_tabela_preco = 0;  // the cloud's identifier of the table; the key
    String ptb_ds_prazo_tabela_preco;       // name of the table
    String ptb_ds_referencia;               // code of the table
    Integer ptb_cd_usuario = 0;             // the user the cloud records with it, as sent
    TDateTime ptb_ts_evento;                // event time stamp of the record, as sent
    TDateTime ptb_ts_validade_inicial;      // validity window, kept as wall-clock times
    TDateTime ptb_ts_validade_final;
    String ptb_ds_dias_permitidos;          // one digit per allowed weekday, as sent
    Boolean ptb_bl_hora_dia = false;        // as sent
};

using TPrazoTabelaPrecoDao = persistence::TGenericDAO<TPrazoTabelaPreco>;

}  // namespace talvery::model
