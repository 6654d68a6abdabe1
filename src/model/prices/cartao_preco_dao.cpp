// Card prices: count, whole-table delete and the history purge.
#include "model/prices/cartao_preco_dao.hpp"

#include <algorithm>
#include <string>

#include "platform/database/connection.hpp"

namespace talvery::model {

namespace {

// The age test stands on its own beside the price test: a row stamped before today goes
// whether or not it still matches a nozzle, a product and a card price (the inner joins below
// leave out a card whose prices are all gone).
constexpr const char* kLimpaHistorico =
    " delete from alteracao_preco_cartao app "
    " where app.apc_ts_evento < current_date "
    "    or app.apc_cd_alteracao_preco_cartao in ( "
    " select "
    "     apc.apc_cd_alteracao_preco_cartao "
    " from "
    "     alteracao_preco_cartao apc "
    "     inner join bombas bic on bic.codcb = apc.apc_ds_cod_concentrador and "
    "bic.bic_cd_concentrador = apc.apc_cd_concentrador "
    "     inner join produtos pro on pro.codpro = bic.codpro "
    "     inner join cartao_preco crp on crp.crp_ds_cartao = apc.apc_ds_cartao and "
    "pro.codpro = crp.crp_ds_produto_referencia "
    " where apc.apc_vl_preco_alterado <> trunc(case "
    "   when crp.crp_fl_tipo_preco = 'P' then case "
    "     when apc.apc_fl_nivel_preco = 'A' then pro.valvenda +(pro.valvenda *(crp.crp_vl_preco / 100)) "
    "     when apc.apc_fl_nivel_preco = 'B' then pro.pun_vl_tabela_preco +(pro.pun_vl_tabela_preco *(crp.crp_vl_preco / 100)) "
    "     when apc.apc_fl_nivel_preco = 'C' then pro.pun_vl_preco_venda_c +(pro.pun_vl_preco_venda_c *(crp.crp_vl_preco / 100)) end "
    "   when crp.crp_fl_tipo_preco = 'V' then crp.crp_vl_preco "
    "   when crp.crp_fl_tipo_preco = 'R' then case "
    "     when apc.apc_fl_nivel_preco = 'A' then pro.valvenda + crp.crp_vl_preco "
    "     when apc.apc_fl_nivel_preco = 'B' then pro.pun_vl_tabela_preco + crp.crp_vl_preco "
    "     when apc.apc_fl_nivel_preco = 'C' then pro.pun_vl_preco_venda_c + crp.crp_vl_preco end "
    "   when crp.crp_fl_tipo_preco = 'C' then pro.custo "
    "   when crp.crp_fl_tipo_preco = 'T' then pro.custo + crp.crp_vl_preco "
    "   when crp.crp_fl_tipo_preco = 'D' then pro.custo +(pro.custo *(crp.crp_vl_preco / 100)) "
    " end, 3)) ";

}  // namespace

// Through the shared list insert, so that a flag the cloud sent empty takes its column's
// default like every other table's.
void TCartaoPrecoDao::incluirLista(const List& pList) {
    if (!pList.empty()) TGenericDAO<TCartaoPreco>::incluir(pList);
}

std::int32_t TCartaoPrecoDao::count() {
    const auto qry = executaSql(" SELECT count(*)  FROM TCartaoPreco ");
    return static_cast<std::int32_t>(std::stol(qry.result().getText(0, 0)));
}

void TCartaoPrecoDao::LimpaTabela() { executaUpdateInsert(" delete from TCartaoPreco "); }

void TCartaoPrecoDao::LimpaHistoricoInvalido() { executaUpdateInsert(kLimpaHistorico); }

}  // namespace talvery::model
