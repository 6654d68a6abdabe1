// The price-table download: the table and its three child lists from the same reply.
#include "sync/prices/tabela_preco_consultar_item.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "model/prices/produto_tabela_dao.hpp"
#include "model/prices/tabela_preco_cliente_dao.hpp"
#include "model/prices/tabela_preco_prazo_dao.hpp"
#include "model/prices/tabela_preco_produto_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

namespace {

using model::TProdutoTabela;
using model::TProdutoTabelaDao;
using model::TTabelaPrecoClienteDao;
using model::TTabelaPrecoPrazoDao;
using model::TTabelaPrecoProdutoDao;

// Brings one price table down with its products, customers and terms, or removes it with them. The
// step hands BaixaRegistro a fetch, a removal and a child writer; the parsed reply of the one
// fetch also feeds the three lists, so they match the table they came with. Rewriting and removal
// share excluiFilhos, which clears the lists by the table's identifier.
constexpr std::string_view kRotina = "PRODUTO_TABELA";
constexpr std::string_view kFuncao = "CONSULTAR_VINTORA_V2";
constexpr std::string_view kMembroId = "PRT_CD_PRODUTO_TABELA";
constexpr std::string_view kTabela = "TABELA_PRECO";
constexpr std::string_view kMembroProdutos = "PRODUTOS";
constexpr std::string_view kMembroClientes = "CLIENTES";
constexpr std::string_view kMembroPrazos = "PRAZOS";
// Child table and column first, then the table and key they point to: a product row with
// ptp_cd_produto_tabela 7 needs a tabela_preco row whose prt_cd_produto_tabela is 7.
constexpr Aponta kTabelaDoProduto{"tabela_preco_produto", "ptp_cd_produto_tabela", "tabela_preco",
                                  "prt_cd_produto_tabela"};
constexpr Aponta kTabelaDoPrazo{"tabela_preco_prazo", "tpp_cd_produto_tabela", "tabela_preco",
                                "prt_cd_produto_tabela"};
// Names the entity class, not the table tabela_preco that the Aponta constants use.
constexpr std::string_view kSqlExcluiTabela =
    "delete from TProdutoTabela where TProdutoTabela.prt_cd_produto_tabela = $1";

void excluiFilhos(persistence::TGenericEntity::Integer id) {
    TTabelaPrecoClienteDao::excluirListaPorTabelaPreco(id);
    TTabelaPrecoPrazoDao::excluirListaPorTabelaPreco(id);
    TTabelaPrecoProdutoDao::excluirListaPorTabelaPreco(id);
}

// Every list is rewritten, whatever changed in the table: the cloud's digest covers them all.
// A product or term row that names a price table the site lacks is left out; the rest go in.
void gravaFilhos(service::Tdmp& dmp, const TProdutoTabela& tabela, const RetornoNuvem& lido) {
    const json::Value& retorno = lido.objeto();
    // One collector serves both filters below, so registra runs once, after the product and term
    // lists have both been checked.
    Ausentes ausentes(dmp, "tabela_preco", std::to_string(tabela.prt_cd_produto_tabela));
    excluiFilhos(tabela.prt_cd_produto_tabela);
    auto produtos = ListaDoMembro<model::TTabelaPrecoProduto>(retorno, kMembroProdutos);
    // The predicate answers true for a row that stays. The filter has to run before the list is
    // moved into the insert.
    DeixaDeFora<model::TTabelaPrecoProduto>(produtos, [&](const model::TTabelaPrecoProduto& p) {
        return ausentes.presente(kTabelaDoProduto, p.ptp_cd_produto_tabela);
    });
    TTabelaPrecoProdutoDao::incluirListaEmTabelaPreco(std::move(produtos));
    // Customer rows go in as the reply lists them, without the check made on products and terms.
    TTabelaPrecoClienteDao::incluirListaEmTabelaPreco(
        ListaDoMembro<model::TTabelaPrecoCliente>(retorno, kMembroClientes));
    auto prazos = ListaDoMembro<model::TTabelaPrecoPrazo>(retorno, kMembroPrazos);
    DeixaDeFora<model::TTabelaPrecoPrazo>(prazos, [&](const model::TTabelaPrecoPrazo& p) {
        return ausentes.presente(kTabelaDoPrazo, p.tpp_cd_produto_tabela);
    });
    TTabelaPrecoPrazoDao::incluirListaEmTabelaPreco(std::move(prazos));
    ausentes.registra();
}

}  // namespace

void ExcluiTabelaPreco(persistence::TGenericEntity::Integer prt_cd_produto_tabela) {
    // The lists go before the table's own row. No transaction is opened here, so the caller's must
    // cover all four deletes.
    excluiFilhos(prt_cd_produto_tabela);
    TProdutoTabelaDao::executaUpdateInsert(kSqlExcluiTabela, {prt_cd_produto_tabela});
}

DownloadStep tabelaPreco_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int pprt_cd_produto_tabela, Tmd5 Tipo) {
        Baixa<TProdutoTabela> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TProdutoTabela::prt_cd_produto_tabela;
        baixa.buscar = [&dmp](int id) {
            return BuscaPorIdLido(dmp, kRotina, kFuncao, kMembroId, id);
        };
        // A table the site does not hold reads as identifier 0, whose statements match nothing.
        baixa.excluir = [](int id) {
            ExcluiTabelaPreco(TProdutoTabelaDao::Read(id)->prt_cd_produto_tabela);
        };
        // Tipo is not passed on: an _INSERT runs the same deletes as an _UPDATE, which clears rows
        // already stored under that identifier.
        baixa.filhos = [&dmp](const TProdutoTabela& tabela, const RetornoNuvem& lido) {
            gravaFilhos(dmp, tabela, lido);
        };
        return BaixaRegistro<TProdutoTabela, TProdutoTabelaDao>(dmp, pprt_cd_produto_tabela, Tipo,
                                                                baixa);
    };
}

}  // namespace talvery::sync
