// The rating statements name their tables and columns directly; values travel bound, and
// every statement is logged before it runs. A sale code without a rating changes nothing.
#include "model/sales/venda_avaliacao_dao.hpp"

#include <string>

namespace talvery::model {

TVendaAvaliacaoDao::List TVendaAvaliacaoDao::AvaliacoesPendentes() {
    // vda_bl_integrada is not selected: the listed ratings read it false. A sale holds null or
    // 0 until the cloud accepted it; a rating sent ahead of its sale would never go again.
    return readList(
        "select venda_avaliacao.vda_ds_pedido, venda_avaliacao.vda_cd_avaliacao,"
        " pedido.ven_cd_venda as vda_cd_venda"
        " from public.venda_avaliacao"
        " inner join public.pedido on pedido.codi = venda_avaliacao.vda_ds_pedido"
        " where venda_avaliacao.vda_bl_integrada = false and pedido.ven_cd_venda > 0");
}

void TVendaAvaliacaoDao::ConfirmaAvaliacao(const TVendaAvaliacao& pAvaliacao) {
    executaUpdateInsert(
        "update public.venda_avaliacao set vda_bl_integrada = $1, vda_cd_venda = $2"
        " where vda_ds_pedido = $3",
        {true, pAvaliacao.vda_cd_venda, pAvaliacao.vda_ds_pedido});
}

void TVendaAvaliacaoDao::RemoveAvaliacaoPedido(std::string_view psPedido) {
    executaUpdateInsert("delete from public.venda_avaliacao where vda_ds_pedido = $1",
                        {std::string(psPedido)});
}

}  // namespace talvery::model
