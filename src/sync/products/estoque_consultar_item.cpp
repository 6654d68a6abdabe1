// The stock-location download.
#include "sync/products/estoque_consultar_item.hpp"

#include <string_view>

#include "model/products/estoque_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TEstoque;

constexpr std::string_view kTabela = "estoque";
// The name in braces must stay equal to kSegmento, which says where the key goes: stock location
// 12 is fetched from "ESTOQUE/12/PDV".
constexpr std::string_view kRecurso = "ESTOQUE/{id}/PDV";
constexpr std::string_view kSegmento = "id";

}  // namespace

DownloadStep estoque_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        // Only the table, the key and the fetch are set. With no child lists and no removal of its
        // own, a stock location is handled as a single row.
        Baixa<TEstoque> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TEstoque::est_cd_estoque;
        baixa.buscar = [&dmp](int estoque) {
            return BuscaRest(dmp, kRecurso, {{kSegmento, std::to_string(estoque)}});
        };
        return BaixaRegistro<TEstoque, model::TEstoqueDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
