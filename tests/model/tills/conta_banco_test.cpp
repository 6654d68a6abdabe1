// Banks and accounts through the generic data access and the account pruning, against the site
// schema: absent rows, the bank identifier that is never stored, the two columns named otherwise
// than their properties, zero integers, and a pruning list that must never empty the table.
#include <gtest/gtest.h>

#include <string>

#include "framework/persistence/utils_list.hpp"
#include "model/tills/banco.hpp"
#include "model/tills/conta_dao.hpp"
#include "support/case_name.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

// Checks banks and accounts on the site schema, from the JSON of a download to the stored row and
// back, and then the ways their tables are emptied or pruned. Objects are built by TUtilsList,
// stored and read through TBancoDao and TContaDao, and compared with the columns by direct SQL, so
// that an error made equally in writing and reading still shows. Parameterised suites cover column
// shapes, whole-table deletes and pruning lists. The delete and pruning suites start from the
// accounts of tresContas and also examine the logged statement, because the right rows could be
// left by the wrong command.
class ContaBancoTest : public TillsDatabaseTest {
  protected:
    // Accounts 1, 2 and 3, as the download leaves them.
    void tresContas() {
        // The columns not given here fall back to their schema defaults or null; code, name,
        // reference and hash are given explicitly.
        conn_.exec("insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_ds_md5)"
                   " values (1, 'Caixa', 'CX', 'a'), (2, 'Cofre', 'CF', 'b'),"
                   " (3, 'Banco', 'BC', 'c')");
    }
    // Returns the remaining account codes as sorted text, for example "1,3". string_agg gives null
    // over no rows, so coalesce turns an empty table into an empty string that can be compared.
    std::string codigos() {
        return scalar("select coalesce(string_agg(con_cd_conta::text, ',' order by con_cd_conta),"
                      " '') from conta");
    }
};

// A read without a match returns an object with empty fields, not a null pointer, for a text key
// as well as for a numeric one.
TEST_F(ContaBancoTest, ReadOfAMissingRowGivesTheEmptyObject) {
    EXPECT_EQ(TBancoDao::Read("001")->ban_ds_codigo_banco, "");
    EXPECT_EQ(TContaDao::Read(77)->con_cd_conta, 0);
}

// The bank's key is its text code. The cloud identifier exists only on the object that came from
// the JSON, so a bank read from the table has 0 there.
TEST_F(ContaBancoTest, ABankIsStoredByItsCodeAndReadBackWithoutTheCloudIdentifier) {
    const auto bancos = persistence::TUtilsList<TBanco>::loadFromJson(
        R"({"RET":0,"OBJ":[{"BAN_DS_CODIGO_BANCO":"341","BAN_DS_BANCO":"Banco Itaú",)"
        R"("BAN_CD_BANCO":88}]})");
    ASSERT_EQ(bancos.size(), 1u);
    // Confirms that 88 did arrive from the JSON; otherwise the 0 checked after reading back would
    // prove nothing about storing.
    ASSERT_EQ(bancos[0]->ban_cd_banco, 88);
    EXPECT_TRUE(TBancoDao::incluir(*bancos[0], false));
    EXPECT_EQ(scalar("select codban || '/' || nomban from banco"), "341/Banco Itaú");

    const auto lido = TBancoDao::Read("341");
    EXPECT_EQ(lido->ban_ds_codigo_banco, "341");
    EXPECT_EQ(lido->ban_ds_banco, "Banco Itaú");
    EXPECT_EQ(lido->ban_cd_banco, 0);
}

// Two properties differ from their columns: con_bl_integra_cofre is stored in
// con_bl_sangria_cofre, and con_ds_chave_bank_talvery in con_ds_chave_talvery_bank. The test takes
// both through insert, read and update, together with integers whose value is 0.
TEST_F(ContaBancoTest, RenamedColumnsAndZeroIntegersSurviveInsertUpdateAndRead) {
    const auto contas = persistence::TUtilsList<TConta>::loadFromJson(
        R"({"RET":0,"OBJ":[{"CON_CD_CONTA":12,"CON_DS_CONTA":"Cofre","CON_DS_REFERENCIA":"CF",)"
        R"("CON_DS_MD5":"d41d8cd98f00b204e9800998ecf8427e","CON_BL_INTEGRA_COFRE":true,)"
        R"("CON_DS_CHAVE_BANK_TALVERY":"chave-7","CON_BL_TRANSF_SAQUE":true,)"
        R"("CON_CD_CONTA_DEST_SAQUE":0,"CON_CD_SEQUENCIAL":0}]})");
    ASSERT_EQ(contas.size(), 1u);
    TConta& conta = *contas[0];
    EXPECT_TRUE(TContaDao::incluir(conta, false));
    // Joining with || gives null as soon as one part is null, so the expected text also proves
    // that the zeros were stored as 0. con_cd_fornecedor is not in the JSON and is still written
    // as 0.
    EXPECT_EQ(scalar("select con_bl_sangria_cofre::text || '/' || con_ds_chave_talvery_bank ||"
                     " '/' || con_cd_sequencial || '/' || con_cd_conta_dest_saque || '/' ||"
                     " con_cd_fornecedor from conta where con_cd_conta = 12"),
              "true/chave-7/0/0/0");

    auto lida = TContaDao::Read(12);
    EXPECT_EQ(lida->con_cd_conta, 12);
    EXPECT_TRUE(lida->con_bl_integra_cofre);
    EXPECT_EQ(lida->con_ds_chave_bank_talvery, "chave-7");
    EXPECT_TRUE(lida->con_bl_transf_saque);

    // The new values include false and 0, which an update that skipped default-looking values
    // would leave out.
    lida->con_bl_integra_cofre = false;
    lida->con_ds_chave_bank_talvery = "chave-8";
    lida->con_cd_conta_dest_saque = 0;
    lida->con_cd_fornecedor = 0;
    EXPECT_TRUE(TContaDao::alterar(*lida, false));
    // No where clause is needed, as the table holds just the one account.
    EXPECT_EQ(scalar("select con_bl_sangria_cofre::text || '/' || con_ds_chave_talvery_bank ||"
                     " '/' || con_cd_conta_dest_saque || '/' || con_cd_fornecedor from conta"),
              "false/chave-8/0/0");
    const auto relida = TContaDao::Read(12);
    EXPECT_FALSE(relida->con_bl_integra_cofre);
    EXPECT_EQ(relida->con_ds_chave_bank_talvery, "chave-8");
}

// One column and the definition the schema must give it, compared as a single text.
struct ColunaCase {
    const char* tabela;
    const char* coluna;
    const char* forma;  // type, then " not null" and " default ..." where they apply
};

void PrintTo(const ColunaCase& c, std::ostream* os) { *os << c.tabela << "." << c.coluna; }

class FormaDasColunas : public ContaBancoTest, public ::testing::WithParamInterface<ColunaCase> {};

// Builds the definition from PostgreSQL's catalog: type with length, then the not null mark, then
// the default. con_bl_sangria_cofre, for example, becomes "boolean" plus " not null" plus "
// default false". The default is joined with a left join because a column without one has no row
// in pg_attrdef and would otherwise vanish from the result.
TEST_P(FormaDasColunas, TheSiteSchemaGivesTheRecordsShape) {
    const ColunaCase& c = GetParam();
    EXPECT_EQ(scalar("select format_type(a.atttypid, a.atttypmod) ||"
                     " case when a.attnotnull then ' not null' else '' end ||"
                     " coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')"
                     " from pg_attribute a join pg_class t on t.oid = a.attrelid"
                     " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
                     " where t.relname = '" + std::string(c.tabela) +
                     "' and a.attname = '" + c.coluna + "'"),
              c.forma);
}

// The expected texts use PostgreSQL's own spelling, such as "character varying(3)" for varchar(3)
// and the extra parentheses and cast in the md5 default. A shorter spelling with the same meaning
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Colunas, FormaDasColunas,
    ::testing::Values(
        ColunaCase{"banco", "codban", "character varying(3) not null"},
        ColunaCase{"conta", "con_cd_conta", "integer not null"},
        ColunaCase{"conta", "con_ds_conta", "character varying(60) not null"},
        ColunaCase{"conta", "con_ds_referencia", "character varying(5) not null"},
        ColunaCase{"conta", "con_ds_md5",
                   "character varying(32) not null default md5((random())::text)"},
        ColunaCase{"conta", "con_bl_sangria_cofre", "boolean not null default false"},
        ColunaCase{"conta", "con_bl_transf_saque", "boolean default false"},
        ColunaCase{"transferencia_bancaria", "ven_ds_referencia",
                   "character varying(20) not null"},
        ColunaCase{"transferencia_bancaria", "trb_vl_transferencia_bancaria",
                   "numeric(18,2) not null"},
        ColunaCase{"transferencia_bancaria", "trb_cd_tipo", "integer default 1"},
        ColunaCase{"transferencia_bancaria", "trb_ds_codigo_banco", "character varying(3)"},
        ColunaCase{"transferencia_bancaria", "trb_cd_vale", "bigint"},
        ColunaCase{"transferencia_bancaria", "trb_ds_pix_endtoendid",
                   "character varying(200)"},
        ColunaCase{"transferencia_bancaria", "trb_cd_caixa_funcionario", "integer"},
        ColunaCase{"caixa_funcionario", "cxf_cd_funcionario", "integer"}),
    [](const auto& info) {
        // GoogleTest needs a distinct name for each case of a suite, so the index is passed along
        // with the column.
        return talvery::test::indexedName(info.index, info.param.coluna);
    });

// Compares the constraints by name and definition, ordered by name so that the joined text is
// stable, and then tries the foreign key in practice.
TEST_F(ContaBancoTest, KeysAndTheBankForeignKeyHoldOnTheSiteSchema) {
    EXPECT_EQ(scalar("select string_agg(conname || ':' || pg_get_constraintdef(oid), ';'"
                     " order by conname) from pg_constraint where conrelid ="
                     " 'public.transferencia_bancaria'::regclass"),
              "transferencia_bancaria_pkey:PRIMARY KEY (trb_cd_transferencia_bancaria);"
              "transferencia_bancaria_trb_ds_codigo_banco_fkey:FOREIGN KEY (trb_ds_codigo_banco)"
              " REFERENCES banco(codban)");
    EXPECT_EQ(scalar("select pg_get_constraintdef(oid) from pg_constraint where conrelid ="
                     " 'public.conta'::regclass and contype = 'p'"),
              "PRIMARY KEY (con_cd_conta)");
    // No bank 999 has been inserted, so the transfer must be refused.
    EXPECT_THROW(conn_.exec("insert into transferencia_bancaria (ven_ds_referencia, trb_cd_conta,"
                            " trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria,"
                            " trb_ds_codigo_banco) values ('1', 1, '2026-03-05', 1, '999')"),
                 std::exception);
}

// Both tables are emptied whole, each by its own statement, and the other table stays.
struct LimpezaCase {
    const char* name;
    // The delete under test, held as a plain function pointer so that both tables share one test
    // body.
    void (*limpaTabela)();
    const char* tabela;
    // The table that must keep its rows.
    const char* outra;
    const char* comando;  // as the log shows it, translated
};

void PrintTo(const LimpezaCase& c, std::ostream* os) { *os << c.name; }

class LimpaTabela : public ContaBancoTest, public ::testing::WithParamInterface<LimpezaCase> {};

// Fills both tables, three accounts and two banks, so that a delete on the wrong one would change
// a count that is not already zero.
TEST_P(LimpaTabela, DeletesEveryRowOfItsTableOnly) {
    const LimpezaCase& c = GetParam();
    tresContas();
    conn_.exec("insert into banco (codban, nomban) values ('001', 'Brasil'), ('341', 'Itaú')");
    const auto outras = count(c.outra);
    c.limpaTabela();
    EXPECT_EQ(count(c.tabela), 0);
    EXPECT_EQ(count(c.outra), outras);
    // Taken before the second delete, which would add another statement to the log and break the
    // count of one.
    const auto log = logged(c.comando);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].find(" where "), std::string::npos) << log[0];
    c.limpaTabela();  // an empty table is no error
    EXPECT_EQ(count(c.tabela), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelas, LimpaTabela,
    ::testing::Values(
        LimpezaCase{"Bancos", &TBancoDao::limpaTabela, "banco", "conta", "delete from BANCO"},
        LimpezaCase{"Contas", &TContaDao::limpaTabela, "conta", "banco", "delete from CONTA"}),
    talvery::test::caseName<LimpezaCase>);

// One transfer names bank 341 and none names 001, yet both banks stay: the delete is a single
// statement, so the foreign key's refusal undoes it whole. The error must reach the caller and not
// be swallowed.
TEST_F(ContaBancoTest, ABankATransferNamesStaysAndTheRefusalReachesTheCaller) {
    conn_.exec("insert into banco (codban, nomban) values ('001', 'Brasil'), ('341', 'Itaú')");
    conn_.exec("insert into transferencia_bancaria (ven_ds_referencia, trb_cd_conta,"
               " trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria,"
               " trb_ds_codigo_banco) values ('1', 1, '2026-03-05', 1, '341')");
    EXPECT_THROW(TBancoDao::limpaTabela(), std::exception);
    EXPECT_EQ(count("banco"), 2);
}

struct PodaCase {
    const char* name;
    const char* lista;
    // Here nullptr and an empty string differ: the first expects an exception, the second a table
    // without accounts.
    const char* restam;  // the codes left, or nullptr when the list must be refused
};

void PrintTo(const PodaCase& c, std::ostream* os) { *os << c.name; }

class PodaContas : public ContaBancoTest, public ::testing::WithParamInterface<PodaCase> {};

// Follows one of two paths. A refused list must raise ListaContasInvalidaError, leave the three
// accounts in place and send no statement on the table; an accepted one must prune with a single
// "not in" delete.
TEST_P(PodaContas, KeepsTheListedAccountsOrRefusesAndKeepsAll) {
    tresContas();
    const PodaCase& c = GetParam();
    if (c.restam == nullptr) {
        EXPECT_THROW(TContaDao::limpaListaTabela(c.lista), ListaContasInvalidaError);
        EXPECT_EQ(codigos(), "1,2,3");
        EXPECT_TRUE(logged("CONTA").empty());
        return;
    }
    TContaDao::limpaListaTabela(c.lista);
    EXPECT_EQ(codigos(), c.restam);
    const auto log = logged("delete from CONTA");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not in"), std::string::npos) << log[0];
}

// The list names the accounts to keep: "3,1" deletes 2 and leaves "1,3". Codes that do not exist
// are accepted, so "40" matches none of the three and the table ends up empty. The format is
// strict: digits separated by single commas, so an empty item, a trailing comma or a blank after
// the comma refuses the whole list, as does a code above the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Listas, PodaContas,
    ::testing::Values(PodaCase{"OneCode", "2", "2"}, PodaCase{"SeveralCodes", "3,1", "1,3"},
                      PodaCase{"EveryCodeAndMore", "1,2,3,40", "1,2,3"},
                      PodaCase{"OnlyUnknownCodes", "40", ""},
                      PodaCase{"Empty", "", nullptr}, PodaCase{"EmptyItem", "1,,2", nullptr},
                      PodaCase{"TrailingComma", "1,", nullptr},
                      PodaCase{"Semicolon", "1;2", nullptr},
                      PodaCase{"Injection", "1 OR 1=1", nullptr},
                      PodaCase{"Blank", "1, 2", nullptr},
                      PodaCase{"Beyond32Bits", "99999999999", nullptr}),
    talvery::test::caseName<PodaCase>);

}  // namespace
}  // namespace talvery::model::test
