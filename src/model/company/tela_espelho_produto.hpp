// TTelaEspelhoProduto: one product shown of a terminal's mirror screen (tela_espelho_produto), in
// display order; replaced per terminal by the terminal download.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTelaEspelhoProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTelaEspelhoProduto)

    Integer tep_cd_tela_espelho_produto = 0;  // cloud identifier of the entry; the key
    Integer tep_cd_ordem = 0;                 // display order
    Integer tep_cd_produto = 0;               // product's cloud identifier
    String pdv_ds_referencia;                 // local code of the terminal (CODPDV of PDV)
};

}  // namespace talvery::model
