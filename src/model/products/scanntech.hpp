// TScanntech: the Scanntech (retail-data) settings the cloud sends with the company record and
// takes back as JSON with the last send filled in. Built from JSON only; its table is never
// created, read or written.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TScanntech : public persistence::TGenericEntity {
    TALVERY_ENTITY(TScanntech)

    Integer scn_cd_unidade_negocio = 0;  // above 0 when the company carries the settings
    Integer scn_cd_id_filial = 0;        // branch identifier at Scanntech
    Integer scn_cd_id_empresa = 0;       // company identifier at Scanntech
    TTime scn_tm_hora_envio;             // time of day of the send
    TDateTime scn_ts_ultimo_envio;       // the last send, from the company record
    TDateTime scn_ts_evento;             // time stamp of the cloud record
};

}  // namespace talvery::model
