// TTelaEspelhoDescanso: one image shown while idle of a terminal's mirror screen
// (tela_espelho_descanso), in display order; replaced per terminal by the terminal download.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTelaEspelhoDescanso : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTelaEspelhoDescanso)

    Integer ted_cd_tela_espelho_descanso = 0;  // cloud identifier of the entry; the key
    Integer ted_cd_ordem = 0;                  // display order
    String arq_ds_chave;                       // key of the idle image file
    String pdv_ds_referencia;                  // local code of the terminal (CODPDV of PDV)
};

}  // namespace talvery::model
