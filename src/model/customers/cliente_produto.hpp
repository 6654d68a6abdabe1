// TClienteProduto: a product agreed for a customer, table clientes_produtos, keyed by the
// customer's local code and the product's local code. The cloud identifiers are not stored.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteProduto)

    // Stores the product's local code as the product record forms it (codigoLocalProduto), on
    // every write: from the packet, from a JSON copy and from a row read back.
    void setProDsReferencia(String value);

    Integer clp_cd_cliente_produto = 0;  // not stored
    Integer clp_cd_cliente = 0;          // not stored
    Integer clp_cd_produto = 0;          // not stored
    String pro_ds_referencia;            // PRODUTOS.CODPRO; assign through the setter
    String cli_ds_referencia;            // the customer's local code
};

}  // namespace talvery::model
