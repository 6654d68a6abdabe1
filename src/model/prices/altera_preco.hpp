// TAlteraPreco: the header of a price change as exchanged with the cloud: sent ahead of its
// product lines when the site's own changes go up, and read back from the reply for the
// cloud's identifier. Its columns only document the local rows it stands for; no statement
// is built from them.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TAlteraPreco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAlteraPreco)

    Integer controle = 0;             // not exchanged
    Integer alp_cd_altera_preco = 0;  // the cloud's identifier of the change
    String alp_fl_tipo_produto;
    String alp_fl_realizado;             // "S" once carried out, else "N"
    String alp_fl_tipo_alteracao;        // the cloud's letters: "P", "T" or "U"
    TDateTime alp_dt_alteracao;          // the day the change takes effect
    TTime alp_tm_alteracao;              // its time of day
    Integer alp_cd_unidade_negocio = 0;  // never filled by the site
    TDateTime alp_ts_evento;             // when the site sends the change
    Integer alp_cd_turno = 0;            // shift number
};

}  // namespace talvery::model
