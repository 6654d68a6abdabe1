// The customer's award factors, one child list of the customer reply.
#include "sync/customers/cliente_premiacao_consultar_item.hpp"

#include <optional>
#include <string>

#include "core/error.hpp"
#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"

#include "model/loyalty/cliente_premiacao_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"

namespace talvery::sync {

void cliente_premiacao_consultar_item(std::string_view pcodCli, std::string_view pacote) {
    const std::string codigo(pcodCli);
    // Read before anything is deleted: a reply that does not read leaves the rows as they are.
    const std::optional<json::Value> resposta = json::tryParse(pacote);
    if (!resposta || !resposta->isObject()) throw Error(std::string(cloud::kMsgPacoteInvalido));
    SubstituiLista<model::TClientePremiacao, model::TClientePremiacaoDao>(
        *resposta, "PREMIACAO", [&] { model::TClientePremiacaoDao::excluirListaPorCliente(codigo); },
        [&](model::TClientePremiacao& premiacao) {
            premiacao.cpr_ds_cliente_referencia = codigo;
            premiacao.cpr_ds_referencia_produto =
                model::TProdutoDao::Read(premiacao.cpr_cd_produto)->pro_ds_referencia;
        });
}

}  // namespace talvery::sync
