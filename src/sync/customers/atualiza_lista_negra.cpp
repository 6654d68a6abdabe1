// The blacklist replacement.
#include "sync/customers/atualiza_lista_negra.hpp"

#include <string_view>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/customers/cliente_lista_negra.hpp"
#include "model/customers/cliente_lista_negra_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "CLIENTE_LISTA_NEGRA";
constexpr std::string_view kFuncao = "CONSULTAR";

}  // namespace

Step AtualizaListaNegra(service::Tdmp& dmp) {
    return [&dmp] {
        BaixaEmTransacao(dmp, {model::TClienteListaNegra::staticClass().tableName()}, [&dmp] {
            // A refused reply is no list: the stored one stays until the cloud answers.
            const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, json::Value::object());
            if (!resposta) return;
            // Read before anything is deleted: an unreadable reply leaves the old list.
            const auto nova = persistence::TUtilsList<model::TClienteListaNegra>::loadFromJson(
                resposta.retorno.texto);
            // The table has no index on the tax number: one delete over the numbers read and
            // one list insert, instead of a scan per row.
            model::TClienteListaNegraDao::excluir(model::TClienteListaNegraDao::consultarTodos());
            model::TClienteListaNegraDao::incluir(nova, false);
        });
    };
}

}  // namespace talvery::sync
