// TClienteVeiculoDao: the generic data access over TClienteVeiculo, with the reads and deletes
// of a customer's vehicles by the customer's local code. Codes compare exactly.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_veiculo.hpp"

namespace talvery::model {

class TClienteVeiculoDao : public persistence::TGenericDAO<TClienteVeiculo> {
  public:
    // Every vehicle of the customer, with or without cloud identifier, unordered. Logged.
    static List getVeiculoPorCliente(std::string_view pCliDsReferencia);
    // The first vehicle with that fleet card, or a new object (clv_cd_cliente_veiculo 0).
    static std::unique_ptr<TClienteVeiculo> readCartaoIdentifid(std::string_view pCartao);
    // Deletes every vehicle of the customer, site-made rows included.
    static void excluirPorCliente(std::string_view pCliDsReferencia);
    // Deletes the site-made copies (no cloud identifier) of the customer's vehicle with that
    // plate, once the cloud's copy is stored.
    static void excluirPorSemIDT(std::string_view pCliDsReferencia, std::string_view pPlaca);
    // The customer removal's delete: exactly the customer's vehicles, by code. A per-key delete
    // would read a site-made row with key 0, leave it, and hit other customers' rows keyed 0.
    static void excluirListaPorCliente(std::string_view pCliDsReferencia);
};

}  // namespace talvery::model
