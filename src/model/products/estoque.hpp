// TEstoque: a stock location (estoque); its code is the cloud's identifier, kept in idt too.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TEstoque : public persistence::TGenericEntity {
    TALVERY_ENTITY(TEstoque)

    // Stores the code and the same value in idt.
    void setEstCdEstoque(Integer value);
    // Stores the flag and est_fl_principal: "S" when true, else "N".
    void setEstBtPrincipal(Boolean value);

    Integer est_cd_estoque = 0;  // the key
    String est_ds_estoque;
    String est_ds_md5;  // digest of the cloud record, compared by the change-detection walk
    String est_fl_principal;  // "S" for the main location
    Integer idt = 0;
    Boolean est_bl_venda_pdv = false;
    Boolean est_bt_principal = false;  // the cloud's form of est_fl_principal; not stored
};

}  // namespace talvery::model
