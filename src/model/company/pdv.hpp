// TPdv: a point-of-sale terminal of the site, mirrored from the cloud into PDV; other steps
// look terminals up by their cloud identifier to learn the local code.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPdv : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPdv)

    Integer pdv_cd_pdv = 0;                       // cloud identifier; the key
    String pdv_ds_pdv;                            // terminal name
    String pdv_ds_referencia;                     // local code (three characters)
    String pdv_ds_md5;                            // digest of the cloud record
    String pdv_fl_tipo;                           // one-letter type; "P" is a forecourt terminal
    String pdv_fl_pista;                          // "S"/"N"; the terminal download derives it
    String pdv_fl_ativo;                          // terminal in operation
    Integer pdv_cd_estoque = 0;                   // stock location
    String pdv_fl_fechamento_turno_pdv;           // "S" when shifts close per terminal
    Integer pdv_cd_centro_custo = 0;              // cost centre
    Integer pdv_cd_componente_ipiranga = 0;       // Ipiranga component code
    Integer pdv_cd_impressora_disparo = 0;        // print trigger of the terminal
    String pdv_ds_loja_club_petro;                // store code at club_petro
    Integer pdv_cd_ppi = 0;                       // ppi code
    Integer pdv_cd_conta = 0;                     // account of the terminal
    Integer pdv_cd_sat_equipamento = 0;           // local code of the SAT device
    Boolean pdv_bl_alterado = false;              // SAT device changed on site, not yet sent
    String pdv_cd_br_vibra;                       // BR Vibra code (text, despite the name)
    Boolean pdv_bl_fechamento_turno_pdv = false;  // as the cloud sends it; not stored
};

}  // namespace talvery::model
