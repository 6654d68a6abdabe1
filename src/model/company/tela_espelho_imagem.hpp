// TTelaEspelhoImagem: one image shown of a terminal's mirror screen (tela_espelho_imagem), in
// display order; replaced per terminal by the terminal download.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTelaEspelhoImagem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTelaEspelhoImagem)

    Integer tei_cd_tela_espelho_imagem = 0;  // cloud identifier of the entry; the key
    Integer tei_cd_ordem = 0;                // display order
    String arq_ds_chave;                     // key of the image file
    String pdv_ds_referencia;                // local code of the terminal (CODPDV of PDV)
};

}  // namespace talvery::model
