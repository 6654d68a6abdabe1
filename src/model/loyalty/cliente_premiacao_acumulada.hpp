// TClientePremiacaoAcumulada: a customer taking part in an accumulated award
// (cliente_premiacao_acumulada).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClientePremiacaoAcumulada : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClientePremiacaoAcumulada)

    Integer cpa_cd_cliente_premiacao_acum = 0;  // the link's cloud identifier; key
    Integer cpa_cd_cliente = 0;                 // the customer's cloud identifier
    Integer cpa_cd_premiacao_acumulada = 0;     // the award
    String cpa_ds_md5;                          // the cloud's digest of the record
    Double cpa_vl_resgate_minimo = 0;           // minimum redemption value
    Double cpa_vl_fator_moeda = 0;              // currency factor
    String cpa_fl_bc_preco_venda;               // one-letter flag of the calculation base
    Double cpa_vl_resgate_maximo = 0;           // maximum redemption value
};

}  // namespace talvery::model
