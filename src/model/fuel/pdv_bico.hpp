// TPdvBico: one link of pdv_bico between a nozzle and a till terminal allowed to sell its
// fuelings, both by cloud identifier; written whenever the nozzle download carries a list.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TPdvBico : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPdvBico)

    Integer pdb_cd_pdv_bico = 0;  // key, from the table's sequence on every insert
    Integer pdb_cd_bico = 0;      // IDT of BOMBAS
    Integer pdb_cd_pdv = 0;       // IDT of pdv
};

class TPdvBicoDao : public persistence::TGenericDAO<TPdvBico> {
  public:
    // Deletes every link of that nozzle; none is no error.
    static void excluirListaPorBico(TPdvBico::Integer piBico);
    // Inserts each link of the list, in order, for that nozzle; the list is taken over. An
    // error propagates and leaves the links already inserted to the caller's transaction.
    static void incluirListaEmBico(TPdvBico::Integer piBico, List pList);
    // True when the nozzle with local code `pBico` is linked to the terminal with local code
    // `pPdv`.
    static bool bicoVinculado(std::string_view pPdv, std::string_view pBico);
};

}  // namespace talvery::model
