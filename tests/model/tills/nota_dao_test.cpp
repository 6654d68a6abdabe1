// The loans waiting for upload and their marking (TNotaDao) against FINANCEIRO and FECHACAIXA
// as the base and the script lists build them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/tills/caixa_dao.hpp"
#include "model/tills/nota_dao.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

std::set<int> codigos(const TNotaDao::List& notas) {
    std::set<int> out;
    for (const auto& n : notas) out.insert(n->not_cd_referencia);
    return out;
}

class EmprestimosTest : public TillsDatabaseTest {
  protected:
    // Terminal 01's till is registered, 02's not yet, 03's under 0; 04 has two registered rows
    // of the same date and shift; 99 has no till.
    void SetUp() override {
        TillsDatabaseTest::SetUp();
        till(1, "01", "50");
        till(2, "02", "null");
        till(3, "03", "0");
        till(4, "04", "60");
        till(5, "04", "61");
        conn_.exec(
            "insert into financeiro (codi, movto, turno, pdv, not_fl_tipo, not_fl_enviado,"
            " valor, clie) values"
            " (1, '2026-03-05', '1', '01', 'E', 'N', 10, '0001'),"
            " (2, '2026-03-05', '1', '01', 'E', 'S', 10, '0001'),"
            " (3, '2026-03-05', '1', '01', 'E', null, 10, '0001'),"
            " (4, '2026-03-05', '1', '01', 'E', 'X', 10, '0001'),"
            " (5, '2026-03-05', '1', '01', 'V', 'N', 10, '0001'),"
            " (6, '2026-03-05', '1', '02', 'E', 'N', 10, '0001'),"
            " (7, '2026-03-05', '1', '03', 'E', 'N', 10, '0001'),"
            " (8, '2026-03-05', '1', '99', 'E', 'N', 10, '0001'),"
            " (9, '2026-03-05', '2', '01', 'E', 'N', 10, '0001'),"
            " (10, '2026-03-05', '1', '04', 'E', 'N', 10, '0001')");
    }
};

TEST_F(EmprestimosTest, OnlyUnsentLoansOfRegisteredTillsOnceEach) {
    const auto notas = TNotaDao::ConsultarEmprestimosPendentes();
    EXPECT_EQ(notas.size(), 2u);
    EXPECT_EQ(codigos(notas), (std::set<int>{1, 10}));
    EXPECT_EQ(logged("Emprestimo Pendentes:"), std::vector<std::string>{"Emprestimo Pendentes:2"});

    // The loan as the upload reads it.
    for (const auto& n : notas) {
        if (n->not_cd_referencia != 1) continue;
        EXPECT_EQ(n->pdv_ds_referencia, "01");
        EXPECT_EQ(n->tur_ds_referencia, "1");
        EXPECT_EQ(n->cli_ds_referencia, "0001");
        EXPECT_EQ(n->not_vl_nota, 10);
        EXPECT_EQ(n->not_cd_caixa, 0);
    }
}

TEST_F(EmprestimosTest, ALoanIsListedInTheFirstCallAfterItsTillIsRegistered) {
    EXPECT_EQ(codigos(TNotaDao::ConsultarEmprestimosPendentes()), (std::set<int>{1, 10}));
    ASSERT_TRUE(TCaixaDao::ConfirmaCaixaRegistrado(2, 70, "55"));
    EXPECT_EQ(codigos(TNotaDao::ConsultarEmprestimosPendentes()), (std::set<int>{1, 6, 10}));
    EXPECT_EQ(logged("Emprestimo Pendentes:").back(), "Emprestimo Pendentes:3");
}

// The marking writes the flag alone: a value the till program changed after the listing stays.
TEST_F(EmprestimosTest, TheMarkingKeepsWhatAnotherProgramChanged) {
    const auto notas = TNotaDao::ConsultarEmprestimosPendentes();
    ASSERT_FALSE(notas.empty());
    db::Connection pdv(params_);
    pdv.exec("update financeiro set valor = 99, clie = '0002' where codi = 1");

    TNotaDao::ConfirmaEmprestimoEnviado(1);
    EXPECT_EQ(scalar("select not_fl_enviado || '/' || valor || '/' || clie from financeiro"
                     " where codi = 1"),
              "S/99.0000/0002");
    EXPECT_EQ(codigos(TNotaDao::ConsultarEmprestimosPendentes()), (std::set<int>{10}));
    EXPECT_EQ(count("financeiro", "not_fl_enviado = 'S'"), 2);
}

TEST_F(TillsDatabaseTest, NoPendingLoanLogsZero) {
    till(1, "01", "50");
    EXPECT_TRUE(TNotaDao::ConsultarEmprestimosPendentes().empty());
    EXPECT_EQ(logged("Emprestimo Pendentes:"), std::vector<std::string>{"Emprestimo Pendentes:0"});
}

}  // namespace
}  // namespace talvery::model::test
