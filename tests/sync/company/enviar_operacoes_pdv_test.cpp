// The operation-log upload against PostgreSQL and the stand-in: the legacy names, which rows
// wait, the packet's columns with the description rules, and that a row is marked sent only
// once the cloud accepted it.
#include "sync/company/enviar_operacoes_pdv.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kRota = "TALVERY_PDV/INCLUIR_OPERACOES";

// Till 70 of 15/03/2024, shift 1, terminal 001; the tills of the 16th and 17th have no cloud
// identifier (null, 0). Employee 5 is matr 0005. Sale 100 is unknown to the cloud and was
// cancelled, 101 has a cloud id but is not sent yet (it goes up again with till 70), 102 is sent.
// Fueling 321 was a calibration.
constexpr const char* kDados =
    "insert into fechacaixa (dtmov, turno, codpdv, idt) values ('2024-03-15', '1', '001', 70), "
    "('2024-03-16', '1', '001', null), ('2024-03-17', '1', '001', 0);"
    "insert into funcionarios (idt, matr, nome) values (5, '0005', 'Ana');"
    "insert into pedido (codi, pdv, cupom, ven_cd_venda, integracaoweb, "
    "ven_tx_motivo_cancelamento, dtem, turno) values "
    "('100', '001', '555', null, 'N', 'cliente desistiu', null, null), "
    "('101', '001', '556', 900, 'N', null, '2024-03-15', '1'), "
    "('102', '001', '557', 901, 'S', null, null, null);"
    "insert into afericao (afe_cd_abastecimento, afe_ds_motivo) values (321, 'teste de bomba')";

constexpr const char* kInsereOperacao =
    "insert into operacoes (controle, operacao, funcionario, data_hora, valor, qtde, documento, "
    "informacoes, movimento, turno, usuario, opr_cd_usuario_autorizador, integracaoweb) values "
    "($1, $2, $3, $4, $5, $6, $7, $8, $9, '1', '001', $10, $11)";

// 20/05/2024 10:11:12, the clock the step is given.
const double kAgora = encodeDateTime({2024, 5, 20, 10, 11, 12, 0});

// A member's text; "<ausente>" when the packet left it out (an empty value travels so).
std::string membro(const json::Value& pacote, std::string_view nome) {
    const json::Value* v = pacote.find(nome);
    return v ? v->text() : std::string("<ausente>");
}

class OperacoesPdv : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kDados);
    }
    void operacao(int controle, const char* nome, db::Param funcionario, db::Param dataHora,
                  db::Param valor = {}, db::Param qtde = {}, db::Param documento = {},
                  db::Param informacoes = {}, const char* movimento = "2024-03-15",
                  db::Param autorizador = {}, const char* enviada = "N") {
        conn_.exec(kInsereOperacao,
                   {std::to_string(controle), nome, std::move(funcionario), std::move(dataHora),
                    std::move(valor), std::move(qtde), std::move(documento), std::move(informacoes),
                    movimento, std::move(autorizador), enviada});
    }
    // The step run to its end; false when it (or the end of the process) stopped it.
    bool executou() {
        try {
            EnviarOperacaoesPdv(h_.dmp, [] { return kAgora; })();
        } catch (...) {
            return false;
        }
        return true;
    }
    // The packets received, by their CONTROLE.
    std::map<std::int64_t, json::Value> pacotes() const {
        std::map<std::int64_t, json::Value> out;
        for (const auto& r : standin_.received("POST", kRota)) {
            json::Value p = json::parse(r.body);
            const auto controle = *p.find("CONTROLE")->asInt64();
            out.emplace(controle, std::move(p));
        }
        return out;
    }
    std::string enviadas() {
        return valor(
            "select string_agg(controle || integracaoweb, ',' order by controle) from operacoes");
    }
};

TEST_F(OperacoesPdv, SendsThePendingOperationsOfRegisteredTillsAndMarksTheAcceptedOnes) {
    operacao(1, "FECHA TURNO ", "0005", "2024-03-15 00:00:00", "0", {}, {}, {}, "2024-03-15", "8");
    operacao(2, "FECHA TURNO ", "0005", "2024-03-15 08:00:00", {}, {}, {}, {}, "2024-03-15", {},
             "S");
    operacao(3, "CANCELA_TEF", "0005", "2024-03-15 00:00:01", "12.5", {}, "100");
    operacao(4, "SANGRIA", "0005", "2024-03-15 09:00:00", "10", {}, "101");
    operacao(5, "SANGRIA", "0005", "2024-03-15 09:30:00", "10", {}, "102");
    operacao(6, "SANGRIA", "0005", "2024-03-16 09:00:00", "10", {}, {}, {}, "2024-03-16");
    operacao(7, "SANGRIA", "0005", "2024-03-17 09:00:00", "10", {}, {}, {}, "2024-03-17");
    operacao(8, "SANGRIA", "0005", {}, "10");

    EXPECT_TRUE(executou());

    const auto recebidos = pacotes();
    ASSERT_EQ(recebidos.size(), 4u) << enviadas();
    EXPECT_EQ(json::write(recebidos.at(1)),
              R"({"OPR_FL_TIPO":"FECHA_TURNO","OPR_CD_FUNCIONARIO":5,)"
              R"("OPR_TS_EXECUCAO":"15\/03\/2024 00:01:01","OPR_TX_OBS":"N\u00E3o Informado",)"
              R"("OPR_CD_CAIXA":70,"CONTROLE":1,"OPR_CD_USUARIO_AUTORIZADOR":8})");
    EXPECT_EQ(membro(recebidos.at(3), "OPR_FL_TIPO"), "CANC");
    EXPECT_EQ(membro(recebidos.at(3), "OPR_TS_EXECUCAO"), "15/03/2024 00:00:01");
    EXPECT_EQ(membro(recebidos.at(3), "OPR_TX_OBS"),
              "Valor: R$ 12.50 Cupom Fiscal:555 Motivo: cliente desistiu");
    EXPECT_EQ(membro(recebidos.at(5), "OPR_CD_VENDA"), "901");
    EXPECT_EQ(membro(recebidos.at(8), "OPR_TS_EXECUCAO"), "20/05/2024 10:11:12");
    // The sale known to the cloud but still to go up again holds 4 back; 6 and 7 wait for their
    // till.
    EXPECT_EQ(enviadas(), "1S,2S,3S,4N,5S,6N,7N,8S");
    EXPECT_EQ(valor("select string_agg(operacao, ',' order by controle) from operacoes where "
                    "controle in (1, 2)"),
              "FECHA_TURNO,FECHA TURNO ");
    EXPECT_EQ(contaLog("Operações PDV"), 1u);
    EXPECT_EQ(contaLog("'20/05/2024 10:11:12'"), 1u) << "the selection is logged with its value";
    EXPECT_EQ(relatosDeErro(), 0u);
}

// A sale of the till still to go up (waiting for its NFC-e, say) holds its operation back: sent
// first, it would be accepted with no sale. Once the sale went up, the operation names it. A sale
// that never goes up (no till of its own) holds nothing: its operation goes without it.
TEST_F(OperacoesPdv, AnOperationOnASaleStillToGoUpWaitsForItAndThenNamesIt) {
    conn_.exec(
        "insert into pedido (codi, pdv, cupom, dtem, turno, integracaoweb) values"
        " ('103', '001', '558', '2024-03-15', '1', 'N'),"
        " ('104', '001', '559', '2024-03-18', '1', 'N')");
    operacao(1, "CANCELA_ITEM", "0005", "2024-03-15 09:00:00", "3", {}, "103");
    operacao(2, "CANCELA_ITEM", "0005", "2024-03-15 09:10:00", "4", {}, "104");

    EXPECT_TRUE(executou());

    EXPECT_EQ(enviadas(), "1N,2S");
    ASSERT_EQ(pacotes().size(), 1u);
    EXPECT_EQ(membro(pacotes().at(2), "OPR_CD_VENDA"), "<ausente>");

    conn_.exec("update pedido set integracaoweb = 'S', ven_cd_venda = 903 where codi = '103'");
    EXPECT_TRUE(executou());

    EXPECT_EQ(enviadas(), "1S,2S");
    ASSERT_EQ(pacotes().size(), 2u);
    EXPECT_EQ(membro(pacotes().at(1), "OPR_CD_VENDA"), "903");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// One operation of till 70, and what goes up for it; texts travel trimmed, an empty one not at
// all.
struct CasoDescricao {
    const char* nome;
    const char* operacao;
    const char* funcionario;  // nullptr: null
    const char* valor;
    const char* qtde;
    const char* documento;
    const char* informacoes;
    const char* tipo;
    const char* descricao;
};

void PrintTo(const CasoDescricao& c, std::ostream* os) { *os << c.nome; }

db::Param talvez(const char* v) { return v ? db::Param(std::string(v)) : db::Param(); }

class DescricaoOperacao : public OperacoesPdv,
                          public ::testing::WithParamInterface<CasoDescricao> {};

TEST_P(DescricaoOperacao, FollowsTheFirstMatchingRule) {
    const CasoDescricao& c = GetParam();
    operacao(1, c.operacao, talvez(c.funcionario), "2024-03-15 10:00:00", talvez(c.valor),
             talvez(c.qtde), talvez(c.documento), talvez(c.informacoes));

    EXPECT_TRUE(executou());

    const auto recebidos = pacotes();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(membro(recebidos.at(1), "OPR_FL_TIPO"), c.tipo);
    EXPECT_EQ(membro(recebidos.at(1), "OPR_TX_OBS"), c.descricao);
}

INSTANTIATE_TEST_SUITE_P(
    Regras, DescricaoOperacao,
    ::testing::Values(
        CasoDescricao{"CancelamentoSemVenda", "CANC_ITEM", "0005", "1234.5", nullptr, "999",
                      nullptr, "CANC", "Valor: R$ 1,234.50 Cupom Fiscal:"},
        CasoDescricao{"CancelamentoTef", "CANCELA_TEF", "0005", "12.5", nullptr, "100", nullptr,
                      "CANC", "Valor: R$ 12.50 Cupom Fiscal:555 Motivo: cliente desistiu"},
        CasoDescricao{"CancelamentoSemFuncionario", "CANC_CUPOM", "", "3", nullptr, "102", nullptr,
                      "CANC", "Valor: R$ 3.00 Cupom Fiscal:557"},
        CasoDescricao{"Afericao", "AFERICAO", "0005", "20", "20", "321", nullptr, "AFERICAO",
                      "Valor: R$ 20.00 Volume: 20 Lt Motivo:teste de bomba"},
        CasoDescricao{"AfericaoSemCalibracao", "AFERICAO", "0005", "20", "20", "322", nullptr,
                      "AFERICAO", "<ausente>"},
        CasoDescricao{"EncerranteAfericao", "E_AFERICAO", "0005", "5", "5.5", nullptr, nullptr,
                      "E_AFERICAO", "Valor: R$ 5.00 Volume: 5.5"},
        CasoDescricao{"DespesaSemFuncionario", "DESPESA", nullptr, "7", nullptr, nullptr, nullptr,
                      "DESPESA", "Valor: R$ 7.00"},
        CasoDescricao{"Sangria", "SANGRIA", "0005", "1000", nullptr, nullptr, nullptr, "SANGRIA",
                      "Valor: R$ 1,000.00"},
        CasoDescricao{"UnificaSemFuncionario", "A_UNIFICA_ABAST", nullptr, nullptr, nullptr,
                      nullptr, nullptr, "A_UNIFICA_ABAST",
                      "Operação realizada antes de abrir o sistema."},
        CasoDescricao{"OutraComFuncionarioVazio", "OUTRA", "", nullptr, nullptr, nullptr, nullptr,
                      "OUTRA", "Operação realizada antes de abrir o sistema."},
        CasoDescricao{"TempoEstipulado", "A_ABS_TEMP_EST", "0005", nullptr, nullptr, nullptr,
                      nullptr, "A_ABS_TEMP_EST",
                      "Permitido baixa de abastecimentos com tempo estipulado"},
        CasoDescricao{"ExclusaoManual", "A_EXC_ABAST_MA", "0005", nullptr, nullptr, nullptr,
                      nullptr, "A_EXC_ABAST_MA", "Excluído abastecimento Manual"},
        CasoDescricao{"Unifica", "A_UNIFICA_ABAST", "0005", nullptr, nullptr, nullptr, nullptr,
                      "A_UNIFICA_ABAST", "Unificados Abastecimentos"},
        CasoDescricao{"AlteraPreco", "ALTERA PRECO", "0005", nullptr, nullptr, nullptr,
                      "Gasolina 5,99", "ALTERA_PRECO", "Gasolina 5,99"},
        CasoDescricao{"AtualizarPreco", " ATUALIZAR PREÇO ", "0005", nullptr, nullptr, nullptr,
                      "Etanol 3,99", "ALTERA_PRECO", "Etanol 3,99"},
        CasoDescricao{"CancelamentoMesa", "A_CANCELAMENTO_MESA", "0005", nullptr, nullptr, nullptr,
                      nullptr, "A_CANCELAMENTO_MESA", "Cancelamento de Mesa"},
        CasoDescricao{"Outra", "OUTRA", "0005", nullptr, nullptr, nullptr, nullptr, "OUTRA",
                      "Não Informado"}),
    [](const auto& info) { return std::string(info.param.nome); });

class OperacaoNaoAceita : public OperacoesPdv, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(OperacaoNaoAceita, LeavesTheOperationPending) {
    operacao(1, "SANGRIA", "0005", "2024-03-15 09:00:00", "10");
    operacao(2, "DESPESA", "0005", "2024-03-15 09:10:00", "5");
    standin_.routine("TALVERY_PDV", "INCLUIR_OPERACOES", GetParam().resposta);

    EXPECT_EQ(executou(), !GetParam().terminaNoMotor);

    EXPECT_EQ(enviadas(), "1N,2N");
}

INSTANTIATE_TEST_SUITE_P(Casos, OperacaoNaoAceita, ::testing::ValuesIn(casosDeRecusa()),
                         nomeDaRecusa);

}  // namespace
}  // namespace talvery::sync::test
