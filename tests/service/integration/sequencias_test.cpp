// The two sequences with a recording fake of the steps: the call order, the PostgreSQL-only
// initial configuration, and the walks of the master data against the stand-in.
#include "service/integration/sequencias.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk_fixture.hpp"

namespace talvery::service::TwsTalvery::test {
namespace {

using standin::Reply;
using Calls = std::vector<std::string>;

// Names as the recording steps write them, without arguments. The tests compare the whole list, so
// a step that is added, dropped or moved must be changed here as well.
const Calls kConfiguracoesIniciais{"DefineTamanhoCampoCliente",
                                   "AtualizarTabelaCaixa",
                                   "AtualizarTabelaFechaBomba",
                                   "AtualizaSequenciaVenda",
                                   "AtualizaSequenciaNfce",
                                   "AtualizaSequenciaAbastecimento",
                                   "AtualizarTabelaCidade",
                                   "AtualizaImpostoNcm",
                                   "AtualizaANP",
                                   "AtualizaBanco",
                                   "AtualizaSequenciaValeFuncionario",
                                   "AtualizaSequenciaValeCliente",
                                   "AtualizaSequenciaSangria",
                                   "AtualizaSatEquipamento",
                                   "AtualizaConta",
                                   "AtualizaCartaoAfericao",
                                   "AtualizaSequenciaCaixaTanqueMedida",
                                   "AtualizaMedidorTanque",
                                   "EnviarFalhaIntegracao",
                                   "AtualizaConcentrador",
                                   "AtualizaPlanoContaTransacao",
                                   "AtualizaTributIcmsInfComp",
                                   "AtualizaCbsIbsClasTribut",
                                   "VerificaTabelaPrecoUnidadeNegocio",
                                   "ParametrosSefaz",
                                   "TributoCfop"};

// The cloud requests of the master-data sequence, in order (routine/function or resource).
const std::vector<std::string> kPedidosDePara{
    "TALVERY_PDV/COMANDA_CONSULTAR",
    "TALVERY_PDV/COMPLEMENTOS_CONSULTAR",
    "TALVERY_PDV/OBSERVACOES_PREPARO_CONSULTAR",
    "TALVERY_PDV/CUPOM_DESCONTO_CONSULTAR",
    "TALVERY_PDV/ADMINISTRADORA_CONSULTAR",
    "TALVERY_PDV/PLANO_CONTA_GERENCIAL_CONSULTAR",
    "TALVERY_PDV/CENTRO_CUSTO_CONSULTAR",
    "TALVERY_PDV/ESTOQUE_CONSULTAR",
    "TALVERY_PDV/PRODUTO_GRUPO_CONSULTAR",
    "TALVERY_PDV/PRODUTO_CONSULTAR",
    "TALVERY_PDV/PDV_CONSULTAR",
    "TALVERY_PDV/FUNCIONARIO_CONSULTAR",
    "TALVERY_PDV/PRAZO_CONSULTAR",
    "TALVERY_PDV/TANQUE_CONSULTAR",
    "TALVERY_PDV/BICO_CONSULTAR",
    "TALVERY_PDV/ADMINISTRADORA_CONSULTAR",
    "CLIENTE/CONSULTAR/PDV",
    "PREMIACAO_ACUMULADA/CONSULTA_PREMIACAO_ITEM_UNIDADE_NEGOCIO",
    "CLIENTE_PREMIACAO_ACUMULADA/CONSULTA_CLIENTE_PREMIACAO_ACUMULADA_UNIDADE_NEGOCIO",
    "PREMIACAO_ACUMULADA/CONSULTA_PREMIACAO_UNIDADE_NEGOCIO",
    "TALVERY_PDV/TABELA_PRECO_CONSULTAR",
    "TALVERY_PDV/POS_CONSULTAR",
    "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO",
    "TALVERY_PDV/CONSULTAR_PRODUTO_LOCALIZACAO_ITEM",
    "TALVERY_PDV/CFOP_CONSULTAR",
    "TALVERY_PDV/IMPRESSORA_DISPARO_CONSULTAR",
    "TALVERY_PDV/CONSULTAR_PROMOCAO",
    "TALVERY_PDV/CONSULTAR_FIDELIDADE_UNIDADE",
    "TALVERY_PDV/FORNECEDOR_CONSULTAR",
    "TALVERY_PDV/CONTROLE_ESTACIONAMENTO_CONSULTAR",
};

// Runs the sequences with recording steps and a cloud that has nothing to offer, so that what
// remains visible is the order of the requests and of the steps. A test then changes one reply or
// seeds some rows to see a single effect.
class Sequencias : public WalkTest {
  protected:
    // Every de-para list empty, the customers' reply without changes.
    void nuvemVazia() {
        // The request list doubles as the route list, so a walk added there gets its empty reply
        // here. ADMINISTRADORA_CONSULTAR stands in it twice; the second pass just sets the same
        // reply again.
        for (const std::string& p : kPedidosDePara) {
            standin_.route(
                "POST", p,
                Reply::json(p == "CLIENTE/CONSULTAR/PDV" ? R"({"ITENS":[],"ITENS_EXCLUIDOS":[]})"
                                                         : R"({"RET":0,"OBJ":[]})"));
        }
    }

    // Keeps each request in order of arrival, with no filter, so a comparison with kPedidosDePara
    // fails on any additional call.
    std::vector<std::string> pedidos() {
        std::vector<std::string> v;
        for (const auto& r : standin_.received()) v.push_back(r.path);
        return v;
    }
};

TEST_F(Sequencias, InitialConfigurationCallsItsStepsInOrderOnPostgres) {
    ConfiguracoesIniciais(h_.dmp, fake_.steps);
    EXPECT_EQ(fake_.calls, kConfiguracoesIniciais);
}

TEST_F(Sequencias, InitialConfigurationCallsNothingOffPostgres) {
    // The flag alone decides: the connection is still PostgreSQL, yet no step is called.
    h_.dmp.isPostgresSql = false;
    ConfiguracoesIniciais(h_.dmp, fake_.steps);
    EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(Sequencias, MasterDataWalksEveryTableInOrderWithItsStepsInTheMiddle) {
    nuvemVazia();
    h_.dmp.isPostgresSql = false;  // the master data runs on any line
    BuscaDeParaTabelas(h_.dmp, fake_.steps, depara_);
    // Repeated requests count: ADMINISTRADORA_CONSULTAR must arrive in both of its places.
    EXPECT_EQ(pedidos(), kPedidosDePara);
    // With empty lists and empty tables the walks dispatch nothing, so just the sequence's own
    // three steps are recorded.
    EXPECT_EQ(fake_.calls,
              (Calls{"InlcuirAlteraPreco", "AtualizaCartoesPreco", "AtualizaMotorista"}));
    const auto linhas = log();
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.front(), "Atualiza Cadastros");
}

TEST_F(Sequencias, EmptyCloudListsRemoveOnlyAwardsAndProductLocations) {
    nuvemVazia();
    // One row in each of four tables, and all four are missing from the empty cloud lists. The ids
    // 3 to 6 differ, so a call in the result points to its table.
    conn_.exec("insert into administradora (idt, adm_ds_md5) values (3, 'a')");
    conn_.exec("insert into comanda (cmd_cd_comanda, cmd_cd_referencia, cmd_ds_md5) values (4, 4, 'a')");
    conn_.exec(
        "insert into premiacao_acumulada (pac_cd_premiacao_acumulada, pac_ds_premiacao_acumulada,"
        " pac_cd_rede, pac_ds_md5)"
        " values (5, 'Premio', 1, 'a')");
    conn_.exec("insert into produto_localizacao (plo_cd_localizacao, plo_cd_unidade_negocio, "
               "plo_ds_localizacao, plo_ds_md5) values (6, 1, 'Loja', 'a')");
    BuscaDeParaTabelas(h_.dmp, fake_.steps, depara_);
    // Ids 5 and 6 are deleted because the walks of awards and product locations force the removal;
    // 3 and 4 stay because theirs do not. The three steps stand ahead of both deletions, which
    // places them before the award walk.
    EXPECT_EQ(fake_.calls, (Calls{"InlcuirAlteraPreco", "AtualizaCartoesPreco", "AtualizaMotorista",
                                  "premiacao_acumulada_consultar_item(5,_DELETE)",
                                  "consultar_produto_localizacao(6,_DELETE)"}));
}

TEST_F(Sequencias, MasterDataPostsTheStoredStartOfIntegrationForCustomers) {
    nuvemVazia();
    // The sequence reads this column itself and hands it to the customers' walk; the test passes
    // no time.
    conn_.exec("update empresa set unn_ts_inicio_integracao = '2026-04-05 07:00:01'");
    BuscaDeParaTabelas(h_.dmp, fake_.steps, depara_);
    const auto got = standin_.received("POST", "CLIENTE/CONSULTAR/PDV");
    ASSERT_EQ(got.size(), 1u);
    // The stored seconds go out with .000 and a Z, unshifted. The list is empty because no
    // customer was inserted.
    EXPECT_EQ(got[0].body, R"({"ultimaIntegracao":"2026-04-05T07:00:01.000Z","listaExclusao":[]})");
}

TEST_F(Sequencias, AFailingWalkEndsTheSequence) {
    nuvemVazia();
    conn_.exec(
        "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta,"
        " plg_ds_nivel_hierarquia, plg_fl_natureza, plg_ds_md5)"
        " values (1, 'Caixa', '1', 'D', 'a')");
    // Id 2 comes twice in the same list and without a digest member, and the walk is expected to
    // throw on this reply.
    standin_.route("POST", "TALVERY_PDV/PLANO_CONTA_GERENCIAL_CONSULTAR",
                   Reply::json(R"({"RET":0,"OBJ":[{"plg_cd_plano_conta":2},)"
                               R"({"plg_cd_plano_conta":2}]})"));
    // The exception must leave BuscaDeParaTabelas; its type does not matter here.
    EXPECT_ANY_THROW(BuscaDeParaTabelas(h_.dmp, fake_.steps, depara_));
    const auto p = pedidos();
    ASSERT_FALSE(p.empty());
    // This is the sixth of the listed requests. As the last one received, it shows that the cost
    // centres and all the later tables were not asked for after the failure.
    EXPECT_EQ(p.back(), "TALVERY_PDV/PLANO_CONTA_GERENCIAL_CONSULTAR");
}

TEST_F(Sequencias, InstalledSequencesRunThroughTheStepInterface) {
    // Puts the sequences into the steps object, bound to this harness and these datasets. The call
    // below then goes through the steps and not through the free function, and it must record the
    // same list, in the same fake.
    instalarSequencias(fake_.steps, h_.dmp, depara_);
    fake_.steps.ConfiguracoesIniciais();
    EXPECT_EQ(fake_.calls, kConfiguracoesIniciais);
}

}  // namespace
}  // namespace talvery::service::TwsTalvery::test
