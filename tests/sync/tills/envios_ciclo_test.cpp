// The till uploads through the running program's cycle: in each, a row whose packet does not
// build, or that the cloud refuses, waits alone with one line while the other row goes up, and
// the cycle goes on to the steps after it, twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// One till upload with two rows, of which the first cannot go. The same test runs for each, so a
// new upload needs only a new entry in the table.
struct EnvioNoCiclo {
    const char* nome;
    const char* linhas;  // SQL: row 1, which cannot go, and row 2
    const char* rotina;
    const char* funcao;
    // Some uploads store a number from the reply, so the reply must carry it: the 57 of the
    // voucher comes back in the state "N0,S57".
    const char* aceite;  // the cloud's reply to what it takes
    // Searched for in the body as plain text. Null means that row 1 fails before it is sent. An
    // empty text is found in every body, so it refuses all. A piece ending without a comma, such
    // as "CMO_CD_ID":1, would also match 10 or 11, which is fine only while the rows are 1 and 2.
    const char* recusa;  // a packet holding this is refused; none when null
    // Gives one text for all rows, in key order, so a single comparison covers both.
    const char* estado;  // SQL: the rows' state afterwards
    const char* esperado;
    const char* linha;  // the one line of row 1
};

// GoogleTest calls this to print the parameter; without it a failing case would show the bytes of
// the struct instead of its name.
void PrintTo(const EnvioNoCiclo& e, std::ostream* os) { *os << e.nome; }

constexpr const char* kAceite = R"({"RET":0,"OBJ":{}})";
// Begins the line of a packet that could not be built. The one below begins the line of a packet
// that the cloud turned down; each case expects one of the two.
constexpr const char* kNaoVai = "Registro não enviado, fica pendente: ";
constexpr const char* kRecusado = "Registro recusado pela nuvem, fica pendente: ";

// Row 1 is stopped in one of two ways. Either a date is 'infinity', which PostgreSQL stores but no
// packet can carry, or the cloud refuses the body holding its number. In the state, "NS" reads as
// row 1 still waiting and row 2 sent. Where a number is stored as well, "N0,S900" shows that only
// row 2 got one. For the note counts the state is the count itself: "-,1" means none written for
// the refused till 601 and 1 for till 602.
const EnvioNoCiclo kEnvios[] = {
    {"Loans",
     "insert into clientes (cli_cod_a, idt) values ('000044', 44);"
     "insert into financeiro (codi, valor, movto, turno, pdv, matricula, clie, dtvc,"
     " not_fl_tipo, not_fl_enviado) values"
     " (1, 150, '2025-05-23', '1', '01', '700', '000044', 'infinity', 'E', 'N'),"
     " (2, 150, '2025-05-23', '1', '01', '700', '000044', '2025-06-23', 'E', 'N')",
     "NOTA", "INCLUIR_PDV", kAceite, nullptr,
     "select string_agg(not_fl_enviado, '' order by codi) from financeiro", "NS",
     "Tabela: financeiro chave: 1"},
    {"CustomerVouchers",
     "insert into cheques (controle, valor, numero_vale, chq_fl_tipo_inclusao, bompar)"
     " values (1, 10, 101, 'V', 'infinity');"
     "insert into creditoscliente (idcreditoscliente, numero_vale, valor, val_fl_tipo,"
     " integracaoweb, val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado,"
     " pdvgerado, funcgerado) values (1, 101, 25.5, 'P', 'N', 3, 1, '2025-05-23', '1', '01',"
     " '700'), (2, 102, 25.5, 'P', 'N', 3, 1, '2025-05-23', '1', '01', '700')",
     "TALVERY_PDV", "INCLUIR_VALE", R"({"RET":0,"VAL_CD_VALE":57})", nullptr,
     "select string_agg(integracaoweb || coalesce(val_cd_vale, 0), ',' order by"
     " idcreditoscliente) from creditoscliente",
     "N0,S57", "Tabela: creditoscliente chave: 1"},
    {"ChangeChequeHandOuts",
     "insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_cheque, ctv_cd_caixa,"
     " ctv_fl_integracao_web, ctv_ts_evento) values (1, 10, 601, 'N', 'infinity'),"
     " (2, 11, 601, 'N', '2025-05-23 10:05:00')",
     "TALVERY_PDV", "INCLUIR_CAIXA_CHEQUE_TROCO", kAceite, nullptr,
     "select string_agg(ctv_fl_integracao_web, '' order by ctv_cd_cheque_troco_caixa)"
     " from cheque_troco_caixa",
     "NS", "Tabela: cheque_troco_caixa chave: 1"},
    {"ValueExchanges",
     "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
     " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
     " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
     " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
     " trv_fl_status, trv_ts_inclusao, trv_fl_integracaoweb) values"
     " (1, 'TV1', 44, 70, 601, 10, 10, 0, 10, 0, 0, 0, 0, 0, 10, 'C', 'infinity', 'N'),"
     " (2, 'TV2', 44, 70, 601, 10, 10, 0, 10, 0, 0, 0, 0, 0, 10, 'C', '2025-05-23 10:00:00',"
     " 'N')",
     "TALVERY_PDV", "INCLUIR_TROCA_VALORES", R"({"RET":0,"OBJ":{"trv_cd_troca_valores":900}})",
     nullptr,
     "select string_agg(trv_fl_integracaoweb || coalesce(trv_cd_idt, 0), ',' order by"
     " trv_cd_troca_valores) from troca_valores",
     "N0,S900", "Tabela: troca_valores chave: 1"},
    {"StandAloneCards",
     "insert into cartes (controle, valor, movto, pdv, turno, matricula,"
     " car_bl_lancamento_avulso, car_fl_enviado) values"
     " (1, 25, 'infinity', '01', 1, '700', true, 'N'),"
     " (2, 25, '2025-05-23', '01', 1, '700', true, 'N')",
     "CARTAO", "INCLUIR", kAceite, nullptr,
     "select string_agg(car_fl_enviado, '' order by controle) from cartes", "NS",
     "Tabela: cartes chave: 1"},
    {"PendingNotesCounts",
     "insert into pedido (codi, dtem, turno, pdv, vendedor, integracaoweb) values"
     " ('09000001', '2025-05-23', '1', '01', '700', 'S'),"
     " ('09000002', '2025-05-23', '1', '02', '700', 'S');"
     "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb) values"
     " ('09000001', 'O', 'N'), ('09000002', 'O', 'N')",
     "TALVERY_PDV", "CAIXA_ATUALIZAR_NOTAS_PENDENTES", kAceite, R"("CAI_CD_CAIXA":601,)",
     "select string_agg(coalesce(cai_cd_notas_pendentes::text, '-'), ',' order by"
     " cai_cd_caixa) from fechacaixa",
     "-,1", kRecusado},
    {"Withdrawals",
     "insert into sangria_caixa (controle, dtmov, turno, codpdv, operador, dinheiro, dataemissao,"
     " integracaoweb) values (1, '2025-05-23', '1', '01', '700', 10, 'infinity', 'N'),"
     " (2, '2025-05-23', '1', '01', '700', 10, '2025-05-23', 'N')",
     "TALVERY_PDV", "INCLUIR_CAIXA_RETIRADA", kAceite, nullptr,
     "select string_agg(integracaoweb, '' order by controle) from sangria_caixa", "NS",
     "Tabela: sangria_caixa chave: 1"},
    {"Supplies",
     "insert into suprimento (controle, dtmov, turno, codpdv, operador, dinheiro, integracaoweb)"
     " values (1, '2025-05-23', '1', '01', '700', 10, 'N'),"
     " (2, '2025-05-23', '1', '01', '700', 10, 'N')",
     // Its packet goes without its empty texts: the identifier may be its last member.
     "TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", kAceite, R"("CMO_CD_ID":1)",
     "select string_agg(integracaoweb, '' order by controle) from suprimento", "NS", kRecusado},
    {"Expenses",
     "insert into despesa_pista (controle, matricula, dtmov, valor, turno, pdv, historico,"
     " integracaoweb) values (1, '700', '2025-05-23', 10, '1', '01', 'Lanche', 'N'),"
     " (2, '700', '2025-05-23', 10, '1', '01', 'Lanche', 'N')",
     "TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", kAceite, R"("CMO_CD_ID":1,)",
     "select string_agg(integracaoweb, '' order by controle) from despesa_pista", "NS", kRecusado},
    {"TillMovements",
     "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
     " cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_vl_valor, cmo_vl_cartao, cmo_ds_operador,"
     " cmo_fl_tipo, cmo_ds_integracaoweb) values"
     " (1, 'M', 3, '1', '01', '2025-05-23', 0, 30, '700', 'C', 'N'),"
     " (2, 'M', 3, '1', '01', '2025-05-23', 10, 0, '700', 'C', 'N');"
     "insert into cartes (controle, valor, movto, car_cd_servico) values (5, 30, 'infinity', 1)",
     "TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", kAceite, nullptr,
     "select string_agg(cmo_ds_integracaoweb, '' order by cmo_cd_controle) from caixa_movimento",
     "NS", "Tabela: caixa_movimento chave: 1"},
    // One array for all: refused, every removal waits.
    {"WithdrawalRemovals",
     "insert into sangria_exclusao (controle, dtmov, turno, codpdv, operador, cre_ds_uuid,"
     " integracaoweb) values (1, '2025-05-23', 1, '01', '700', 'u1', 'N'),"
     " (2, '2025-05-23', 1, '01', '700', 'u2', 'N')",
     "TALVERY_PDV", "EXCLUIR_CAIXA_RETIRADA", kAceite, "",
     "select string_agg(integracaoweb, '' order by controle) from sangria_exclusao", "NN",
     "Tabela: sangria_exclusao chave: 1"},
    {"TillClosings",
     "update fechacaixa set fechado = 'S', cai_ts_fechamento = '2025-05-23 14:00:00';"
     "insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, dataemissao)"
     " values ('2025-05-23', '1', '01', '700', 10, 'infinity')",
     "TALVERY_PDV", "CAIXA_FECHAR", kAceite, nullptr,
     "select string_agg(integracaoweb, '' order by cai_cd_caixa) from fechacaixa", "NS",
     "Tabela: fechacaixa chave: 1"},
};

// The tills are seeded here and the rows of each case come later, in the test, so a case may also
// change the tills, as TillClosings does.
class TillUploadsCycleTest : public CycleTest, public ::testing::WithParamInterface<EnvioNoCiclo> {
  protected:
    // Two registered open tills of 23 May 2025, terminals 01 and 02, employee 700.
    void SetUp() override {
        // The base comes first, because conn_ is used right after it.
        CycleTest::SetUp();
        aplicarListas();
        // Terminal, employee and till rows that the uploads' codes '01', '02' and '700' refer to.
        // Both tills are open, so the closing upload has nothing to send unless a case closes
        // them.
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01'), (32, '02');"
            "insert into funcionarios (idt, matr) values (70, '700');"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb, matricula, cai_ts_abertura) values"
            " (1, '2025-05-23', '1', '01', 601, 'N', 'N', '700', '2025-05-23 06:00:00'),"
            " (2, '2025-05-23', '1', '02', 602, 'N', 'N', '700', '2025-05-23 06:00:00')");
    }
};

TEST_P(TillUploadsCycleTest, ARowThatCannotGoWaitsAloneAndTheCycleGoesOn) {
    const EnvioNoCiclo& e = GetParam();
    // Run before the program is created, so both rows are there when the first cycle starts.
    conn_.exec(e.linhas);
    criar();
    // Copied into a string because the handler outlives this statement and is called during the
    // cycles.
    const std::string aceite = e.aceite;
    // The pointer alone is captured; it points to a literal in the table, which lives as long as
    // the program.
    const char* recusa = e.recusa;
    standin.routine(e.rotina, e.funcao, [aceite, recusa](const standin::ReceivedRequest& r) {
        // The null test must come first, as find() may not be given a null pointer.
        if (recusa != nullptr && r.body.find(recusa) != std::string::npos) {
            return Reply::json(R"({"RET":2,"MEN":"recusado"})");
        }
        return Reply::json(aceite);
    });
    // The cloud's unused vouchers: none it would take away from the site.
    standin.routine("VALE", "CONSULTAR_GERADO", Reply::json(R"({"RET":2})"));

    // Two full cycles, each ending normally. Row 1 is still waiting in the second, and that is
    // where a repeated log line would show.
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    // No upload ended the program because of the row that could not go.
    EXPECT_FALSE(fim.has_value());
    // Read after both cycles: row 1 has stayed where it was and row 2 has kept its mark.
    EXPECT_EQ(scalar(e.estado), e.esperado);
    const std::string log = logText();
    // One line for row 1 over the two cycles, not one per cycle.
    EXPECT_EQ(ocorrencias(log, e.linha), 1u) << log;
    // Picks the wording by the kind of failure. One row fails in each case, so one line, except
    // with an empty recusa, where the single refused packet held both rows and each gets its own
    // line, so two.
    EXPECT_EQ(ocorrencias(log, e.recusa ? kRecusado : kNaoVai), e.recusa && !*e.recusa ? 2u : 1u)
        << log;
    // The failure is reported to the cloud as well as logged; at least one report must have
    // arrived.
    EXPECT_GE(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    // The steps after the till uploads ran, in both cycles.
    EXPECT_GE(ocorrencias(log, "Envia Equipamento SAT"), 2u) << log;
}

// The case name comes from nome, so a failing upload can be run alone by its name.
INSTANTIATE_TEST_SUITE_P(Uploads, TillUploadsCycleTest, ::testing::ValuesIn(kEnvios),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
