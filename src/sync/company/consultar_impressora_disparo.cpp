// The print triggers: the printer row keyed by the cloud's identifier, its product links
// replaced from the same reply.
#include "sync/company/consultar_impressora_disparo.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "model/company/impressora_disparo_dao.hpp"
#include "model/company/produto_impressora_dao.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TImpressoraDisparo;
using model::TImpressoraDisparoDao;
using model::TProdutoImpressora;
using model::TProdutoImpressoraDao;

constexpr std::string_view kRotina = "IMPRESSORA_DISPARO";
constexpr std::string_view kFuncao = "CONSULTAR_ITEM";
constexpr std::string_view kMembro = "IMD_CD_IMPRESSORA_DISPARO";
constexpr std::string_view kMembroProdutos = "PRODUTOS_VINCULADOS";

// The walk's id finds the printer here because the download stores it with the local key equal to
// the cloud's identifier.
void excluir(int id) {
    const auto atual = TImpressoraDisparoDao::Read(id);
    // A key of 0 means no row was found, so deleting an unknown printer ends here and touches
    // neither table.
    if (atual->imd_cd_impressora == 0) return;
    // Links go before their printer, so none is left naming a removed row.
    TProdutoImpressoraDao::excluirListaPorImpressora(atual->imd_cd_impressora);
    TImpressoraDisparoDao::excluir(*atual);
}

}  // namespace

DownloadStep consultar_impressora_disparo(service::Tdmp& dmp) {
    Baixa<TImpressoraDisparo> baixa;
    baixa.tabela = "impressora_disparo";
    // The reply names the printer by the cloud's identifier; the local key takes it below.
    baixa.chave = &TImpressoraDisparo::imd_cd_impressora_disparo;
    baixa.buscar = [&dmp](int id) { return BuscaPorIdLido(dmp, kRotina, kFuncao, kMembro, id); };
    baixa.excluir = &excluir;
    // The links below are keyed by this local number: a reply with identifier 7 stores printer 7
    // and links under 7.
    baixa.preparar = [](TImpressoraDisparo& impressora, const RetornoNuvem&, Tmd5) {
        impressora.imd_cd_impressora = impressora.imd_cd_impressora_disparo;
    };
    // Clearing before inserting drops links the cloud no longer sends and avoids duplicates:
    // stored products 1 and 2 with a reply of 2 and 3 leave 2 and 3.
    baixa.filhos = [](const TImpressoraDisparo& impressora, const RetornoNuvem& retorno) {
        TProdutoImpressoraDao::excluirListaPorImpressora(impressora.imd_cd_impressora);
        TProdutoImpressoraDao::inclurListaEmImpressora(
            impressora.imd_cd_impressora,
            ListaDoMembro<TProdutoImpressora>(retorno.objeto(), kMembroProdutos));
    };
    return [&dmp, baixa = std::move(baixa)](int id, Tmd5 Tipo) {
        return BaixaRegistro<TImpressoraDisparo, TImpressoraDisparoDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
