// The price-table download: the table and its three child lists from the same reply.
#include "sync/prices/tabela_preco_consultar_item.hpp"

#include <string>
#include <string_view>

#include "model/prices/produto_tabela_dao.hpp"
#include "model/prices/tabela_preco_cliente_dao.hpp"
#include "model/prices/tabela_preco_prazo_dao.hpp"
#include "model/prices/tabela_preco_produto_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"

namespace talvery::sync {

namespace {

using model::TProdutoTabela;
using model::TProdutoTabelaDao;
using model::TTabelaPrecoClienteDao;
using model::TTabelaPrecoPrazoDao;
using model::TTabelaPrecoProdutoDao;

constexpr std::string_view kRotina = "PRODUTO_TABELA";
constexpr std::string_view kFuncao = "CONSULTAR_VINTORA_V2";
constexpr std::string_view kMembroId = "PRT_CD_PRODUTO_TABELA";
constexpr std::string_view kTabela = "TABELA_PRECO";
constexpr std::string_view kMembroProdutos = "PRODUTOS";
constexpr std::string_view kMembroClientes = "CLIENTES";
constexpr std::string_view kMembroPrazos = "PRAZOS";
constexpr std::string_view kSqlExcluiTabela =
    "delete from TProdutoTabela where TProdutoTabela.prt_cd_produto_tabela = $1";

void excluiFilhos(persistence::TGenericEntity::Integer id) {
    TTabelaPrecoClienteDao::excluirListaPorTabelaPreco(id);
    TTabelaPrecoPrazoDao::excluirListaPorTabelaPreco(id);
    TTabelaPrecoProdutoDao::excluirListaPorTabelaPreco(id);
}

// Every list is rewritten, whatever changed in the table: the cloud's digest covers them all.
void gravaFilhos(const TProdutoTabela& tabela, const RetornoNuvem& lido) {
    const json::Value& retorno = lido.objeto();
    excluiFilhos(tabela.prt_cd_produto_tabela);
    TTabelaPrecoProdutoDao::incluirListaEmTabelaPreco(
        ListaDoMembro<model::TTabelaPrecoProduto>(retorno, kMembroProdutos));
    TTabelaPrecoClienteDao::incluirListaEmTabelaPreco(
        ListaDoMembro<model::TTabelaPrecoCliente>(retorno, kMembroClientes));
    TTabelaPrecoPrazoDao::incluirListaEmTabelaPreco(
        ListaDoMembro<model::TTabelaPrecoPrazo>(retorno, kMembroPrazos));
}

}  // namespace

void ExcluiTabelaPreco(persistence::TGenericEntity::Integer prt_cd_produto_tabela) {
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
        baixa.filhos = gravaFilhos;
        return BaixaRegistro<TProdutoTabela, TProdutoTabelaDao>(dmp, pprt_cd_produto_tabela, Tipo,
                                                                baixa);
    };
}

}  // namespace talvery::sync
