// Product lookups; the codes searched for travel as bound parameters.
#include "model/products/produto_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

constexpr std::string_view kQuantidadeNaoProcessada =
    " select sum(   case when coalesce( TVenda.ven_fl_cancelada, '') = 'X' then "
    "TVendaItem.vei_vl_quantidade        when coalesce( TVenda.ven_fl_cancelada, '') = ''  then "
    "TVendaItem.vei_vl_quantidade * -1   else 0   end) as Quantidade from TVendaItem inner join "
    "TVenda   on TVendaItem.ven_ds_referencia = pedido.codi inner join TProduto on "
    "TVendaItem.pro_ds_referencia = TProduto.pro_ds_referencia left outer join TNfce on "
    "TNfce.nfc_ds_pedido = TVenda.ven_ds_referencia  where TVendaItem.pro_ds_referencia = $1 "
    "and coalesce ( TVenda.ven_cd_venda , 0 ) = 0 and pedido.ven_fl_pedido_finalizado = 'S' "
    "and ( TNfce.nfc_fl_status <> 'I' or TNfce.nfc_fl_status is null ) and ven_ds_modelo <> "
    "'55' ";
constexpr std::string_view kPorEstoque = " and TVendaItem.vei_cd_estoque = $2";

}  // namespace

std::unique_ptr<TProduto> TProdutoDao::ReadReferencia(std::string_view pProDsReferencia) {
    return ReadObject(" SELECT *  FROM TProduto  WHERE TProduto.pro_ds_referencia =  $1",
                      {std::string(pProDsReferencia)});
}

double TProdutoDao::QuantidadeNaoProcessada(std::string_view pProDsReferencia,
                                            TProduto::Integer piCodigoEstoque) {
    persistence::SqlParams params{std::string(pProDsReferencia)};
    std::string sql(kQuantidadeNaoProcessada);
    if (piCodigoEstoque > 0) {
        sql += kPorEstoque;
        params.emplace_back(piCodigoEstoque);
    }
    const persistence::Query q = executaSql(sql, params);
    if (q.eof() || q.result().isNull(q.row(), 0)) return 0;
    return q.result().getDouble(q.row(), 0);
}

}  // namespace talvery::model
