// The driver lookup; the customer code travels as a bound parameter.
#include "model/customers/cliente_motorista_dao.hpp"

#include <string>

#include "model/customers/biometria_dao.hpp"

namespace talvery::model {

TClienteMotoristaDao::List TClienteMotoristaDao::getMotoristaPorCliente(
    std::string_view pCliDsReferencia) {
    return readList(
        "select *   from TClienteMotorista  where TClienteMotorista.cli_ds_referencia = $1",
        {std::string(pCliDsReferencia)});
}

void TClienteMotoristaDao::excluirListaPorCliente(std::string_view pCliDsReferencia,
                                                  const std::unordered_set<std::int32_t>& manter) {
    excluirLista(getMotoristaPorCliente(pCliDsReferencia), manter);
}

void TClienteMotoristaDao::excluirLista(List motoristas,
                                        const std::unordered_set<std::int32_t>& manter) {
    std::erase_if(motoristas,
                  [&](const auto& m) { return manter.contains(m->clm_cd_cliente_motorista); });
    // With no driver to delete, whether any fingerprint exists does not matter.
    if (!motoristas.empty() && TBiometriaDao::temBiometria()) {
        for (const auto& motorista : motoristas) {
            TBiometriaDao::excluirListaPorMotorista(motorista->clm_cd_cliente_motorista);
        }
    }
    excluir(motoristas);
}

}  // namespace talvery::model
