// The business unit's price tables: what the cloud no longer lists is removed locally.
#include "sync/prices/verifica_tabela_preco_unidade_negocio.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/persistence/utils_list.hpp"
#include "model/prices/produto_tabela_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/prices/tabela_preco_consultar_item.hpp"

namespace talvery::sync {

namespace {

using model::TProdutoTabela;
using model::TProdutoTabelaDao;

constexpr std::string_view kFuncao = "TABELA_PRECO_CONSULTAR";
constexpr std::string_view kPacote = R"({"REGISTROS":0})";
constexpr std::string_view kLogRetorno = "TabelaPrecoVerificacao - retorno: ";
constexpr std::string_view kLogRemove = "TabelaPrecoVerificacao - remover tabela de preço: ";
// The key order makes removals and their log lines run from the lowest table number to the
// highest.
constexpr std::string_view kSqlTabelas =
    "select * from TProdutoTabela order by TProdutoTabela.prt_cd_produto_tabela";

}  // namespace

Step VerificaTabelaPrecoUnidadeNegocio(service::Tdmp& dmp,
                                       cloud::TJsonClientDataSet& jcdsProdutoTabela) {
    return [&dmp, &jcds = jcdsProdutoTabela] {
        // This list is read before the transaction opens and before the cloud is asked. A table
        // stored after this read is not in it, so this run cannot remove it.
        const auto locais = TProdutoTabelaDao::readList(kSqlTabelas);
        if (locais.empty()) return;
        BaixaEmTransacao(dmp, {TProdutoTabela::staticClass().tableName()}, [&] {
            jcds.Funcao = kFuncao;
            jcds.Pacote = kPacote;
            const std::optional<std::string> aceito = jcds.AbrirComSucesso(true);
            // Logged ahead of the refusal check, so a refused call still leaves a line: the prefix
            // with nothing after it.
            dmp.logRetorno(std::string(kLogRetorno) + aceito.value_or(std::string()));
            // A refused reply is no list: it must not empty the site's tables.
            if (!aceito) return;
            const auto nuvem = persistence::TUtilsList<TProdutoTabela>::loadFromJson(*aceito);
            // Without this return an accepted reply with no tables would make every stored table
            // look absent and remove them all.
            if (nuvem.empty()) return;
            // Only keys are compared, so a table the cloud lists with other contents is left as it
            // stands, and a key listed twice counts once. With 1, 2 and 3 stored and 1, 3, 3 in
            // the reply, the set holds 1 and 3 and only table 2 is removed.
            std::unordered_set<TProdutoTabela::Integer> listadas;
            for (const auto& t : nuvem) listadas.insert(t->prt_cd_produto_tabela);
            for (const auto& t : locais) {
                if (listadas.contains(t->prt_cd_produto_tabela)) continue;
                dmp.logRetorno(std::string(kLogRemove) + std::to_string(t->prt_cd_produto_tabela));
                ExcluiTabelaPreco(t->prt_cd_produto_tabela);
            }
        });
    };
}

}  // namespace talvery::sync
