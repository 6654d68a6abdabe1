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

constexpr std::string_view kInsereCabeca =
    "insert into TCartaoPreco (crp_ds_produto_referencia, crp_vl_preco, crp_ds_cartao, "
    "crp_fl_tipo_preco, crp_fl_tipo_transacao, crp_ds_prazo_referencia, cpp_fl_bc_preco_venda) "
    "values ";
constexpr std::size_t kColunas = 7;
constexpr std::size_t kLinhasPorComando = db::kMaxParameters / kColunas;

void valoresDe(const TCartaoPreco& c, persistence::SqlParams& params) {
    params.emplace_back(c.crp_ds_produto_referencia);
    params.emplace_back(c.crp_vl_preco);
    params.emplace_back(c.crp_ds_cartao);
    params.emplace_back(c.crp_fl_tipo_preco);
    params.emplace_back(c.crp_fl_tipo_transacao);
    params.emplace_back(c.crp_ds_prazo_referencia);
    params.emplace_back(c.cpp_fl_bc_preco_venda);
}

}  // namespace

void TCartaoPrecoDao::incluirLista(const List& pList) {
    for (std::size_t inicio = 0; inicio < pList.size(); inicio += kLinhasPorComando) {
        const std::size_t fim = std::min(pList.size(), inicio + kLinhasPorComando);
        std::string sql(kInsereCabeca);
        persistence::SqlParams params;
        params.reserve((fim - inicio) * kColunas);
        for (std::size_t i = inicio; i < fim; ++i) {
            sql += i == inicio ? "(" : ",(";
            for (std::size_t c = 0; c < kColunas; ++c) {
                sql += (c == 0 ? "$" : ",$") + std::to_string(params.size() + c + 1);
            }
            sql += ")";
            valoresDe(*pList[i], params);
        }
        executaUpdateInsert(sql, params);
    }
}

std::int32_t TCartaoPrecoDao::count() {
    const auto qry = executaSql(" SELECT count(*)  FROM TCartaoPreco ");
    return static_cast<std::int32_t>(std::stol(qry.result().getText(0, 0)));
}

void TCartaoPrecoDao::LimpaTabela() { executaUpdateInsert(" delete from TCartaoPreco "); }

void TCartaoPrecoDao::LimpaHistoricoInvalido() { executaUpdateInsert(kLimpaHistorico); }

}  // namespace talvery::model
