// The bank list, fetched again only when the cloud announces a version the site has not applied.
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/tills/banco.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/tills/contas_bancos.hpp"

namespace talvery::sync {

namespace {

using model::TBanco;
using model::TBancoDao;

constexpr std::string_view kRotina = "BANCO";
constexpr std::string_view kFuncao = "CONSULTAR";
constexpr std::string_view kSqlBancos = "select * from TBanco ";
constexpr std::string_view kSqlVersaoLocal =
    "update TEmpresa set TEmpresa.red_cd_vrs_banco_local = $1 ";

}  // namespace

Step AtualizaBanco(service::Tdmp& dmp) {
    return [&dmp] {
        const auto empresa = service::TEmpresaDao::Read(0);
        const auto versao = empresa->red_cd_vrs_banco;
        if (versao == empresa->red_cd_vrs_banco_local) return;
        BaixaEmTransacao(dmp, {TBanco::staticClass().tableName()}, [&dmp, versao] {
            // A refused reply is no list: the version stays, and the next cycle asks again.
            const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, json::Value::object());
            if (!resposta) return;
            auto lista = persistence::TUtilsList<TBanco>::loadFromJson(resposta.retorno.texto);
            // The stored codes read once; a code listed twice goes in as first listed.
            std::unordered_set<std::string> codigos;
            for (const auto& b : TBancoDao::readList(kSqlBancos)) {
                codigos.insert(b->ban_ds_codigo_banco);
            }
            TBancoDao::List novos;
            for (auto& banco : lista) {
                if (codigos.insert(banco->ban_ds_codigo_banco).second) {
                    novos.push_back(std::move(banco));
                }
            }
            TBancoDao::incluir(novos, false);
            // Only the one column: the rest of the company row may have changed since it was read.
            service::TEmpresaDao::executaUpdateInsert(kSqlVersaoLocal, {versao});
        });
    };
}

}  // namespace talvery::sync
