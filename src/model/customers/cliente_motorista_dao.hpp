// TClienteMotoristaDao: a customer's drivers by the customer's local code, and their deletion
// together with their fingerprint records.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_motorista.hpp"

namespace talvery::model {

class TClienteMotoristaDao : public persistence::TGenericDAO<TClienteMotorista> {
  public:
    // Every driver whose codigo_cliente is the code, in the database's order.
    static List getMotoristaPorCliente(std::string_view pCliDsReferencia);
    // The drivers' fingerprint records (only when biometria holds any row, so an empty table
    // costs no query per driver), then the drivers in one statement. A row without idt is read
    // as driver 0 and stays.
    // `manter`: drivers that stay with their fingerprint records.
    static void excluirListaPorCliente(std::string_view pCliDsReferencia,
                                       const std::unordered_set<std::int32_t>& manter = {});
    // The same for drivers the caller has read already.
    static void excluirLista(List motoristas, const std::unordered_set<std::int32_t>& manter);
};

}  // namespace talvery::model
