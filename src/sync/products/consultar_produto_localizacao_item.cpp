// The product-location item download.
#include "sync/products/consultar_produto_localizacao_item.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "model/products/produto_localizacao_item_dao.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TProdutoLocalizacaoItem;
using model::TProdutoLocalizacaoItemDao;

constexpr std::string_view kTabela = "produto_localizacao_item";
constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CONSULTAR_PRODUTO_LOCALIZACAO_ITEM";
constexpr std::string_view kCampo = "PLI_CD_LOCALIZACAO_ITEM";

const std::string kExcluiItem =
    "delete from produto_localizacao_item where pli_cd_localizacao_item = $1";

// The item is loaded before its row is deleted, as the DAO's removal at the end works on the
// loaded record and there would be nothing left to read afterwards.
void excluir(service::Tdmp& dmp, int id) {
    const std::unique_ptr<TProdutoLocalizacaoItem> item = TProdutoLocalizacaoItemDao::Read(id);
    // Deletes by the item's own key, not by its location: for item 7 of location 3 only row 7
    // goes, and the location with its other items stays.
    dmp.Conect.exec(kExcluiItem, {db::Param(std::to_string(id), db::ParamType::Int4)});
    // An item may be gone already, for instance when its location's removal took it along. The
    // delete above then matches no row, and this test on the loaded key skips the DAO.
    if (item->pli_cd_localizacao_item > 0) TProdutoLocalizacaoItemDao::excluir(*item);
}

}  // namespace

DownloadStep consultar_produto_localizacao_item(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        Baixa<TProdutoLocalizacaoItem> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TProdutoLocalizacaoItem::pli_cd_localizacao_item;
        baixa.buscar = [&dmp](int item) {
            return BuscaPorIdLido(dmp, kRotina, kFuncao, kCampo, item, false);
        };
        baixa.excluir = [&dmp](int item) { excluir(dmp, item); };
        return BaixaRegistro<TProdutoLocalizacaoItem, TProdutoLocalizacaoItemDao>(dmp, id, Tipo,
                                                                                  baixa);
    };
}

}  // namespace talvery::sync
