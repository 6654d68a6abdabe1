// TImpressoraDisparo: a print trigger of the site (a printer that receives orders, such as
// kitchen orders), mirrored from the cloud into impressora_disparo.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TImpressoraDisparo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TImpressoraDisparo)

    // The cloud sends the lines between receipts under this plural name; the stored
    // imd_cd_linha_entre_cupons takes the value too. Assign the plural property through it.
    void setImdCdLinhasEntreCupons(Integer value);

    Integer imd_cd_impressora = 0;           // key of the local row
    String imd_ds_porta;                     // printer port
    String imd_ds_modelo;                    // printer model
    Boolean imd_bl_corta_papel = false;      // cut the paper after printing
    Integer imd_cd_velocidade_porta = 0;     // port speed
    Integer imd_cd_espaco_linhas = 0;        // line spacing
    Integer imd_cd_linha_entre_cupons = 0;   // lines between receipts
    String imd_ds_md5;                       // digest of the cloud record
    Boolean imd_bl_pedido_cozinha = false;   // prints kitchen orders
    Integer imd_cd_impressora_disparo = 0;   // the cloud's identifier; not stored
    Integer imd_cd_linhas_entre_cupons = 0;  // the cloud's name for the lines; not stored
};

}  // namespace talvery::model
