// The payment-term download against PostgreSQL and the stand-in: the term with its six kinds of
// child row by operation, the special prices from the term or from its price table, the price
// table inserted then updated, and the insert of a stored key undone whole.
#include "sync/prices/prazo_consultar_item.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "model/customers/cliente_bean.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kConsultaPrazo = "PRAZO/CONSULTAR_ITEM";
constexpr const char* kConsultaTabela = "PRAZO_TABELA_PRECO/CONSULTAR_ITEM";

// Term 4 ("004") as the cloud sends it, naming price table `tabela` (0: none), with one row of
// every child member; the special prices of the term are kind "A", those of its table "B".
std::string termo(int tabela, const char* nome = "30 DIAS") {
    // Both special-price lists are present whatever `tabela` is, so the stored kind shows which
    // one the step chose: termo(0) must end in A00017 and termo(9) in B00017. The members also
    // come in two forms, PROGRAMADO and PRECO_ESPECIAL wrapped in an object with RET and OBJ, the
    // others as bare arrays.
    return std::string(R"({"RET":0,"OBJ":{"pra_cd_prazo":4,"pra_ds_referencia":"004",)") +
           R"("pra_ds_prazo":")" + nome + R"(","pra_ds_md5":"m4","pra_cd_prazo_tabela_preco":)" +
           std::to_string(tabela) +
           R"(},"PROGRAMADO":{"RET":0,"OBJ":[{"prp_cd_prazo_programado":1,"prp_cd_vence":"10"}]},)"
           R"("PRECO_ESPECIAL":{"RET":0,"OBJ":[{"ppe_cd_unidade_negocio":1,"ppe_fl_tipo":"A",)"
           R"("ppe_cd_produto":17}]},)"
           R"("PRECO_ESPECIAL_TABELA_PRECO":[{"ppi_cd_unidade_negocio":1,"ppi_fl_tipo":"B",)"
           R"("ppi_cd_produto":17}],)"
           R"("VINCULO_PRAZO_PRODUTO_GRUPO":[{"vpg_cd_vinculo_produto_grupo":40,)"
           R"("vpg_cd_produto_grupo":3,"vpg_cd_prazo":4}],)"
           R"("PARCELAMENTO":[{"PPR_CD_PRAZO_PARCELAMENTO":50,"PPR_CD_PRAZO":4,"PPR_CD_PARCELA":1,)"
           R"("PPR_CD_QTD_DIAS":30}],)"
           R"("PDV_PRAZO_ADM":[{"pad_cd_administradora":"12"}]})";
}

// The reply for price table 9, the number the tests pass to termo(). Only the name varies, which
// is enough to tell a table written by the download from one stored before.
std::string tabelaPreco(const char* nome) {
    return std::string(R"({"RET":0,"OBJ":{"ptb_cd_prazo_tabela_preco":9,)") +
           R"("ptb_ds_prazo_tabela_preco":")" + nome +
           R"(","ptb_ds_referencia":"T09","ptb_cd_usuario":3,"ptb_ds_dias_permitidos":"1234567",)"
           R"("ptb_ts_evento":"01/03/2026 10:00:00"}})";
}

// The term stored before, with one row of every child kind under other identifiers (the
// schedule row 7, special price "Z", link 41, plan 51, administrator 13) and a customer link.
constexpr const char* kTermoGuardado =
    "insert into prazos (idt, codpra, nompra) values (4, '004', 'ANTIGO');"
    "insert into subprazo (codpra, sequen, vence) values ('004', 7, '05');"
    "insert into descontos (codpra, codcli, codgru, codpro, tipo) values "
    "('004', '000000', '000', '00017', 'Z');"
    "insert into vinculo_prazo_produto_grupo (vpg_cd_vinculo_produto_grupo, "
    "vpg_cd_produto_grupo, vpg_cd_prazo) values (41, 3, 4);"
    "insert into prazo_parcelamento (ppr_cd_prazo_parcelamento, ppr_cd_prazo, ppr_cd_parcela, "
    "ppr_cd_qtd_dias) values (51, 4, 1, 15);"
    "insert into prazo_administradora (pad_cd_prazo, pad_cd_administradora) values ('004', 13);"
    "insert into clientes_prazo (cliente, codpra) values ('012345', '004');";
// Table 9 under the name 'VELHA': kEstado then shows tab=NOVA if the download updated it and
// tab=VELHA if it was left alone.
constexpr const char* kTabelaGuardada =
    "insert into prazo_tabela_preco (ptb_cd_prazo_tabela_preco, ptb_ds_prazo_tabela_preco, "
    "ptb_ds_referencia, ptb_cd_usuario, ptb_ds_dias_permitidos) values (9, 'VELHA', 'T09', 3, "
    "'1');";

// Everything of term 4 and of price table 9 in one line.
constexpr const char* kEstado =
    "select coalesce((select codpra || ':' || nompra from prazos where idt = 4), '-')"
    " || ' prog=' || coalesce((select string_agg(sequen::text, ',' order by sequen) from subprazo"
    " where codpra = '004'), '-')"
    " || ' desc=' || coalesce((select string_agg(tipo || codpro, ',' order by tipo) from"
    " descontos where codpra = '004'), '-')"
    " || ' vpg=' || coalesce((select string_agg(vpg_cd_vinculo_produto_grupo::text, ',' order by"
    " vpg_cd_vinculo_produto_grupo) from vinculo_prazo_produto_grupo where vpg_cd_prazo = 4), '-')"
    " || ' ppr=' || coalesce((select string_agg(ppr_cd_prazo_parcelamento::text, ',' order by"
    " ppr_cd_prazo_parcelamento)"
    " from prazo_parcelamento where ppr_cd_prazo = 4), '-')"
    " || ' adm=' || coalesce((select string_agg(pad_cd_administradora::text, ',' order by"
    " pad_cd_administradora) from"
    " prazo_administradora where pad_cd_prazo = '004'), '-')"
    " || ' cli=' || coalesce((select string_agg(cliente, ',') from clientes_prazo where"
    " codpra = '004'), '-')"
    " || ' tab=' || coalesce((select string_agg(ptb_ds_prazo_tabela_preco, ',') from"
    " prazo_tabela_preco where ptb_cd_prazo_tabela_preco = 9), '-')";

// One download of term 4: what is stored beforehand, the operation, the cloud's reply and what
// must remain.
struct CasoPrazo {
    const char* nome;
    // SQL run before the download; empty when the case starts without stored rows.
    std::string preparo;
    Tmd5 tipo;
    std::string resposta;
    std::size_t pedidosTabela;  // packets asking for the term's price table
    // The line kEstado must give. A '-' after a label means that no such row is left, so an
    // unexpected leftover shows as clearly as a missing row.
    const char* estado;
};

// Holds what the term tests share: a fixed customer-code width, product 17 and a default reply for
// price table 9.
class TermDownload : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        // The width is a global that outlives the test, so the old value is kept here and put back
        // in TearDown. Six digits match the customer codes '000000' and '012345' in the stored
        // rows.
        larguraAntes_ = model::TamanhoCodigoCliente;
        model::TamanhoCodigoCliente = 6;
        // The reply names the product by its cloud identifier 17, while DESCONTOS holds the local
        // code. This row links the two and gives the 00017 in "desc=A00017".
        conn_.exec("insert into produtos (idt, codpro) values (17, '00017')");
        // Registered for every test, also those that must not ask for the table; they check the
        // number of requests instead. A test may register another reply over it.
        standin_.routine("PRAZO_TABELA_PRECO", "CONSULTAR_ITEM", Reply::json(tabelaPreco("NOVA")));
    }
    void TearDown() override {
        // What the step logged, to tell a failure's cause.
        if (HasFailure()) {
            // Each message is cut at 400 characters, since the log also carries whole cloud
            // replies.
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        // Put back before the base class is torn down, so that later tests in the same process
        // find the width they had.
        model::TamanhoCodigoCliente = larguraAntes_;
        StepTest::TearDown();
    }
    // Registers the reply for the term and runs the step for term 4. The reply is registered for a
    // delete too, although the step is then expected not to ask for it.
    bool baixar(Tmd5 tipo, const std::string& resposta) {
        standin_.routine("PRAZO", "CONSULTAR_ITEM", Reply::json(resposta));
        return prazo_consultar_item(h_.dmp)(4, tipo);
    }

  private:
    std::int32_t larguraAntes_ = 0;
};

class TermOperations : public TermDownload, public ::testing::WithParamInterface<CasoPrazo> {};

TEST_P(TermOperations, WriteTheTermAndItsChildrenByTheirRules) {
    const CasoPrazo& c = GetParam();
    if (!c.preparo.empty()) conn_.exec(c.preparo);

    EXPECT_TRUE(baixar(c.tipo, c.resposta));

    EXPECT_EQ(valor(kEstado), c.estado);
    EXPECT_EQ(relatosDeErro(), 0u);
    const auto pedidos = standin_.received("POST", kConsultaPrazo);
    // A delete needs only the identifier already at hand, so the cloud must not be asked. An
    // insert or update asks once, and the reply is logged once under its route.
    if (c.tipo == Tmd5::_DELETE) {
        EXPECT_TRUE(pedidos.empty());
    } else {
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].body, R"({"PRA_CD_PRAZO":4})");
        EXPECT_EQ(contaLog("PRAZO-CONSULTAR_ITEM - {\"RET\":0"), 1u);
    }
    const auto tabelas = standin_.received("POST", kConsultaTabela);
    // A fatal check, because the body is indexed just below. The count is 1 only where the term
    // names table 9 and is not being deleted.
    ASSERT_EQ(tabelas.size(), c.pedidosTabela);
    if (!tabelas.empty()) {
        EXPECT_EQ(tabelas[0].body, R"({"PTB_CD_PRAZO_TABELA_PRECO":9})");
    }
}

// The cases separate the three operations. An insert removes nothing: schedule row 7 and
// administrator 13 stay beside the new 1 and 12, giving prog=1,7 and adm=12,13. An update replaces
// the stored children, so 7, Z, 41, 51 and 13 become 1, A or B, 40, 50 and 12, but the customer
// link 012345 stays. A delete removes that link as well and leaves price table 9, which is not a
// child of the term.
INSTANTIATE_TEST_SUITE_P(
    Casos, TermOperations,
    ::testing::Values(
        CasoPrazo{"NewTermWithoutTableTakesItsOwnSpecialPricesAndAsksNothingMore", "",
                  Tmd5::_INSERT, termo(0), 0,
                  "004:30 DIAS prog=1 desc=A00017 vpg=40 ppr=50 adm=12 cli=- tab=-"},
        CasoPrazo{"NewTermWithTableTakesTheTablesItemsAndStoresTheTable", "", Tmd5::_INSERT,
                  termo(9), 1, "004:30 DIAS prog=1 desc=B00017 vpg=40 ppr=50 adm=12 cli=- tab=NOVA"},
        CasoPrazo{"InsertAddsToChildrenAlreadyThere",
                  "insert into subprazo (codpra, sequen, vence) values ('004', 7, '05');"
                  "insert into prazo_administradora (pad_cd_prazo, pad_cd_administradora) "
                  "values ('004', 13);",
                  Tmd5::_INSERT, termo(0), 0,
                  "004:30 DIAS prog=1,7 desc=A00017 vpg=40 ppr=50 adm=12,13 cli=- tab=-"},
        CasoPrazo{"UpdateReplacesAllButTheCustomerLinks", kTermoGuardado, Tmd5::_UPDATE, termo(0),
                  0, "004:30 DIAS prog=1 desc=A00017 vpg=40 ppr=50 adm=12 cli=012345 tab=-"},
        CasoPrazo{"ASecondDownloadOfTheTableUpdatesIt",
                  std::string(kTermoGuardado) + kTabelaGuardada, Tmd5::_UPDATE, termo(9), 1,
                  "004:30 DIAS prog=1 desc=B00017 vpg=40 ppr=50 adm=12 cli=012345 tab=NOVA"},
        CasoPrazo{"DeleteTakesEveryChildAndTheCustomerLinksAndLeavesTheTable",
                  std::string(kTermoGuardado) + kTabelaGuardada, Tmd5::_DELETE, "{}", 0,
                  "- prog=- desc=- vpg=- ppr=- adm=- cli=- tab=VELHA"},
        CasoPrazo{"DeleteOfATermNotStoredTouchesNothing",
                  "insert into subprazo (codpra, sequen, vence) values ('', 7, '05');",
                  Tmd5::_DELETE, "{}", 0, "- prog=- desc=- vpg=- ppr=- adm=- cli=- tab=-"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TermDownload, ATableReplyWithoutATableWritesNoTable) {
    // Takes the place of the reply registered in SetUp: a successful answer whose OBJ is an empty
    // list.
    standin_.routine("PRAZO_TABELA_PRECO", "CONSULTAR_ITEM", Reply::json(R"({"RET":0,"OBJ":[]})"));
    EXPECT_TRUE(baixar(Tmd5::_INSERT, termo(9)));
    // The special prices are still kind B: they come with the term's own reply, which names table
    // 9, and do not depend on the table's reply. Only tab stays '-'.
    EXPECT_EQ(valor(kEstado), "004:30 DIAS prog=1 desc=B00017 vpg=40 ppr=50 adm=12 cli=- tab=-");
}

// The term's key is stored already: the insert fails and nothing of the reply stays, the price
// table neither.
TEST_F(TermDownload, AnInsertOfAStoredKeyUndoesEverythingAndReportsOnce) {
    // Only the term itself is stored, without children, so any child in the final line could only
    // have come from the failed insert.
    conn_.exec("insert into prazos (idt, codpra, nompra) values (4, '004', 'ANTIGO')");

    // The failure must stay inside the step: no exception reaches the caller, and it shows as one
    // refusal in the log and one report.
    EXPECT_NO_THROW(baixar(Tmd5::_INSERT, termo(9)));
    EXPECT_EQ(recusasLogadas(), 1u);

    // The old name 'ANTIGO' shows that the insert did not turn into an update, and tab=- that the
    // price table did not outlive the failure.
    EXPECT_EQ(valor(kEstado), "004:ANTIGO prog=- desc=- vpg=- ppr=- adm=- cli=- tab=-");
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A failure after the term's price table was written undoes the table with the term.
TEST_F(TermDownload, AFailingChildUndoesTheTermAndItsTable) {
    // The trigger rejects the row for administrator 12, so the failure comes from a child and not
    // from the term's own key. The database is otherwise empty of terms and tables, and whatever
    // remained afterwards would be a partial write.
    conn_.exec(
        "create function recusa() returns trigger language plpgsql as "
        "$$ begin raise exception 'recusado pelo teste'; end $$;"
        "create trigger recusa before insert on prazo_administradora for each row "
        "execute function recusa()");

    EXPECT_NO_THROW(baixar(Tmd5::_INSERT, termo(9)));
    EXPECT_EQ(recusasLogadas(), 1u);

    // Every part is '-': the term, the children written with it and table 9 are undone together,
    // in one transaction.
    EXPECT_EQ(valor(kEstado), "- prog=- desc=- vpg=- ppr=- adm=- cli=- tab=-");
    EXPECT_EQ(relatosDeErro(), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
