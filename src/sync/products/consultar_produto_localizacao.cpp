// The product-location download.
#include "sync/products/consultar_produto_localizacao.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/products/produto_localizacao_dao.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TProdutoLocalizacao;
using model::TProdutoLocalizacaoDao;

constexpr std::string_view kTabela = "produto_localizacao";
constexpr std::string_view kRotina = "TALVERY_PDV";
// The locations and their items are asked for under the same routine. The function name and the
// key field tell the two requests apart, so they have to change together.
constexpr std::string_view kFuncao = "CONSULTAR_PRODUTO_LOCALIZACAO";
constexpr std::string_view kCampo = "PLO_CD_LOCALIZACAO";

const std::string kExcluiLocalizacao =
    "delete from produto_localizacao where plo_cd_localizacao = $1";
// Every item of the location goes with it, also those whose own removal has not come yet.
const std::string kExcluiItens =
    "delete from produto_localizacao_item where pli_cd_localizacao = $1";

// The record is read first because the two deletes take its row away, and the DAO's own removal
// below still needs it. Both deletes run whether or not the location was found, so items left
// without their location row go too.
void excluir(service::Tdmp& dmp, int id) {
    const std::unique_ptr<TProdutoLocalizacao> local = TProdutoLocalizacaoDao::Read(id);
    // One parameter list serves both statements, since each takes the location's key as its only
    // `$1`.
    const std::vector<db::Param> chave{db::Param(std::to_string(id), db::ParamType::Int4)};
    dmp.Conect.exec(kExcluiLocalizacao, chave);
    dmp.Conect.exec(kExcluiItens, chave);
    if (local->plo_cd_localizacao > 0) TProdutoLocalizacaoDao::excluir(*local);
}

}  // namespace

DownloadStep consultar_produto_localizacao(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        Baixa<TProdutoLocalizacao> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TProdutoLocalizacao::plo_cd_localizacao;
        baixa.buscar = [&dmp](int local) {
            return BuscaPorIdLido(dmp, kRotina, kFuncao, kCampo, local, false);
        };
        // Set because a location's removal must also reach the items table. It applies to deletes,
        // not to inserts or updates.
        baixa.excluir = [&dmp](int local) { excluir(dmp, local); };
        return BaixaRegistro<TProdutoLocalizacao, TProdutoLocalizacaoDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
