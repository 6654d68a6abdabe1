// The payment-term link lookups; codes travel as bound parameters.
#include "model/customers/cliente_prazo_dao.hpp"

#include <string>

namespace talvery::model {

// Reads payment-term links by either half of their two-column key and deletes them by the whole
// key. Both removal methods first load the matching rows, then pass the list to excluirCadaUm, so
// a code without links issues no delete.
TClientePrazoDao::List TClientePrazoDao::getPrazoPorCliente(std::string_view pCliDsReferencia) {
    return readList(
        "select *   from TClientePrazo  where TClientePrazo.clp_ds_cliente_referencia = $1",
        {std::string(pCliDsReferencia)});
}

TClientePrazoDao::List TClientePrazoDao::getPrazoPorPrazo(std::string_view pPraDsReferencia) {
    return readList("select *   from TClientePrazo  where TClientePrazo.pra_ds_referencia = $1",
                    {std::string(pPraDsReferencia)});
}

// Calls the inherited one-record excluir, which matches customer and term together.
void TClientePrazoDao::excluirCadaUm(const List& lista) {
    for (const auto& prazo : lista) excluir(*prazo);
}

void TClientePrazoDao::excluirListaPorCliente(std::string_view pCliDsReferencia) {
    excluirCadaUm(getPrazoPorCliente(pCliDsReferencia));
}

void TClientePrazoDao::excluirListaPorPrazo(std::string_view pPraDsReferencia) {
    excluirCadaUm(getPrazoPorPrazo(pPraDsReferencia));
}

}  // namespace talvery::model
