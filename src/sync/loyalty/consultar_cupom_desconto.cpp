// The discount-coupon download: the coupon, then its allowed products replaced from the same
// reply under the coupon's identifier; a removed coupon takes its products with it.
#include <string>
#include <string_view>

#include "model/loyalty/cupom_desconto.hpp"
#include "model/loyalty/cupom_desconto_produto_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/pedido_registro.hpp"

namespace talvery::sync {

namespace {

using model::TCupomDesconto;
using model::TCupomDescontoDao;
using model::TCupomDescontoProduto;
using model::TCupomDescontoProdutoDao;

// The trailing true is PedidoPacote's `log`, which baixaPorPacote hands on with each request.
constexpr loyalty::PedidoPacote kPedido{"CUPOM_DESCONTO", "CONSULTAR_ITEM_CODIGO",
                                        "CUD_CD_CUPOM_DESCONTO", true};
constexpr std::string_view kTabela = "cupom_desconto";
constexpr std::string_view kMembroProdutos = "PRODUTO_PERMITIDO";

}  // namespace

DownloadStep consultar_cupom_desconto(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        // Built anew for each record, so nothing carries over between calls. The table, key and
        // request come from baixaPorPacote; the two callbacks below add the handling of the
        // products.
        auto baixa = loyalty::baixaPorPacote<TCupomDesconto>(
            dmp, kTabela, &TCupomDesconto::cud_cd_cupom_desconto, kPedido);
        // excluiComFilhos calls the inner function only when the stored coupon has a positive key,
        // and before the coupon itself goes.
        baixa.excluir = [](int cupom) {
            loyalty::excluiComFilhos<TCupomDesconto, TCupomDescontoDao>(
                cupom, &TCupomDesconto::cud_cd_cupom_desconto,
                [](int chave) { TCupomDescontoProdutoDao::excluirListaPorTabelaRef(chave); });
        };
        // The stored list is deleted before the reply's is inserted, so a product the cloud
        // dropped does not linger: with 1, 2 and 3 stored and 2 and 4 in the reply, 2 and 4
        // remain.
        baixa.filhos = [](const TCupomDesconto& cupom, const RetornoNuvem& retorno) {
            TCupomDescontoProdutoDao::excluirListaPorTabelaRef(cupom.cud_cd_cupom_desconto);
            TCupomDescontoProdutoDao::inclurListaEmTabelaRef(
                cupom.cud_cd_cupom_desconto,
                ListaPorId<TCupomDescontoProduto, TCupomDescontoProdutoDao>(retorno.objeto(),
                                                                            kMembroProdutos));
        };
        return BaixaRegistro<TCupomDesconto, TCupomDescontoDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
