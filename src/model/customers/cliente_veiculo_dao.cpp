// The vehicle queries; codes, plates and cards travel as bound parameters.
#include "model/customers/cliente_veiculo_dao.hpp"

#include <string>

namespace talvery::model {

// Finds vehicles by customer or card and deletes them with direct statements on the customer code.
// Deleting by key would miss site-made rows, whose identifier is null.
TClienteVeiculoDao::List TClienteVeiculoDao::getVeiculoPorCliente(
    std::string_view pCliDsReferencia) {
    return readList("select *   from TClienteVeiculo  where TClienteVeiculo.cli_ds_referencia = $1",
                    {std::string(pCliDsReferencia)});
}

// The card is matched across all customers, so check cli_ds_referencia if the owner matters.
std::unique_ptr<TClienteVeiculo> TClienteVeiculoDao::readCartaoIdentifid(std::string_view pCartao) {
    return ReadObject("SELECT * FROM TClienteVeiculo WHERE TClienteVeiculo.clv_ds_cartao = $1",
                      {std::string(pCartao)});
}

void TClienteVeiculoDao::excluirPorCliente(std::string_view pCliDsReferencia) {
    executaUpdateInsert(
        "delete    from TClienteVeiculo  where TClienteVeiculo.cli_ds_referencia = $1",
        {std::string(pCliDsReferencia)});
}

// Removes the customer's row for one plate only while its identifier is null; a linked row with
// the same plate stays. The plate is compared as given, so pass it upper-cased, as the setter
// stores it.
void TClienteVeiculoDao::excluirPorSemIDT(std::string_view pCliDsReferencia,
                                          std::string_view pPlaca) {
    executaUpdateInsert(
        "delete    from TClienteVeiculo  where TClienteVeiculo.cli_ds_referencia = $1"
        "   and TClienteVeiculo.clv_ds_placa = $2"
        "   and TClienteVeiculo.clv_cd_cliente_veiculo is null ",
        {std::string(pCliDsReferencia), std::string(pPlaca)});
}

void TClienteVeiculoDao::excluirListaPorCliente(std::string_view pCliDsReferencia) {
    excluirPorCliente(pCliDsReferencia);
}

}  // namespace talvery::model
