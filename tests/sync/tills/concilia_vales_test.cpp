// The site's customer vouchers brought in line with the cloud's list of unused vouchers, against
// the site database and the stand-in: inserts, updates, identifier repairs and removals, and a
// list that did not arrive changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/process_end.hpp"
#include "sync/tills/vales_emprestimos.hpp"
#include "vale_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

class ValeConciliacaoTest : public ValeStepTest {
  protected:
    // Every voucher, one line each: number, identifier, value, sequence, unit, sent flag, in
    // number order.
    std::vector<std::string> vales() {
        std::vector<std::string> out;
        const auto r = conn_.exec(
            "select numero_vale || ' ' || coalesce(val_cd_vale::text, '-') || ' ' ||"
            " valor::numeric(15,2) || ' ' || val_cd_sequencia || ' ' || val_cd_unidade_negocio"
            " || ' ' || integracaoweb from creditoscliente order by numero_vale");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.getText(i, 0));
        return out;
    }

    // Two exchanges: TV1 not yet sent, TV2 sent.
    void trocas() {
        conn_.exec(
            "insert into troca_valores (trv_ds_documento, trv_fl_integracaoweb, trv_cd_cliente,"
            " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
            " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
            " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
            " trv_fl_status, trv_ts_inclusao) values"
            " ('TV1', 'N', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', '2025-05-23 10:00:00'),"
            " ('TV2', 'S', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', '2025-05-23 10:00:00')");
    }
};

TEST_F(ValeConciliacaoTest, InsertsUpdatesRepairsAndRemovesAsTheCloudListSays) {
    trocas();
    local("70", "200", "10", "3", "1");                          // unused, differs: updated
    local("71", "201", "10", "3", "1", "'S'", "'00000005'");     // used here: kept as it is
    local("0", "300", "10", "0", "1");                           // no identifier, unit known
    local("0", "400", "10", "4", "0");                           // no identifier nor unit
    local("null", "9007199254740993", "10", "0", "1");           // 64-bit number, no identifier
    local("75", "500", "10", "3", "1");                          // gone from the list
    local("0", "501", "10", "3", "1");                           // gone, no identifier
    local("76", "502", "10", "3", "1", "'S'", "null", "'TV1'");  // its exchange is not sent
    local("77", "503", "10", "3", "1", "'S'", "null", "'TV2'");  // its exchange is sent
    local("78", "504", "10", "3", "1", "'N'");                   // not yet sent: not the list's
    local("79", "505", "10", "3", "1", "'S'", "'00000006'");     // used here, gone from the list
    lista(daNuvem(70, "200", 12.5, 3, 1, "P", 44) + "," + daNuvem(71, "201", 15, 3, 1) + "," +
          daNuvem(72, "300", 10, 0, 1) + "," + daNuvem(73, "400", 10, 4, 5) + "," +
          daNuvem(74, "9007199254740993", 10, 0, 1) + "," + daNuvem(90, "600", 30, 8, 2, "P", 45) +
          "," +                                // another unit's: inserted
          daNuvem(91, "601", 31, 9, 2, "X"));  // another type: inserted too

    EXPECT_TRUE(ConciliaVales(h_.dmp, jcdsVale()));

    EXPECT_EQ(vales(), (std::vector<std::string>{
                           "200 70 12.50 3 1 S",
                           "201 71 10.00 3 1 S",
                           "300 72 10.00 0 1 S",
                           "400 73 10.00 4 5 S",
                           "502 76 10.00 3 1 S",
                           "504 78 10.00 3 1 N",
                           "505 79 10.00 3 1 S",
                           "600 90 30.00 8 2 S",
                           "601 91 31.00 9 2 S",
                           "9007199254740993 74 10.00 0 1 S",
                       }));
    EXPECT_EQ(valor("select val_cd_cliente || cpf_cnpj || nome_cliente from creditoscliente"
                    " where numero_vale = 600"),
              "4512345678909Maria");
    EXPECT_EQ(valor("select val_cd_cliente || nome_cliente from creditoscliente"
                    " where numero_vale = 200"),
              "44Maria");
    EXPECT_EQ(valor("select val_fl_tipo from creditoscliente where numero_vale = 601"), "X");
    // One request, with the one key the cloud filters by.
    const auto pedidos = standin_.received("POST", kRotaLista);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"NAOUSADO":"S"})");
}

// The site's unique index is the voucher's number, sequence and unit: a listed voucher of
// another type under a site voucher's three is that voucher, which takes its identifier, never
// a second row the index would refuse, nor a record left out.
TEST_F(ValeConciliacaoTest, AVoucherOfAnotherTypeUnderASiteVouchersKeyIsThatVoucher) {
    local("0", "700", "10", "3", "1", "'N'");
    local("null", "701", "10", "4", "1");
    lista(daNuvem(80, "700", 10, 3, 1, "X") + "," + daNuvem(81, "701", 10, 4, 1, ""));

    EXPECT_TRUE(ConciliaVales(h_.dmp, jcdsVale()));

    EXPECT_EQ(vales(), (std::vector<std::string>{"700 80 10.00 3 1 N", "701 81 10.00 4 1 S"}));
    for (const auto& m : mensagens()) EXPECT_EQ(m.find("deixado de fora"), std::string::npos) << m;
}

TEST_F(ValeConciliacaoTest, AVoucherOfTheListStaysAndOneEqualToItIsLeftAlone) {
    local("70", "200", "12.5", "3", "1");
    lista(daNuvem(70, "200", 12.5, 3, 1));
    const std::string antes =
        valor("select xmin::text from creditoscliente where numero_vale = 200");

    EXPECT_TRUE(ConciliaVales(h_.dmp, jcdsVale()));

    // No statement touched the row.
    EXPECT_EQ(valor("select xmin::text from creditoscliente where numero_vale = 200"), antes);
    EXPECT_EQ(vales(), (std::vector<std::string>{"200 70 12.50 3 1 S"}));
}

TEST_F(ValeConciliacaoTest, ACloudVoucherWithoutIdentifierTouchesNothing) {
    local("0", "200", "10", "3", "1");
    local("0", "201", "10", "3", "1");
    // Matched by number and unit and differing in value: its update would go by identifier 0.
    lista(daNuvem(0, "200", 99, 3, 1) + "," + daNuvem(0, "201", 10, 3, 1));

    EXPECT_TRUE(ConciliaVales(h_.dmp, jcdsVale()));

    EXPECT_EQ(vales(), (std::vector<std::string>{"200 0 10.00 3 1 S", "201 0 10.00 3 1 S"}));
    EXPECT_EQ(contaLog("Vale da nuvem sem identificador ignorado"), 2u);
}

struct ListaFalha {
    const char* nome;
    Reply resposta;
    bool fimProcesso;
};

class VoucherListFailure : public ValeConciliacaoTest,
                           public ::testing::WithParamInterface<ListaFalha> {};

TEST_P(VoucherListFailure, InsertsUpdatesAndDeletesNothing) {
    local("70", "200", "10", "3", "1");
    local("75", "500", "10", "3", "1");
    local("0", "300", "10", "0", "1");
    standin_.routine("VALE", "CONSULTAR_GERADO", GetParam().resposta);
    const auto antes = vales();

    if (GetParam().fimProcesso) {
        EXPECT_THROW(ConciliaVales(h_.dmp, jcdsVale()), service::ProcessEnded);
    } else {
        EXPECT_FALSE(ConciliaVales(h_.dmp, jcdsVale()));
        EXPECT_EQ(contaLog("a lista da nuvem não chegou"), 1u);
    }

    EXPECT_EQ(vales(), antes);
    EXPECT_TRUE(jcdsVale().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, VoucherListFailure,
    ::testing::Values(
        ListaFalha{"Refused", Reply::json(R"({"RET":2})"), false},
        ListaFalha{"RefusedWithMessage", Reply::json(R"({"RET":2,"MEN":"Sem acesso"})"), false},
        ListaFalha{"NotJson", Reply::json(R"({"RET":0,"OBJ":[]})").failing(Fault::NotJson), false},
        ListaFalha{"Unavailable", Reply::text("Service Unavailable", 503), true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A voucher the site changed and has not sent keeps its value; the next upload sends it.
TEST_F(ValeConciliacaoTest, AVoucherWhoseChangeWaitsKeepsTheSiteValue) {
    local("70", "200", "30", "3", "1", "'N'");
    local("71", "201", "30", "3", "1");
    lista(daNuvem(70, "200", 10, 3, 1) + "," + daNuvem(71, "201", 10, 3, 1));

    EXPECT_TRUE(ConciliaVales(h_.dmp, jcdsVale()));

    EXPECT_EQ(vales(), (std::vector<std::string>{"200 70 30.00 3 1 N", "201 71 10.00 3 1 S"}));
}

TEST_F(ValeConciliacaoTest, TheStepUploadsFirstThenReconcilesWithTheListThatFollows) {
    vale(1, "101");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", Reply::json(R"({"RET":0,"VAL_CD_VALE":57})"));
    lista(daNuvem(57, "101", 25.5, 3, 1));

    IncluirVale(h_.dmp, jcdsVale())();

    EXPECT_EQ(vales(), (std::vector<std::string>{"101 57 25.50 3 1 S"}));
    const auto pedidos = standin_.received();
    std::vector<std::string> rotas;
    for (const auto& p : pedidos) {
        if (p.path == kRotaVale || p.path == kRotaLista) rotas.push_back(p.path);
    }
    EXPECT_EQ(rotas, (std::vector<std::string>{std::string(kRotaVale), std::string(kRotaLista)}));
}

}  // namespace
}  // namespace talvery::sync::test
