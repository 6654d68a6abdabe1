// The boat queries; the customer's identifier travels as a bound integer.
#include "model/customers/cliente_embarcacao_dao.hpp"

namespace talvery::model {

void TClienteEmbarcacaoDao::excluirListaPorCliente(std::int32_t pCdCliente) {
    excluir(readList(
        "select *   from TClienteEmbarcacao  where TClienteEmbarcacao.cle_cd_cliente = $1",
        {pCdCliente}));
}

void TClienteEmbarcacaoDao::incluirLista(const List& pList) { incluir(pList, false); }

}  // namespace talvery::model
