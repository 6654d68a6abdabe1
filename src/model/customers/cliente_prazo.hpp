// TClientePrazo: a payment term a customer may buy on, table CLIENTES_PRAZO, keyed by the
// customer's local code and the term's local reference. The cloud identifiers and the unit
// list arrive with each link but are not stored.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClientePrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClientePrazo)

    String clp_ds_cliente_referencia;  // the customer's local code
    String pra_ds_referencia;          // PRAZOS.CODPRA of the term
    String clp_fl_principal;           // "S" for the customer's default term, else "N"
    // Not stored.
    Integer clp_cd_prazo = 0;
    Boolean clp_bl_principal = false;
    String unidades;  // business units the link applies to, comma-separated; empty for all
};

}  // namespace talvery::model
