// The site's accounts mirrored from the cloud's whole list, the digest telling a changed one.
#include <string>
#include <string_view>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/tills/conta_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/espelho_lista.hpp"
#include "sync/tills/contas_bancos.hpp"

namespace talvery::sync {

namespace {

using model::TConta;
using model::TContaDao;

constexpr std::string_view kRotina = "CONTA";
constexpr std::string_view kFuncao = "CONSULTAR_CONTA_PDV";

}  // namespace

Step AtualizaConta(service::Tdmp& dmp) {
    return [&dmp] {
        BaixaEmTransacao(dmp, {TConta::staticClass().tableName()}, [&dmp] {
            // A refused reply is no empty list: nothing is deleted.
            const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, json::Value::object());
            if (!resposta) return;
            const auto lista =
                persistence::TUtilsList<TConta>::loadFromJson(resposta.retorno.texto);
            const std::string chaves = EspelhaLista<TConta, TContaDao>(
                lista, &TConta::con_cd_conta, [](const TConta& local, const TConta& nuvem) {
                    return local.con_ds_md5 != nuvem.con_ds_md5;
                });
            // An empty list from the cloud deletes nothing.
            if (!chaves.empty()) TContaDao::limpaListaTabela(chaves);
        });
    };
}

}  // namespace talvery::sync
