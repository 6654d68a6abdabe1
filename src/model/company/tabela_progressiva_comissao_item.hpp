// TTabelaProgressivaComissaoItem: one band of a progressive commission table, read from the
// cloud by the product download and never stored.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTabelaProgressivaComissaoItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTabelaProgressivaComissaoItem)

    Integer tpi_cd_tab_prog_comissao_item = 0;  // cloud identifier of the band; the key
    Integer tpi_cd_tabela_prog_comissao = 0;    // the commission table owning the band
    Double tpi_vl_de = 0;                       // lower bound of the band
    Double tpi_vl_ate = 0;                      // upper bound of the band
    Double tpi_vl_comissao = 0;                 // commission of the band
};

}  // namespace talvery::model
