// Accumulated awards, their items and customer links, the customer award factors and the award
// payment terms and redeemable products, against the site schema the service builds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "loyalty_database.hpp"
#include "model/loyalty/cliente_premiacao_acumulada_dao.hpp"
#include "model/loyalty/cliente_premiacao_dao.hpp"
#include "model/loyalty/premiacao_acumulada_dao.hpp"
#include "model/loyalty/premiacao_acumulada_item_dao.hpp"
#include "model/loyalty/premiacao_prazo_dao.hpp"
#include "model/loyalty/premiacao_produto_resgate_dao.hpp"
#include "service/integration/md5.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

using service::TwsTalvery::TTabela;

// What an award download does with one record: insert or update it from the cloud's reply,
// or read it by its identifier and delete what was read.
struct Operacoes {
    // The three calls are kept as std::function so that one test body can drive DAOs whose entity
    // types differ: the packet text goes in, and the concrete entity is built inside the lambda.
    std::function<void(const std::string&)> incluir;
    std::function<void(const std::string&)> alterar;
    // Takes an identifier, not a packet, because the delete works on an entity that was read
    // first. The result of Read is dereferenced unchecked, so Read has to return an object even
    // when no row has that identifier.
    std::function<void(int)> excluir;
};

// Binds one DAO and its entity class to the common signatures. Each instantiation is a plain
// function, so the case table can hold its address and the lambdas are made only when the test
// calls it.
template <class Dao, class Entity>
Operacoes operacoes() {
    return {[](const std::string& p) { Dao::incluir(Entity(p), false); },
            [](const std::string& p) { Dao::alterar(Entity(p), false); },
            [](int id) { Dao::excluir(*Dao::Read(id)); }};
}

// One row describes a whole life cycle for one table. The packets depend on each other: `inserted`
// must carry kDigest, `updated` must repeat the identifier of `inserted`, and `absent` must use a
// different one, otherwise the step that expects no change would alter the stored row.
struct AwardCase {
    const char* name;
    Operacoes (*ops)();
    const char* table;
    const char* key;
    // Selects the digest query for this table; the test expects the identifier in its first column
    // and the digest in its second.
    TTabela walk;
    const char* inserted;     // reply packet of the insert
    const char* updated;      // reply packet of the update, same identifier
    const char* absent;       // reply packet of an identifier with no row
    // Pasted into the SELECT as it stands, so its order fixes the order of the '|'-separated
    // values in afterInsert and afterUpdate. Adding a column here means extending both texts.
    const char* columns;      // what the test reads back
    const char* afterInsert;  // those columns after the insert
    const char* afterUpdate;  // and after the update
};

// Upper and lower case are mixed on purpose of the comparison: a digest folded to either case on
// its way through the table would no longer be equal. The `inserted` packets below spell out the
// same text and must change with it.
constexpr const char* kDigest = "9F86d081884c7d659a2feaa0c55ad015";

// The packets vary in form: OBJ as an object, OBJ as an array with some upper-case names, and
// CAM/DAD with names and rows apart. The first update also leaves members out: tipo_minimo goes
// from 2 to 0 and expiracao_meses from 12 to 0, so an update writes absent members as 0 and does
// not keep the old value. Expected decimals show the scale of the column, so 1.5 reads back as
// 1.500 in one column while 0.25 stays 0.25 in another.
const AwardCase kAwards[] = {
    {"premiacao_acumulada", &operacoes<TPremiacaoAcumuladaDao, TPremiacaoAcumulada>,
     "premiacao_acumulada", "pac_cd_premiacao_acumulada", TTabela::PAC,
     R"({"RET":"0","OBJ":{"pac_cd_premiacao_acumulada":10,"pac_ds_premiacao_acumulada":"Prêmio)"
     R"( Verão","pac_cd_rede":3,"pac_ds_md5":"9F86d081884c7d659a2feaa0c55ad015","pac_cd_tipo":0,)"
     R"("pac_cd_tipo_minimo":2,"pac_cd_saldo_negativo":0,"pac_cd_expiracao_meses":12},)"
     R"("PRAZO":{"OBJ":[]}})",
     R"({"RET":"0","OBJ":[{"PAC_CD_PREMIACAO_ACUMULADA":10,"PAC_DS_PREMIACAO_ACUMULADA":"Inverno",)"
     R"("pac_cd_rede":3,"pac_ds_md5":"x2","pac_cd_tipo":1}]})",
     R"({"RET":"0","OBJ":{"pac_cd_premiacao_acumulada":11,"pac_ds_premiacao_acumulada":"Outro",)"
     R"("pac_cd_rede":3,"pac_ds_md5":"x3"}})",
     "pac_ds_premiacao_acumulada, pac_cd_rede, pac_cd_tipo, pac_cd_tipo_minimo, "
     "pac_cd_saldo_negativo, pac_cd_expiracao_meses",
     "Prêmio Verão|3|0|2|0|12", "Inverno|3|1|0|0|0"},
    {"premiacao_acumulada_item", &operacoes<TPremiacaoAcumuladaItemDao, TPremiacaoAcumuladaItem>,
     "premiacao_acumulada_item", "pai_cd_premiacao_acumul_item", TTabela::PAI,
     // The award 99 is not stored: items of an award still to come are kept all the same.
     R"({"RET":"0","CAM":["pai_cd_premiacao_acumul_item","pai_cd_premiacao_acumulada",)"
     R"("pai_cd_produto","pai_vl_quant_min_premiacao","pai_vl_fator_premiacao","pai_ds_md5",)"
     R"("pai_vl_quant_vias_cupom"],"DAD":[[20,99,5,0,1.5,"9F86d081884c7d659a2feaa0c55ad015",2]]})",
     R"({"RET":"0","OBJ":{"pai_cd_premiacao_acumul_item":20,"pai_cd_premiacao_acumulada":99,)"
     R"("pai_cd_produto":6,"pai_vl_quant_min_premiacao":2.125,"pai_vl_fator_premiacao":0,)"
     R"("pai_ds_md5":"y2","pai_vl_quant_vias_cupom":1}})",
     R"({"RET":"0","OBJ":{"pai_cd_premiacao_acumul_item":21,"pai_cd_premiacao_acumulada":99,)"
     R"("pai_cd_produto":7,"pai_vl_quant_min_premiacao":1,"pai_vl_fator_premiacao":1,)"
     R"("pai_ds_md5":"y3","pai_vl_quant_vias_cupom":1}})",
     "pai_cd_premiacao_acumulada, pai_cd_produto, pai_vl_quant_min_premiacao, "
     "pai_vl_fator_premiacao, pai_vl_quant_vias_cupom",
     "99|5|0.000|1.500|2", "99|6|2.125|0.000|1"},
    {"cliente_premiacao_acumulada",
     &operacoes<TClientePremiacaoAcumuladaDao, TClientePremiacaoAcumulada>,
     "cliente_premiacao_acumulada", "cpa_cd_cliente_premiacao_acum", TTabela::CPA,
     R"({"RET":"0","OBJ":{"cpa_cd_cliente_premiacao_acum":30,"cpa_cd_cliente":77,)"
     R"("cpa_cd_premiacao_acumulada":99,"cpa_ds_md5":"9F86d081884c7d659a2feaa0c55ad015",)"
     R"("cpa_vl_resgate_minimo":0,"cpa_vl_fator_moeda":0.25,"cpa_fl_bc_preco_venda":"V",)"
     R"("cpa_vl_resgate_maximo":0}})",
     R"({"RET":"0","OBJ":{"cpa_cd_cliente_premiacao_acum":30,"cpa_cd_cliente":78,)"
     R"("cpa_cd_premiacao_acumulada":99,"cpa_ds_md5":"z2","cpa_vl_resgate_minimo":10.5,)"
     R"("cpa_vl_fator_moeda":1,"cpa_fl_bc_preco_venda":"P","cpa_vl_resgate_maximo":100}})",
     R"({"RET":"0","OBJ":{"cpa_cd_cliente_premiacao_acum":31,"cpa_cd_cliente":79,)"
     R"("cpa_cd_premiacao_acumulada":99,"cpa_ds_md5":"z3"}})",
     "cpa_cd_cliente, cpa_vl_resgate_minimo, cpa_vl_fator_moeda, cpa_fl_bc_preco_venda, "
     "cpa_vl_resgate_maximo",
     "77|0.000|0.25|V|0.000", "78|10.500|1.00|P|100.000"},
};

class AwardTables : public LoyaltyDatabaseTest, public ::testing::WithParamInterface<AwardCase> {
  protected:
    std::string stored(int id) {
        const AwardCase& c = GetParam();
        return row(std::string("select ") + c.columns + " from " + c.table + " where " + c.key +
                   " = " + std::to_string(id));
    }
    // Counts the whole table without a filter, so a row written under an unexpected identifier is
    // noticed too.
    std::int64_t rows() { return count(GetParam().table); }
};

// The steps build on each other and on one stored row: insert, digest query, update, the two
// operations on absent identifiers, then the delete. Moving the delete forward would leave the
// earlier checks nothing to compare.
TEST_P(AwardTables, InsertUpdateAndDeleteFollowTheCloudAndAbsentIdentifiersChangeNothing) {
    const AwardCase& c = GetParam();
    const Operacoes ops = c.ops();

    ops.incluir(c.inserted);
    // The identifier is taken from the table, not from the packet, which proves that the key
    // column was filled. Exactly one row is required before its text is read and converted.
    const auto r = conn_.exec(std::string("select ") + c.key + " from " + c.table);
    ASSERT_EQ(r.rows(), 1);
    const int id = std::stoi(r.getText(0, 0));
    EXPECT_EQ(stored(id), c.afterInsert);

    // The walk reads the digest back exactly as the cloud sent it.
    const auto walk = conn_.exec(service::TwsTalvery::getQryMd5(c.walk));
    // Stops the test here if the query gives no row, since the next lines read row 0.
    ASSERT_EQ(walk.rows(), 1);
    EXPECT_EQ(walk.getText(0, 0), std::to_string(id));
    EXPECT_EQ(walk.getText(0, 1), kDigest);

    ops.alterar(c.updated);
    EXPECT_EQ(stored(id), c.afterUpdate);

    // An update of an identifier with no row is no insert; a delete of one deletes nothing.
    ops.alterar(c.absent);
    // For the first case this is 1010, far from the stored 10 and the absent 11.
    ops.excluir(id + 1000);
    // The count catches an update that inserted and a delete that removed the row; the next check
    // catches one that changed the wrong row, such as "Inverno" turning into "Outro".
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(id), c.afterUpdate);

    ops.excluir(id);
    EXPECT_EQ(rows(), 0);
}

// Runs the test once per row of kAwards; a further award table needs only a new row there.
INSTANTIATE_TEST_SUITE_P(Tables, AwardTables, ::testing::ValuesIn(kAwards),
                         talvery::test::caseName<AwardCase>);

// ---- Customer award factors ------------------------------------------------------------------

TClientePremiacaoDao::List fatores(
    std::initializer_list<std::tuple<const char*, const char*, double>> rows) {
    TClientePremiacaoDao::List list;
    for (const auto& [cliente, produto, fator] : rows) {
        auto p = std::make_unique<TClientePremiacao>();
        p->cpr_ds_cliente_referencia = cliente;
        p->cpr_ds_referencia_produto = produto;
        p->cpr_vl_fator_premiacao = fator;
        p->cpr_vl_quant_min_premiacao = 0;
        // Not zero on purpose of the later check: a lookup that gives 0 then shows that the value
        // did not pass through the table.
        p->cpr_cd_cliente = 500;  // the cloud's identifiers travel in the packet only
        list.push_back(std::move(p));
    }
    return list;
}

class AwardFactors : public LoyaltyDatabaseTest {};

TEST_F(AwardFactors, AreListedAndDeletedByTheExactCustomerCode) {
    // One pair twice (no key constraint), a code with a quote, one with a blank, one without.
    ASSERT_TRUE(TClientePremiacaoDao::incluir(
        fatores({{"O'B", "00001", 1.5}, {"O'B", "00001", 2}, {"O'B", "00002", 3},
                 {"A B", "00001", 4}, {"AB", "00001", 5}})));
    // Five factors go in with a single INSERT, unlike the award DAOs above, which take one entity
    // per call.
    EXPECT_EQ(logged("INSERT INTO cliente_premiacao").size(), 1u) << "one statement per list";
    EXPECT_EQ(count("cliente_premiacao"), 5);

    struct Lookup {
        const char* code;
        std::size_t found;
    };
    // "A B" and "AB" must stay apart, so blanks count, and "A" must find nothing, so a prefix is
    // no match. The last code contains quotes and has to be compared as plain text, which equals
    // no stored code.
    for (const Lookup& l : {Lookup{"O'B", 3}, Lookup{"A B", 1}, Lookup{"AB", 1}, Lookup{"A", 0},
                            Lookup{"' or ''='", 0}}) {
        SCOPED_TRACE(l.code);
        const auto list = TClientePremiacaoDao::getPremiacaoPorCliente(l.code);
        ASSERT_EQ(list.size(), l.found);
        for (const auto& p : list) {
            EXPECT_EQ(p->cpr_ds_cliente_referencia, l.code);
            EXPECT_EQ(p->cpr_cd_cliente, 0) << "not stored";
        }
    }

    // The pair stored twice: the first DELETE takes both rows, the second finds none.
    log_.clear();
    TClientePremiacaoDao::excluirListaPorCliente("O'B");
    // One DELETE is sent for each row listed, three here, although the rows form only two distinct
    // pairs.
    EXPECT_EQ(logged("DELETE").size(), 3u);
    EXPECT_EQ(count("cliente_premiacao", "cpr_ds_cliente_referencia = 'O''B'"), 0);
    // Of the five rows, those of "A B" and "AB" remain.
    EXPECT_EQ(count("cliente_premiacao"), 2);

    log_.clear();
    // With no row listed for the code there is nothing to loop over, so no statement is sent at
    // all.
    TClientePremiacaoDao::excluirListaPorCliente("ninguem");
    EXPECT_TRUE(logged("DELETE").empty());
}

TEST_F(AwardFactors, AnEmptyListWritesNothing) {
    // An empty list counts as success. An INSERT without any row of values would not be valid SQL,
    // so no statement may be sent.
    EXPECT_TRUE(TClientePremiacaoDao::incluir(TClientePremiacaoDao::List{}));
    EXPECT_TRUE(logged("INSERT").empty());
}

// ---- Award payment terms and redeemable products ---------------------------------------------

class AwardLists : public LoyaltyDatabaseTest {
  protected:
    // Awards 10 and 11 must be stored before any term: the database ties terms to their award, as
    // the refused delete below shows. The payment terms 7 and 8 come from the base fixture, so its
    // SetUp runs first.
    void SetUp() override {
        LoyaltyDatabaseTest::SetUp();
        for (int award : {10, 11}) {
            TPremiacaoAcumulada p;
            p.pac_cd_premiacao_acumulada = award;
            p.pac_ds_premiacao_acumulada = "Premio";
            p.pac_cd_rede = 1;
            p.pac_ds_md5 = "m";
            TPremiacaoAcumuladaDao::incluir(p, false);
        }
    }

    // The award's terms and products of the reply, as the award download writes them.
    void gravar(const std::string& reply) {
        for (const auto& t : persistence::TUtilsList<TPremiacaoPrazo>::loadFromJsonByTag(reply,
                                                                                        "PRAZO")) {
            // The check for key 0 is made by this helper before the DAO is called, so a test that
            // calls the DAO directly does not get it.
            if (t->prp_cd_premiacao_prazo != 0) TPremiacaoPrazoDao::incluir(*t, false);
        }
        for (const auto& p : persistence::TUtilsList<TPremiacaoProdutoResgate>::loadFromJsonByTag(
                 reply, "PRODUTO_RESGATE")) {
            // In the next test the product row [0,10,52] is dropped here, leaving 50 for award 10
            // and 51 for award 11.
            if (p->ppr_cd_premiacao_produto_resgate != 0) {
                TPremiacaoProdutoResgateDao::incluir(*p, false);
            }
        }
    }
};

TEST_F(AwardLists, ClearingOneAwardLeavesTheOthersAndLogsTheBareColumn) {
    // The award key as a number and as numeric text.
    gravar(R"({"RET":"0","PRAZO":{"OBJ":[{"prp_cd_premiacao_prazo":1,)"
           R"("prp_cd_premiacao_acumulada":10,"prp_cd_prazo":7},{"prp_cd_premiacao_prazo":2,)"
           R"("prp_cd_premiacao_acumulada":"11","prp_cd_prazo":7}]},)"
           R"("PRODUTO_RESGATE":{"CAM":["ppr_cd_premiacao_produto_resgate",)"
           R"("ppr_cd_premiacao_acumulada","ppr_cd_produto"],"DAD":[[1,10,50],[2,11,51],[0,10,52]]}})");
    EXPECT_EQ(row("select string_agg(prp_cd_premiacao_acumulada::text, ',' order by 1) "
                  "from premiacao_prazo"),
              "10,11");
    EXPECT_EQ(count("premiacao_produto_resgate"), 2) << "an element keyed 0 is not inserted";

    // Cleared after the inserts, so the positions in log_ checked below count from the first
    // LimpaTabela.
    log_.clear();
    TPremiacaoPrazoDao::LimpaTabela(10);
    TPremiacaoProdutoResgateDao::LimpaTabela(10);
    TPremiacaoPrazoDao::LimpaTabela(12);  // an award without rows: nothing, no error
    // Term 1 belonged to award 10 and is gone; term 2, whose award came as the text "11", stays.
    EXPECT_EQ(row("select string_agg(prp_cd_premiacao_prazo::text, ',') from premiacao_prazo"),
              "2");
    EXPECT_EQ(row("select string_agg(ppr_cd_produto::text, ',') from premiacao_produto_resgate"),
              "51");
    // Three entries show that LimpaTabela sends its statement even for award 12, which has no
    // rows. The size must be right before log_[0] and log_[1] are read.
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_NE(log_[0].find("delete from premiacao_prazo"), std::string::npos) << log_[0];
    // The two blanks before the equals sign are part of the expected text, so a change in how the
    // condition is put together fails here.
    EXPECT_NE(log_[0].find(" prp_cd_premiacao_acumulada  = 10"), std::string::npos) << log_[0];
    EXPECT_EQ(log_[0].find("premiacao_prazo.prp_cd"), std::string::npos) << log_[0];
    EXPECT_NE(log_[1].find("delete from premiacao_produto_resgate"), std::string::npos);
    EXPECT_NE(log_[1].find(" ppr_cd_premiacao_acumulada  = 10"), std::string::npos) << log_[1];
}

TEST_F(AwardLists, TheDatabaseRefusesTermsThatBreakItsRules) {
    gravar(R"({"PRAZO":{"OBJ":{"prp_cd_premiacao_prazo":1,"prp_cd_premiacao_acumulada":"10",)"
           R"("prp_cd_prazo":7}}})");
    struct Refused {
        const char* name;
        std::function<void()> run;
    };
    // Builds the term in code and calls the DAO directly, so each case can break one rule. The
    // award key is a text member, which is why a value such as "dez" can get as far as the
    // database.
    const auto termo = [](int key, const char* award, int prazo) {
        TPremiacaoPrazo t;
        t.prp_cd_premiacao_prazo = key;
        t.prp_cd_premiacao_acumulada = award;
        t.prp_cd_prazo = prazo;
        TPremiacaoPrazoDao::incluir(t, false);
    };
    // Each case is valid but for one thing. 999 is not in prazos; key 3 is new but the pair 10 and
    // 7 is already stored under key 1; "dez" comes with the valid term 8; and award 10 still has
    // term 1.
    const Refused refused[] = {
        {"a term without its prazos row", [&] { termo(2, "10", 999); }},
        {"a second term of the same pair", [&] { termo(3, "10", 7); }},
        {"an award key that is no number", [&] { termo(4, "dez", 8); }},
        {"the delete of an award whose terms are still there",
         [] { TPremiacaoAcumuladaDao::excluir(*TPremiacaoAcumuladaDao::Read(10)); }},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        // Accepts an exception of any type, so it shows that the statement failed but not which
        // rule refused it.
        EXPECT_ANY_THROW(r.run());
    }
    // Only the term stored at the start is left, and both awards from SetUp are still there, so no
    // refused statement had a partial effect.
    EXPECT_EQ(count("premiacao_prazo"), 1);
    EXPECT_EQ(count("premiacao_acumulada"), 2);
}

}  // namespace
}  // namespace talvery::model::test
