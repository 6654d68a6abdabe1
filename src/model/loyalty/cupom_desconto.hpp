// TCupomDesconto: a discount coupon of the cloud back office, kept in cupom_desconto under the
// cloud's own identifier.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TCupomDesconto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCupomDesconto)

    Integer cud_cd_cupom_desconto = 0;  // the cloud's identifier; the key
    String cud_ds_descricao;
    TDateTime cud_dt_cupom;
    TDateTime cud_dt_validade;         // none: the zero date, stored as null
    Integer cud_cd_tipo_desconto = 0;  // kind of discount, as the cloud codes it
    Double cud_vl_valor = 0;
    Integer cud_cd_inclusao = 0;  // as the cloud sends it
    String cud_ds_md5;             // the cloud's digest, stored as sent

};

using TCupomDescontoDao = persistence::TGenericDAO<TCupomDesconto>;

}  // namespace talvery::model
