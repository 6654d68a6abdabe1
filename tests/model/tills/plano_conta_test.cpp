// The chart of accounts and the account of each kind of transaction against a real server, on
// the tables the script lists build: the kinds' stored ordinals, the lookup by kind, round
// trips, the refusals the steps roll back, and the active flag that is never written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/tills/plano_conta_gerencial.hpp"
#include "model/tills/plano_conta_transacao.hpp"
#include "model/tills/plano_conta_transacao_dao.hpp"
#include "platform/database/errors.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"
#include "support/case_name.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

using T = TtpPlanoContaTransacao;

// One row of the table below: a kind, the ordinal it must have and its spelling. The ordinal is
// typed by hand and not taken from the enum, since only an independent number can show that a kind
// has moved.
struct Tipo {
    T value;
    std::int32_t ordinal;
    const char* name;
};

// Stringizing the enumerator keeps the name equal to it: TIPO(DUCHA, 57) gives Tipo{T::DUCHA, 57,
// "DUCHA"}.
#define TIPO(n, o) \
    Tipo { T::n, o, #n }
// The cloud sends these ordinals in pct_cd_tipo: every kind in its place, none left out.
const Tipo kTipos[] = {
    TIPO(NAO_IDENTIFICADO, 0),
    TIPO(CARTA_FRETE_DUPLICATA, 1),
    TIPO(CARTA_FRETE, 2),
    TIPO(CARTAO_REMESSA, 3),
    TIPO(CHEQUE_DEVOLVIDO, 4),
    TIPO(ACRESCIMO_DUPLICATA, 5),
    TIPO(TRANSFERENCIA, 6),
    TIPO(DESPESA_CHEQUE, 7),
    TIPO(CHEQUE_PAGAR, 8),
    TIPO(MANUAL, 9),
    TIPO(CREDITO_FUNCIONARIO, 10),
    TIPO(CREDITO_FUNCIONARIO_DUPLICATA, 11),
    TIPO(DESCONTO_DUPLICATA, 12),
    TIPO(TAXA_ANTECIPACAO_CARTAO, 13),
    TIPO(NOTA_DUPLICATA, 14),
    TIPO(NOTA, 15),
    TIPO(PRE_PAGO, 16),
    TIPO(CHEQUE_REMESSA, 17),
    TIPO(CARTAO, 18),
    TIPO(SUPRIMENTO, 19),
    TIPO(TITULO_PAGAR, 20),
    TIPO(CHEQUE, 21),
    TIPO(VALE_RECEBIMENTO, 22),
    TIPO(VALE_PAGAMENTO, 23),
    TIPO(CAIXA, 24),
    TIPO(CHEQUE_TROCADO, 25),
    TIPO(TROCO_DUPLICATA, 26),
    TIPO(TITULO_PAGAR_PAGAMENTO, 27),
    TIPO(SERVICO_CAIXA, 28),
    TIPO(TAXA_TRANSACAO, 29),
    TIPO(ACRESCIMO_TITULO_PAGAR, 30),
    TIPO(DESCONTO_TITULO_PAGAR, 31),
    TIPO(DESPESA_USO_CONSUMO, 32),
    TIPO(TROCO_CAIXA, 33),
    TIPO(DESCONTO_VALE_RECEBER, 34),
    TIPO(DESCONTO_VALE_PAGAR, 35),
    TIPO(JUROS_CHEQUE_RECEBER, 36),
    TIPO(EMPRESTIMO, 37),
    TIPO(FUNDO_CAIXA_CREDITO, 38),
    TIPO(FUNDO_CAIXA_DEBITO, 39),
    TIPO(CASH_BACK, 40),
    TIPO(ADIANTAMENTO, 41),
    TIPO(TRANSFERENCIA_BANCARIA, 42),
    TIPO(ORDEM_PAGAMENTO_RECEITA, 43),
    TIPO(ORDEM_PAGAMENTO_DESPESA, 44),
    TIPO(TROCO_CHEQUE_REMESSA, 45),
    TIPO(RECARGA_CELULAR, 46),
    TIPO(EMPRESTIMO_GERADO_TITULO_RECEBER, 47),
    TIPO(TRANSFERENCIA_SANGRIA, 48),
    TIPO(TAXA_TRANSFERENCIA, 49),
    TIPO(FALTA_CAIXA, 50),
    TIPO(SOBRA_CAIXA, 51),
    TIPO(CAIXA_SANGRIA, 52),
    TIPO(DESPESA_ADQUIRENTE, 53),
    TIPO(ACRESCIMO_CARTAO, 54),
    TIPO(DESCONTO_CARTAO, 55),
    TIPO(REMESSA_RECEBIMENTO, 56),
    TIPO(DUCHA, 57),
};
#undef TIPO

// Compares constants only, so it needs neither a database nor the till fixture.
class TipoPlanoContaTransacao : public ::testing::TestWithParam<Tipo> {};

// Runs once for each row of kTipos, so a kind that has moved is reported under its own name. A new
// kind needs its own row there, as nothing here notices an enumerator the table lacks.
TEST_P(TipoPlanoContaTransacao, KeepsItsStoredOrdinal) {
    EXPECT_EQ(static_cast<std::int32_t>(GetParam().value), GetParam().ordinal);
}

// GoogleTest accepts only letters, digits and underscores in these names and refuses duplicates;
// enumerator names meet both demands.
INSTANTIATE_TEST_SUITE_P(Every, TipoPlanoContaTransacao, ::testing::ValuesIn(kTipos),
                         [](const auto& info) { return std::string(info.param.name); });

// The assignments come down whole, as one reply of rows.
TEST(PlanoContaTransacaoLista, IsLoadedFromTheWholeReply) {
    // CAM names the columns once and each row of DAD gives its values in that order, so the fifth
    // value, 42, belongs to pct_cd_tipo. The raw strings are adjacent literals and join into one
    // JSON text.
    const auto list = persistence::TUtilsList<TPlanoContaTransacao>::loadFromJson(
        R"({"RET":"0","CAM":["pct_cd_plano_conta_transacao","pct_cd_plano_conta_gerencial",)"
        R"("pct_fl_tipo","pct_ds_tipo","pct_cd_tipo"],"DAD":[[1,510,"S","Transferência",42],)"
        R"([2,null,"E","Ducha",57]]})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->pct_cd_plano_conta_gerencial, 510);
    EXPECT_EQ(list[0]->pct_ds_tipo, "Transferência");
    // A null account in the reply becomes 0, the same number the lookup by kind gives when there
    // is no account.
    EXPECT_EQ(list[1]->pct_cd_plano_conta_gerencial, 0);
    EXPECT_EQ(list[1]->pct_cd_tipo, static_cast<std::int32_t>(T::DUCHA));
}

// Rows are written here as plain SQL, so a test of a read does not depend on the data access
// classes' own insert.
class PlanoContaTest : public TillsDatabaseTest {
  protected:
    // `conta` is SQL text, so "null" stores NULL and "300" a number. For example, assignment(6,
    // "5", 42) stores account 5 for kind 42 with the description 'Tipo 6'. The account need not
    // exist: the lookup cases use 300 or 510 without storing such an account.
    void assignment(int key, const std::string& conta, int tipo) {
        conn_.exec(
            "insert into plano_conta_transacao (pct_cd_plano_conta_transacao,"
            " pct_cd_plano_conta_gerencial, pct_fl_tipo, pct_ds_tipo, pct_cd_tipo)"
            " values (" +
            std::to_string(key) + ", " + conta + ", 'D', 'Tipo " + std::to_string(key) + "', " +
            std::to_string(tipo) + ")");
    }
    // Only the key varies. Columns left out of the insert, among them plg_bl_ativo, take what the
    // table gives them.
    void account(int key) {
        conn_.exec(
            "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta,"
            " plg_ds_nivel_hierarquia, plg_fl_natureza) values (" +
            std::to_string(key) + ", 'Bancos', '1.1', 'D')");
    }
};

// A lookup case: the stored assignments and the account that must come back for kind 42,
// TRANSFERENCIA_BANCARIA.
struct BuscaCase {
    const char* name;
    // (key, account as SQL, kind) rows stored before the lookup of TRANSFERENCIA_BANCARIA.
    std::vector<std::tuple<int, std::string, int>> rows;
    // 0 stands both for no row of that kind and for a row whose account is NULL; the caller cannot
    // tell them apart.
    std::int32_t expected;
};

// The database fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BuscaPlanoConta : public PlanoContaTest, public ::testing::WithParamInterface<BuscaCase> {};

TEST_P(BuscaPlanoConta, GivesTheFirstRowsAccountOrZeroWithoutLogging) {
    for (const auto& [key, conta, tipo] : GetParam().rows) assignment(key, conta, tipo);
    // Lines logged by the set-up or the inserts must not count against the lookup, which is the
    // only call between here and the check on the log.
    log_.clear();
    EXPECT_EQ(RetornaPlanoContaTransacao(T::TRANSFERENCIA_BANCARIA), GetParam().expected);
    // The streamed front() is evaluated only when the expectation fails, that is, when the log has
    // at least one line.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// Kinds 41 and 43 are the neighbours of 42, so a lookup off by one would return 300 or 301 where 0
// is expected. In TwoRowsOfOneKind, key 7 is inserted before key 3: the expected 520 is the first
// row inserted, while an order by key would give 530.
INSTANTIATE_TEST_SUITE_P(
    Rows, BuscaPlanoConta,
    ::testing::Values(BuscaCase{"NoRow", {}, 0},
                      BuscaCase{"OnlyOtherKinds", {{1, "300", 41}, {2, "301", 43}}, 0},
                      BuscaCase{"NullAccount", {{1, "null", 42}}, 0},
                      BuscaCase{"ItsAccount", {{1, "300", 41}, {2, "510", 42}}, 510},
                      // A fresh table returns its rows in insertion order.
                      BuscaCase{"TwoRowsOfOneKind", {{7, "520", 42}, {3, "530", 42}}, 520}),
    talvery::test::caseName<BuscaCase>);

// Each kind, as the steps name it, finds the account the cloud assigned under its ordinal.
TEST_F(PlanoContaTest, EveryKindFindsTheAccountOfItsOrdinal) {
    // All rows are stored before the first lookup, each with an account of its own, so a lookup
    // that picks the wrong kind gives a visibly wrong number. DUCHA, ordinal 57, gets key 58 and
    // account 1057; the keys start at 1 because the ordinals start at 0.
    for (const Tipo& t : kTipos)
        assignment(t.ordinal + 1, std::to_string(1000 + t.ordinal), t.ordinal);
    // Ordinal 0 is looked up like the others and must give 1000, so NAO_IDENTIFICADO cannot double
    // as a value meaning that no kind was given.
    for (const Tipo& t : kTipos) {
        EXPECT_EQ(RetornaPlanoContaTransacao(t.value), 1000 + t.ordinal) << t.name;
    }
}

// Read hands back an object even when no row matches, so a caller has to test the key for 0, not
// the pointer. The rows 5 and 6 show that the same reads do fill the object when the id exists.
TEST_F(PlanoContaTest, ReadOfAMissingIdHasKeyZero) {
    account(5);
    assignment(6, "5", 42);
    EXPECT_EQ(TPlanoContaGerencialDao::Read(9)->plg_cd_plano_conta, 0);
    EXPECT_EQ(TPlanoContaTransacaoDao::Read(9)->pct_cd_plano_conta_transacao, 0);
    EXPECT_EQ(TPlanoContaGerencialDao::Read(5)->plg_ds_plano_conta, "Bancos");
    EXPECT_EQ(TPlanoContaTransacaoDao::Read(6)->pct_cd_plano_conta_gerencial, 5);
}

// The walk's steps write every stored property with zeros as 0, so a round trip through the
// generic data access is what the next walk reads back.
TEST_F(PlanoContaTest, AccountsAndAssignmentsRoundTrip) {
    const TPlanoContaGerencial conta(
        R"({"OBJ":{"PLG_CD_PLANO_CONTA":11,"PLG_DS_PLANO_CONTA":"Bancos",)"
        R"("PLG_DS_NIVEL_HIERARQUIA":"1.1.02",)"
        R"("PLG_FL_NATUREZA":"D","PLG_CD_TIPO":0,"PLG_BL_ATIVO":true,"PLG_DS_MD5":"m1"}})");
    ASSERT_TRUE(TPlanoContaGerencialDao::incluir(conta, false));
    // The three columns are joined in the order type, level, hash: "0", "1.1.02" and "m1" give
    // "01.1.02m1". In SQL a NULL operand makes the whole || result NULL, so this also proves the
    // type was stored as 0 and not left NULL.
    EXPECT_EQ(scalar("select plg_cd_tipo || plg_ds_nivel_hierarquia || plg_ds_md5"
                     " from plano_conta_gerencial"),
              "01.1.02m1");
    // Same key, with the name, level, nature, type and hash all changed, so a column the update
    // passes over would keep its old value and show in the comparison below.
    const TPlanoContaGerencial alterada(
        R"({"OBJ":{"PLG_CD_PLANO_CONTA":11,"PLG_DS_PLANO_CONTA":"Bancos e caixas",)"
        R"("PLG_DS_NIVEL_HIERARQUIA":"1.1",)"
        R"("PLG_FL_NATUREZA":"C","PLG_CD_TIPO":3,"PLG_BL_ATIVO":true,"PLG_DS_MD5":"m2"}})");
    ASSERT_TRUE(TPlanoContaGerencialDao::alterar(alterada, false));
    const auto lida = TPlanoContaGerencialDao::Read(11);
    EXPECT_FALSE(lida->plg_bl_ativo);  // not stored: every other property comes back
    // Set by hand only to make the two JSON texts comparable, since alterada carries true and a
    // read row does not.
    lida->plg_bl_ativo = true;
    // Comparing the whole serialised object covers every property it writes, including one added
    // later that is not stored.
    EXPECT_EQ(json::write(lida->AsJsonObject()), json::write(alterada.AsJsonObject()));

    // Account 0 means none assigned here; the check after the insert shows that it reaches the
    // table as 0, not as NULL.
    const TPlanoContaTransacao atribuicao(
        R"({"OBJ":{"PCT_CD_PLANO_CONTA_TRANSACAO":4,"PCT_CD_PLANO_CONTA_GERENCIAL":0,)"
        R"("PCT_FL_TIPO":"S","PCT_DS_TIPO":"Transferência bancária","PCT_CD_TIPO":42}})");
    ASSERT_TRUE(TPlanoContaTransacaoDao::incluir(atribuicao, false));
    EXPECT_EQ(scalar("select pct_cd_plano_conta_gerencial from plano_conta_transacao"), "0");
    const TPlanoContaTransacao mudada(
        R"({"OBJ":{"PCT_CD_PLANO_CONTA_TRANSACAO":4,"PCT_CD_PLANO_CONTA_GERENCIAL":11,)"
        R"("PCT_FL_TIPO":"E","PCT_DS_TIPO":"Transferência","PCT_CD_TIPO":42}})");
    ASSERT_TRUE(TPlanoContaTransacaoDao::alterar(mudada, false));
    EXPECT_EQ(json::write(TPlanoContaTransacaoDao::Read(4)->AsJsonObject()),
              json::write(mudada.AsJsonObject()));
    // The lookup follows the update: the assignment of kind 42 went from account 0 to 11, so a
    // later lookup sees the new account.
    EXPECT_EQ(RetornaPlanoContaTransacao(T::TRANSFERENCIA_BANCARIA), 11);
}

// Each case is a record that must be stored, not refused: one required text is empty and the
// insert still has to succeed. The replies use key 2, because the test stores row 1 first.
struct RecusaCase {
    const char* name;
    const char* reply;  // a record with one required text left empty
    // The column whose stored text must be empty; it has to belong to the table that `account`
    // selects.
    const char* column;
    bool account;  // a management account (else an assignment)
};

class CampoObrigatorio : public PlanoContaTest, public ::testing::WithParamInterface<RecusaCase> {};

// An empty text where the column is NOT NULL without a default is written as the empty text:
// the record is stored with the rest of its values, beside the row written before it.
TEST_P(CampoObrigatorio, IsWrittenAsTheEmptyText) {
    // Table, key column and data access class all follow the same flag, so one test body serves
    // both kinds of record.
    const std::string tabela =
        GetParam().account ? "plano_conta_gerencial" : "plano_conta_transacao";
    const std::string chave =
        GetParam().account ? "plg_cd_plano_conta" : "pct_cd_plano_conta_transacao";
    if (GetParam().account) {
        account(1);
        const TPlanoContaGerencial conta(GetParam().reply);
        ASSERT_TRUE(TPlanoContaGerencialDao::incluir(conta, false));
    } else {
        assignment(1, "null", 41);
        const TPlanoContaTransacao atribuicao(GetParam().reply);
        ASSERT_TRUE(TPlanoContaTransacaoDao::incluir(atribuicao, false));
    }
    ASSERT_FALSE(log_.empty());
    // The insert is the last statement logged at this point, and it must contain the empty literal
    // '' and not NULL or a missing column.
    EXPECT_NE(log_.back().find("''"), std::string::npos) << log_.back();
    // The brackets tell the empty text from NULL: the empty text gives "[]", while NULL would make
    // the whole expression NULL. The cast to text also drops the blanks a fixed-length char column
    // would add.
    EXPECT_EQ(scalar("select '[' || " + std::string(GetParam().column) + "::text || ']' from " +
                     tabela + " where " + chave + " = 2"),
              "[]");
    EXPECT_EQ(count(tabela), 2);
}

// Name and Nature leave the member out of the reply, while Level and KindDescription send it as
// "". Both forms must end in the same stored empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, CampoObrigatorio,
    ::testing::Values(
        RecusaCase{
            "Name",
            R"({"OBJ":{"PLG_CD_PLANO_CONTA":2,"PLG_DS_NIVEL_HIERARQUIA":"1","PLG_FL_NATUREZA":"D",)"
            R"("PLG_BL_ATIVO":true}})",
            "plg_ds_plano_conta", true},
        RecusaCase{"Level",
                   R"({"OBJ":{"PLG_CD_PLANO_CONTA":2,"PLG_DS_PLANO_CONTA":"Caixa",)"
                   R"("PLG_DS_NIVEL_HIERARQUIA":"",)"
                   R"("PLG_FL_NATUREZA":"D","PLG_BL_ATIVO":true}})",
                   "plg_ds_nivel_hierarquia", true},
        RecusaCase{"Nature",
                   R"({"OBJ":{"PLG_CD_PLANO_CONTA":2,"PLG_DS_PLANO_CONTA":"Caixa",)"
                   R"("PLG_DS_NIVEL_HIERARQUIA":"1",)"
                   R"("PLG_BL_ATIVO":true}})",
                   "plg_fl_natureza", true},
        RecusaCase{"KindDescription",
                   R"({"OBJ":{"PCT_CD_PLANO_CONTA_TRANSACAO":2,"PCT_CD_PLANO_CONTA_GERENCIAL":5,)"
                   R"("PCT_FL_TIPO":"S","PCT_DS_TIPO":"","PCT_CD_TIPO":42}})",
                   "pct_ds_tipo", false}),
    talvery::test::caseName<RecusaCase>);

// The database guards the reference in both directions: an account in use cannot be deleted, and a
// customer cannot be pointed at an account that is gone.
TEST_F(PlanoContaTest, AnAccountACustomerRefersToCannotBeDeleted) {
    account(8);
    account(9);
    conn_.exec(
        "insert into clientes (idt, cli_cod_a, cli_cd_plano_conta_gerencial)"
        " values (1, '000001', 8)");
    EXPECT_THROW(TPlanoContaGerencialDao::excluir(*TPlanoContaGerencialDao::Read(8)),
                 db::ForeignKeyViolation);
    // Account 9 has no customer, so its deletion succeeds, which also shows that the refusal just
    // before left the data access usable.
    EXPECT_TRUE(TPlanoContaGerencialDao::excluir(*TPlanoContaGerencialDao::Read(9)));
    EXPECT_EQ(scalar("select string_agg(plg_cd_plano_conta::text, ',') from plano_conta_gerencial"),
              "8");
    // Account 9 was deleted above, so the update must fail and the customer keeps account 8.
    EXPECT_THROW(conn_.exec("update clientes set cli_cd_plano_conta_gerencial = 9"),
                 db::ForeignKeyViolation);
}

// What the reply says about the active flag and what the object must hold after parsing it.
struct AtivoCase {
    const char* name;
    // Spliced into the JSON as it stands, so it brings its own leading comma; the empty text
    // leaves the member out.
    const char* member;  // the reply's active flag
    bool expected;
};

// Runs the insert and the update for a flag that is false, true or missing; the stored row must be
// the same in all three.
class AtivoNaoGravado : public PlanoContaTest, public ::testing::WithParamInterface<AtivoCase> {};

// The flag decides whether the step stores the account; the stored row keeps the column's
// default, whatever the object carried, through an insert and an update.
TEST_P(AtivoNaoGravado, IsCarriedButNeverWritten) {
    // The first piece is made a std::string because two character pointers cannot be added. With
    // the member empty, the text ends in "D"}} and is still valid JSON.
    const std::string reply =
        std::string(R"({"OBJ":{"PLG_CD_PLANO_CONTA":3,"PLG_DS_PLANO_CONTA":"Caixa",)") +
        R"("PLG_DS_NIVEL_HIERARQUIA":"1","PLG_FL_NATUREZA":"D")" + GetParam().member + "}}";
    const TPlanoContaGerencial conta(reply);
    EXPECT_EQ(conta.plg_bl_ativo, GetParam().expected);
    ASSERT_TRUE(TPlanoContaGerencialDao::incluir(conta, false));
    ASSERT_TRUE(TPlanoContaGerencialDao::alterar(conta, false));
    // True in the False and Missing cases too, so the value comes from the column and not from the
    // object.
    EXPECT_EQ(scalar("select plg_bl_ativo::text from plano_conta_gerencial"), "true");
    // The log is searched before the Read below, so these lines cover the insert and the update:
    // neither may name the column.
    for (const auto& line : log_) EXPECT_EQ(line.find("plg_bl_ativo"), std::string::npos) << line;
    // The row holds true, yet the object read back says false. Code that needs the flag must take
    // it from the reply, never from a stored account.
    EXPECT_FALSE(TPlanoContaGerencialDao::Read(3)->plg_bl_ativo);
}

INSTANTIATE_TEST_SUITE_P(Flags, AtivoNaoGravado,
                         ::testing::Values(AtivoCase{"False", R"(,"PLG_BL_ATIVO":false)", false},
                                           AtivoCase{"True", R"(,"PLG_BL_ATIVO":true)", true},
                                           AtivoCase{"Missing", "", false}),
                         talvery::test::caseName<AtivoCase>);

// The company fixture registers no till class: the program's own start-up does, and the lookup
// runs on its main data module's connection without a line in its log.
class PlanoContaNoInicio : public CompanyDatabaseTest {};

// Kind 42 has a row and kind 57 has none, so the lookup is seen both finding an account and
// falling back to 0 on the application's connection.
TEST_F(PlanoContaNoInicio, TheLookupRunsAfterTheServicesOwnRegistration) {
    conn_.exec(
        "insert into plano_conta_transacao (pct_cd_plano_conta_transacao,"
        " pct_cd_plano_conta_gerencial, pct_ds_tipo, pct_cd_tipo) values (1, 77, 'T', 42)");
    // Declared before the application, so it is destroyed after it and the directory outlives
    // whatever the application writes there.
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    // Points the main data module at the test database. Without this the lookup would not see the
    // row inserted through conn_.
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(RetornaPlanoContaTransacao(T::TRANSFERENCIA_BANCARIA), 77);
    EXPECT_EQ(RetornaPlanoContaTransacao(T::DUCHA), 0);
    // Searches the log files below the application's root, not log_, since the lookup ran on the
    // main data module's connection.
    EXPECT_EQ(logsBelow(raiz.path()).find("plano_conta_transacao"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
