// TTributIcmsInfComp: one complementary text of an ICMS tax rule, printed on the fiscal
// documents; the cloud's whole list is mirrored every cycle.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TTributIcmsInfComp : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTributIcmsInfComp)

    Integer tii_cd_tribut_icms_inf_comp = 0;  // the cloud's identifier, the key
    Integer tii_cd_produto_tribut_icms = 0;   // the ICMS rule it belongs to
    String tii_ds_informacao_complementar;
};

class TTributIcmsInfCompDao : public persistence::TGenericDAO<TTributIcmsInfComp> {
  public:
    // Deletes every text.
    static void limpaTabela();
    // Deletes every text whose identifier is not in `psLista` (codes joined by commas); a
    // garbled list raises persistence::ListaCodigosInvalidaError and deletes nothing.
    static void limpaListaTabela(std::string_view psLista);
};

}  // namespace talvery::model
