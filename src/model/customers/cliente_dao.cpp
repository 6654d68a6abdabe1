// The customer lookup by local code, and the customer's removal with its child rows; the code
// travels as a bound parameter.
#include "model/customers/cliente_dao.hpp"

#include <string>

#include "model/customers/cliente_motorista_dao.hpp"
#include "model/customers/cliente_prazo_dao.hpp"
#include "model/customers/cliente_produto_dao.hpp"
#include "model/customers/cliente_veiculo_dao.hpp"
#include "model/customers/cliente_veiculo_motorista_dao.hpp"
#include "model/customers/cliente_veiculo_produto_dao.hpp"

namespace talvery::model {

std::unique_ptr<TCliente> TClienteDao::readReferencia(std::string_view pCliDsReferencia) {
    return ReadObject("select *   from TCliente  where TCliente.cli_ds_referencia = $1",
                      {std::string(pCliDsReferencia)});
}

// The link tables go before the vehicles they name, and every child before the customer row.
bool TClienteDao::excluir(const TCliente& Obj) {
    const std::string& codigo = Obj.cli_ds_referencia;
    TClienteProdutoDao::excluirListaPorCliente(codigo);
    TClienteVeiculoMotoristaDao::excluirListaPorCliente(codigo);
    TClienteVeiculoProdutoDao::excluirListaPorCliente(codigo);
    TClienteVeiculoDao::excluirListaPorCliente(codigo);
    TClienteMotoristaDao::excluirListaPorCliente(codigo);
    TClientePrazoDao::excluirListaPorCliente(codigo);
    return persistence::TGenericDAO<TCliente>::excluir(Obj);
}

}  // namespace talvery::model
