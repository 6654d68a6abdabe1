// A customer's award factors by the customer's local code.
#include "model/loyalty/cliente_premiacao_dao.hpp"

#include <string>

namespace talvery::model {

TClientePremiacaoDao::List TClientePremiacaoDao::getPremiacaoPorCliente(
    std::string_view pCliDsReferencia) {
    return readList(
        "select *   from TClientePremiacao  where TClientePremiacao.cpr_ds_cliente_referencia = $1",
        {std::string(pCliDsReferencia)});
}

void TClientePremiacaoDao::excluirListaPorCliente(std::string_view pCliDsReferencia) {
    // Row by row: two rows of one pair go with the first DELETE, the second finds nothing.
    for (const auto& premiacao : getPremiacaoPorCliente(pCliDsReferencia)) excluir(*premiacao);
}

}  // namespace talvery::model
