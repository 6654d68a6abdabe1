// The payment-term download: the term, its child lists from the members of the same reply, and
// the price table it refers to.
#include "sync/prices/prazo_consultar_item.hpp"

#include <string>
#include <string_view>

#include "model/customers/cliente_prazo_dao.hpp"
#include "model/prices/prazo_administradora_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/prices/prazo_parcelamento_dao.hpp"
#include "model/prices/prazo_preco_especial_dao.hpp"
#include "model/prices/prazo_programado_dao.hpp"
#include "model/prices/prazo_tabela_preco.hpp"
#include "model/prices/prazo_tabela_preco_item_dao.hpp"
#include "model/prices/vinculo_prazo_produto_grupo_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

namespace {

using model::TPrazo;
using model::TPrazoDao;

constexpr std::string_view kRotinaPrazo = "PRAZO";
constexpr std::string_view kRotinaTabela = "PRAZO_TABELA_PRECO";
constexpr std::string_view kFuncaoConsultarItem = "CONSULTAR_ITEM";
constexpr std::string_view kMembroId = "PRA_CD_PRAZO";
constexpr std::string_view kMembroTabelaId = "PTB_CD_PRAZO_TABELA_PRECO";
constexpr std::string_view kTabelaPrazos = "PRAZOS";
constexpr std::string_view kLogConsulta = "PRAZO-CONSULTAR_ITEM - ";
constexpr std::string_view kMembroProgramado = "PROGRAMADO";
constexpr std::string_view kMembroPrecoEspecial = "PRECO_ESPECIAL";
constexpr std::string_view kMembroItensTabela = "PRECO_ESPECIAL_TABELA_PRECO";
constexpr std::string_view kMembroVinculo = "VINCULO_PRAZO_PRODUTO_GRUPO";
constexpr std::string_view kMembroParcelamento = "PARCELAMENTO";
constexpr std::string_view kMembroAdministradora = "PDV_PRAZO_ADM";

// The award-term links come again with the award's download.
constexpr Referencia kLigacoesPremiacao[] = {{"premiacao_prazo", "prp_cd_prazo"}};
constexpr Referencias kReferencias{
    .tabela = "prazos", .coluna = "idt", .dependentes = kLigacoesPremiacao};

// By the term's code: its instalments, discounts and card administrators come again with its
// download and go under the old code; the customers' terms, the customers' default term and
// the special prices move to the new one, and so do the card prices, which the card-price
// download writes again only when the cloud sends the whole list. Sales keep the code they
// were recorded with.
constexpr Referencia kListasDoPrazo[] = {
    {"subprazo", "codpra"}, {"descontos", "codpra"}, {"prazo_administradora", "pad_cd_prazo"}};
constexpr Referencia kPeloCodigo[] = {{"clientes_prazo", "codpra"},
                                      {"clientes", "codpra"},
                                      {"preco_especial_individual", "prazo"},
                                      {"cartao_preco", "crp_ds_prazo_referencia"}};
constexpr Referencias kCodigo{.tabela = "prazos",
                              .coluna = "codpra",
                              .dependentes = kListasDoPrazo,
                              .proprias = kPeloCodigo,
                              .chave = "idt",
                              .md5 = "pra_ds_md5"};

bool temTabelaPreco(const TPrazo& prazo) { return prazo.pra_cd_prazo_tabela_preco > 0; }

// The special prices come from the term's price table when it has one, else from the term.
void incluiPrecosEspeciais(const TPrazo& prazo, const json::Value& retorno) {
    const std::string& codigo = prazo.pra_ds_referencia;
    if (temTabelaPreco(prazo)) {
        model::TPrazoTabelaPrecoItemDao::inclurListaEmPrazo(
            codigo, ListaDoMembro<model::TPrazoTabelaPrecoItem>(retorno, kMembroItensTabela));
    } else {
        model::TPrazoPrecoEspecialDao::inclurListaEmPrazo(
            codigo, ListaDoMembro<model::TPrazoPrecoEspecial>(retorno, kMembroPrecoEspecial));
    }
}

// The children in their fixed order; an update first deletes what each list replaces. The
// customer links belong to the customer download and are left alone.
void gravaFilhos(const TPrazo& prazo, const json::Value& retorno, Tmd5 Tipo) {
    const bool substitui = Tipo == Tmd5::_UPDATE;
    const std::string& codigo = prazo.pra_ds_referencia;
    if (substitui) {
        model::TVinculoPrazoProdutoGrupoDao::excluirListaPorPrazo(prazo.pra_cd_prazo);
        model::TPrazoParcelamentoDao::excluirListaPorPrazo(prazo.pra_cd_prazo);
        model::TPrazoProgramadoDao::excluirListaPorPrazo(codigo);
    }
    model::TPrazoProgramadoDao::inclurListaEmPrazo(
        codigo, ListaDoMembro<model::TPrazoProgramado>(retorno, kMembroProgramado));
    if (substitui) model::TPrazoPrecoEspecialDao::excluirListaPorPrazo(codigo);
    incluiPrecosEspeciais(prazo, retorno);
    model::TVinculoPrazoProdutoGrupoDao::inclurLista(
        ListaPorId<model::TVinculoPrazoProdutoGrupo, model::TVinculoPrazoProdutoGrupoDao>(
            retorno, kMembroVinculo));
    model::TPrazoParcelamentoDao::inclurLista(
        ListaDoMembro<model::TPrazoParcelamento>(retorno, kMembroParcelamento));
    if (substitui) model::TPrazoAdministradoraDao::excluirListaPorPrazo(codigo);
    model::TPrazoAdministradoraDao::inclurListaEmPrazo(
        codigo, ListaDoMembro<model::TPrazoAdministradora>(retorno, kMembroAdministradora));
}

// The term's price table, inserted or updated by whether the site holds it; a reply without
// one writes nothing.
void prazo_tabela_preco_consultar_item(service::Tdmp& dmp, std::int32_t id) {
    using model::TPrazoTabelaPreco;
    using model::TPrazoTabelaPrecoDao;
    const auto local = TPrazoTabelaPrecoDao::Read(id);
    const std::string retorno =
        BuscaPorId(dmp, kRotinaTabela, kFuncaoConsultarItem, kMembroTabelaId, id);
    const TPrazoTabelaPreco tabela{std::string_view(retorno)};
    if (tabela.ptb_cd_prazo_tabela_preco <= 0) return;
    if (local->ptb_cd_prazo_tabela_preco <= 0) {
        TPrazoTabelaPrecoDao::incluir(tabela, false);
    } else {
        TPrazoTabelaPrecoDao::alterar(tabela, false);
    }
}

void excluiPrazo(service::Tdmp& dmp, int id) {
    const auto prazo = TPrazoDao::Read(id);
    if (prazo->pra_cd_prazo <= 0) return;
    LiberaExclusao(dmp, kReferencias, prazo->pra_cd_prazo);
    const std::string& codigo = prazo->pra_ds_referencia;
    model::TPrazoProgramadoDao::excluirListaPorPrazo(codigo);
    // Every DESCONTOS row of the term, whichever of the two kinds wrote it.
    model::TPrazoPrecoEspecialDao::excluirListaPorPrazo(codigo);
    model::TClientePrazoDao::excluirListaPorPrazo(codigo);
    model::TVinculoPrazoProdutoGrupoDao::excluirListaPorPrazo(prazo->pra_cd_prazo);
    model::TPrazoParcelamentoDao::excluirListaPorPrazo(prazo->pra_cd_prazo);
    model::TPrazoAdministradoraDao::excluirListaPorPrazo(codigo);
    TPrazoDao::excluir(*prazo);
}

}  // namespace

const Referencias& ReferenciasDoCodigoDoPrazo() { return kCodigo; }

DownloadStep prazo_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int ppra_cd_prazo, Tmd5 Tipo) {
        Baixa<TPrazo> baixa;
        baixa.tabela = kTabelaPrazos;
        baixa.chave = &TPrazo::pra_cd_prazo;
        baixa.buscar = [&dmp](int id) {
            std::string retorno =
                BuscaPorId(dmp, kRotinaPrazo, kFuncaoConsultarItem, kMembroId, id);
            dmp.logRetorno(std::string(kLogConsulta) + retorno);
            return retorno;
        };
        baixa.excluir = [&dmp](int id) { excluiPrazo(dmp, id); };
        baixa.preparar = [&dmp](TPrazo& prazo, const RetornoNuvem&, Tmd5 operacao) {
            // A new term finds no stored code. Another term may hold its code: one the walk will
            // still move leaves it, one it lists unchanged keeps it and this record waits.
            const std::string armazenado =
                operacao == Tmd5::_UPDATE ? TPrazoDao::Read(prazo.pra_cd_prazo)->pra_ds_referencia
                                          : std::string();
            TrocaCodigo(dmp, kCodigo, prazo.pra_cd_prazo, armazenado, prazo.pra_ds_referencia);
        };
        baixa.filhos = [&dmp, Tipo](const TPrazo& prazo, const RetornoNuvem& retorno) {
            gravaFilhos(prazo, retorno.objeto(), Tipo);
            if (temTabelaPreco(prazo)) {
                prazo_tabela_preco_consultar_item(dmp, prazo.pra_cd_prazo_tabela_preco);
            }
        };
        return BaixaRegistro<TPrazo, TPrazoDao>(dmp, ppra_cd_prazo, Tipo, baixa);
    };
}

}  // namespace talvery::sync
