// The management account of each transaction kind, from the cloud's whole list; rows the cloud
// no longer lists are kept.
#include <string_view>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/tills/plano_conta_transacao_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/espelho_lista.hpp"
#include "sync/tills/contas_bancos.hpp"

namespace talvery::sync {

namespace {

using model::TPlanoContaTransacao;
using model::TPlanoContaTransacaoDao;

// Builds the step that asks the cloud for the list, loads the reply into objects and passes them
// to EspelhaLista with mudou as the test for a changed row, all inside one BaixaEmTransacao call.
constexpr std::string_view kRotina = "PLANO_CONTA_TRANSACAO";
constexpr std::string_view kFuncao = "CONSULTAR";

// One differing field is enough: equal types but account 12 locally and 15 in the cloud gives
// true.
bool mudou(const TPlanoContaTransacao& local, const TPlanoContaTransacao& nuvem) {
    return local.pct_cd_plano_conta_gerencial != nuvem.pct_cd_plano_conta_gerencial ||
           local.pct_fl_tipo != nuvem.pct_fl_tipo || local.pct_ds_tipo != nuvem.pct_ds_tipo ||
           local.pct_cd_tipo != nuvem.pct_cd_tipo;
}

}  // namespace

// The step keeps a reference to dmp, which must outlive it.
Step AtualizaPlanoContaTransacao(service::Tdmp& dmp) {
    return [&dmp] {
        BaixaEmTransacao(dmp, {TPlanoContaTransacao::staticClass().tableName()}, [&dmp] {
            const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, json::Value::object());
            // Leaves before the text is parsed, so a refused reply never reaches the mirror.
            if (!resposta) return;
            // The result is dropped on purpose: AtualizaConta uses it to delete unlisted rows,
            // which this step keeps.
            EspelhaLista<TPlanoContaTransacao, TPlanoContaTransacaoDao>(
                persistence::TUtilsList<TPlanoContaTransacao>::loadFromJson(
                    resposta.retorno.texto),
                &TPlanoContaTransacao::pct_cd_plano_conta_transacao, mudou);
        });
    };
}

}  // namespace talvery::sync
