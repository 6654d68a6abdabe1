// TPromocao: a promotion of the cloud back office, kept in promocao under the cloud's own code.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TPromocao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPromocao)

    Integer prm_cd_promocao = 0;  // the cloud's code; the key, never generated here
    String prm_fl_tipo;           // kind of promotion, one letter of the cloud's
    String prm_ds_titulo;
    String prm_ds_descricao;
    TDateTime prm_ts_de;  // validity, from and until
    TDateTime prm_ts_ate;
    Integer prm_cd_limite_por_cupom = 0;
    Integer prm_cd_paga = 0;  // quantity paid
    Double prm_vl_preco = 0;
    Double prm_vl_desconto = 0;
    Integer prm_cd_quantidade = 0;
    String prm_ds_md5;  // the cloud's digest, stored as sent
    Integer prm_cd_quantidade_beneficio = 0;
    Boolean prm_bl_desconto_percentual = false;
    // The days of the week as the text of a JSON array ("[0,1,2,3,4,5,6]"); an array in the
    // packet arrives here as its JSON text.
    String prm_cd_dias_semana;
};

using TPromocaoDao = persistence::TGenericDAO<TPromocao>;

}  // namespace talvery::model
