// The step interface: every entry present, missing steps log and do nothing, the cycle's order.
#include "service/steps/steps.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "service/steps/recording_steps.hpp"

namespace talvery::sync {
namespace {

TEST(StepsTest, EveryUnavailableEntryLogsItsNameAndDoesNothing) {
    std::vector<std::string> linhas;
    Steps s = unavailableSteps([&linhas](const std::string& l) { linhas.push_back(l); });
    std::vector<std::string> nomes;
    forEachStep(s, [&nomes](std::string_view name, auto& entry) {
        ASSERT_TRUE(static_cast<bool>(entry)) << name;
        nomes.emplace_back(name);
    });
    s.AtualizaVersoesSistemas();
    s.IncluiVenda(10);
    s.EnviarSat(true);
    s.AtualizaDadosScanntech("{}");
    EXPECT_FALSE(s.produto_consultar_item(7, Tmd5::_INSERT));
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "AtualizaVersoesSistemas não disponível", "IncluiVenda não disponível",
                          "EnviarSat não disponível", "AtualizaDadosScanntech não disponível",
                          "produto_consultar_item não disponível"}));
    EXPECT_EQ(std::set<std::string>(nomes.begin(), nomes.end()).size(), nomes.size());
}

TEST(StepsTest, CycleRunsItsFortyThreeStepsInOrderWithTheCycleArguments) {
    testing::RecordingSteps fake;
    auto ciclo = cycleSteps(fake.steps);
    ASSERT_EQ(ciclo.size(), kCycleStepCount);
    for (auto& passo : ciclo) passo.call();
    const std::vector<std::string> esperado{"AtualizaVersoesSistemas",
                                            "ConfiguracoesIniciais",
                                            "EnviarPdvCodigoSatEquipamento",
                                            "EnviarConfigPista",
                                            "BuscaDeParaTabelas",
                                            "IncluirNotaEmpenho",
                                            "IncluirRegistrosWeb",
                                            "GetTurno",
                                            "IncluirEmprestimo",
                                            "IncluirValeFuncionario",
                                            "IncluirVale",
                                            "EnviarPrePago",
                                            "AtualizaListaNegra",
                                            "AtualizaBandeiraTef",
                                            "AtualizaMultiplicadorBico",
                                            "AtualizaSenhaFuncionario",
                                            "SincronizaAbastecimento",
                                            "ConfirmarNotaSaidaEnviada",
                                            "IncluiVenda(10)",
                                            "EnviarNfce",
                                            "EnviarSat(false)",
                                            "SincronizarChequeTroco",
                                            "EnviarTrocaValores",
                                            "SincronizaDescontinuidade",
                                            "SincronizaSubstituicoes",
                                            "SincronizaCaixaTanqueMedida",
                                            "AtualizaCartoes",
                                            "IncluirCartoes",
                                            "EnviarAssinaturaFinanceiro",
                                            "CaixaAtualizaNotasPendentes",
                                            "EnviarAvaliacao",
                                            "AtualizaSaldoDescontoIntegracao",
                                            "EnviaAfericao",
                                            "EnviarOperacaoesPdv",
                                            "EnviaDocumentosPista",
                                            "EnviaSaqueCofre",
                                            "EnviaFechamentoCaixa",
                                            "EnviarEquipamentoSat",
                                            "EnviarTrevonWeb",
                                            "EnviarConcentrador",
                                            "EnviarBicoAlteracao",
                                            "EnviarSistemaDispositivo",
                                            "PrazoFidelidade"};
    EXPECT_EQ(fake.calls, esperado);
    for (std::size_t i = 0; i < ciclo.size(); ++i) {
        EXPECT_EQ(esperado[i].substr(0, esperado[i].find('(')), ciclo[i].name);
    }
}

TEST(StepsTest, RecordingFakeNamesDownloadArguments) {
    testing::RecordingSteps fake;
    fake.steps.cliente_consultar_item(42, Tmd5::_DELETE);
    fake.steps.AtualizarCodigoTickeLog("r");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"cliente_consultar_item(42,_DELETE)",
                                                    "AtualizarCodigoTickeLog(r)"}));
}

}  // namespace
}  // namespace talvery::sync
