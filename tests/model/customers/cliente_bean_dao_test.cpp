// The customer record written and read through its data-access class on a site schema: every
// column kind, the zero-as-null rules, the derived flags after a read, and every lookup.
#include "model/customers/cliente_bean_dao.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "core/text.hpp"
#include "customers_database.hpp"
#include "model/customers/cliente_dao.hpp"

namespace talvery::model::test {
namespace {

using persistence::Property;
using persistence::PropertyType;
using persistence::PropertyValue;

// One stored column as the schema builds it.
struct ColumnShape {
    std::string type;  // information_schema's data_type
    int width = 0;     // declared character length, 0 for other types
};

class ClienteBeanDaoTest : public CustomersDatabaseTest {
  protected:
    // Reads the live column list of the table once per call, so the test values follow the schema
    // rather than a second list kept here. The keys are the names as information_schema reports
    // them, which for unquoted PostgreSQL names means lower case. Callers must lower a mapped
    // column name before looking it up.
    std::map<std::string, ColumnShape> shapes() {
        std::map<std::string, ColumnShape> out;
        const auto r = conn_.exec(
            "select column_name, data_type, coalesce(character_maximum_length, 0) "
            "from information_schema.columns where table_name = 'clientes'");
        for (int i = 0; i < r.rows(); ++i) {
            out[r.getText(i, 0)] = ColumnShape{r.getText(i, 1), r.getInt32(i, 2)};
        }
        return out;
    }

    // A customer whose every stored property holds a value that is not empty and depends on
    // `seed`, shaped to fit its column (texts within the width, whole numbers in integers).
    TClienteBean filled(std::int32_t id, int seed) {
        // Walks the mapped columns in their declared order and counts them in `n`, so the value of
        // a property depends on its position as well as on `seed`. Adding or moving a mapping
        // changes the values but not what the tests check, since they compare against the record
        // built here.
        const auto columns = shapes();
        TClienteBean c;
        int n = 0;
        for (const auto& m : TClienteBean::staticClass().mappedColumns()) {
            ++n;
            // `at` throws when a mapped column is not in the table, so a mapping without a stored
            // column fails the test here instead of being passed over.
            const ColumnShape& shape = columns.at(text::lowerAscii(m.column));
            const Property& p = *m.property;
            // The third column gets 103 under seed 1 and 203 under seed 2. Two records of
            // different seeds therefore differ in every numeric column, and below a hundred
            // columns no two in one record share a number.
            const int number = seed * 100 + n;
            switch (p.type()) {
                case PropertyType::String: {
                    // A declared width of 0 means the type has no length limit, and such a column
                    // gets five characters. A width of 2 gives two, and a width of 40 is cut to
                    // five.
                    const int width = shape.width > 0 ? std::min(shape.width, 5) : 5;
                    std::string t(static_cast<std::size_t>(width), static_cast<char>('A' + seed));
                    // The last character marks the column and the ones before it mark the seed:
                    // width 5, seed 1 and the third column give "BBBBd". The remainder by 26 keeps
                    // the mark within a to z however many columns there are.
                    t.back() = static_cast<char>('a' + n % 26);
                    p.set(c, PropertyValue(t));
                    break;
                }
                case PropertyType::Integer:
                    p.set(c, PropertyValue(std::in_place_type<std::int32_t>, number));
                    break;
                case PropertyType::Double:
                    // A double property may sit on an integer column, where a fraction would not
                    // survive the round trip, so it gets a whole number there. Elsewhere 0.25 is
                    // added, which binary floating point holds exactly, so the later comparison
                    // can be for equality.
                    p.set(c, PropertyValue(std::in_place_type<double>,
                                           number + (shape.type == "integer" ? 0.0 : 0.25)));
                    break;
                case PropertyType::Boolean:
                    p.set(c, PropertyValue(seed % 2 == 1));
                    break;
                case PropertyType::Date:
                    // The remainder keeps the day between 1 and 28, valid in any month, so
                    // dereferencing the encoded date is sound: the third column under seed 1 gets
                    // 4 March 2001.
                    p.set(c, PropertyValue(TDate(*tryEncodeDate(2000 + seed, 3, n % 28 + 1))));
                    break;
                case PropertyType::DateTime:
                    // The time of day is added as the fraction of a day to the whole days of the
                    // date. A column or a mapping that dropped the time would show up as a
                    // difference.
                    p.set(c, PropertyValue(TDateTime(*tryEncodeDate(1990 + seed, 7, n % 28 + 1) +
                                                     *tryEncodeTime(10, 30, 15, 0))));
                    break;
                // A property type without a case above would leave its field at the default and
                // weaken each comparison, so it is reported as a failure with the property's name.
                default:
                    ADD_FAILURE() << "no value for " << p.name();
            }
        }
        // Set after the loop because the identifier is itself a mapped column, and the loop would
        // otherwise leave a generated number in it.
        c.cli_cd_cliente = id;
        // The management account a customer names must exist: the column is a foreign key.
        conn_.exec(
            "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta, "
            "plg_ds_nivel_hierarquia, plg_fl_natureza) values ($1, 'Conta', '1', 'D') "
            "on conflict do nothing",
            {std::to_string(c.cli_cd_plano_conta_gerencial)});
        return c;
    }

    // Compares through the same property list that `filled` writes, so a newly mapped column is
    // covered without a change here. EXPECT rather than ASSERT lets one run name every column that
    // differs.
    static void expectSameStored(const TClienteBean& actual, const TClienteBean& expected) {
        for (const auto& m : TClienteBean::staticClass().mappedColumns()) {
            EXPECT_EQ(m.property->get(actual), m.property->get(expected)) << m.column;
        }
    }
};

TEST_F(ClienteBeanDaoTest, AFullCustomerSurvivesInsertReadUpdateAndDelete) {
    // Building the record also inserts the management account it refers to, so `filled` has to run
    // before the write that depends on it.
    const TClienteBean first = filled(7, 1);
    ASSERT_TRUE(TClienteBeanDao::incluir(first));
    expectSameStored(*TClienteBeanDao::RetornaClienteIdt(7), first);

    // The update rewrites every other column of the row with that identifier.
    TClienteBean second = filled(7, 2);
    // Seed 2 changes the values the row was inserted with. A column missing from the update would
    // still hold its seed 1 value, say 103 where 203 is expected, and the comparison below would
    // name it.
    ASSERT_TRUE(TClienteBeanDao::alterar(second));
    expectSameStored(*TClienteBeanDao::RetornaClienteIdt(7), second);

    second.cli_ds_email.clear();
    ASSERT_TRUE(TClienteBeanDao::alterar(second));
    // An empty text is written as null and not as an empty string, so this reads the column
    // directly instead of going through the record.
    EXPECT_EQ(value("select email from clientes where idt = 7"), "<null>");

    ASSERT_TRUE(TClienteBeanDao::excluir(second));
    EXPECT_EQ(count("clientes"), 0);
    // With the row gone the update matches nothing, and that is reported as false rather than by
    // inserting the record again.
    EXPECT_FALSE(TClienteBeanDao::alterar(second));
}

TEST_F(ClienteBeanDaoTest, ABirthDateIsStoredAndReadDayFirst) {
    TClienteBean c = filled(7, 1);
    // Day and month are both at most 12, so swapping them would still give a valid date, 6 May,
    // and raise no error. Only comparing the two parts reveals the swap, first in the stored text
    // and then in the value read back.
    c.cli_dt_nascimento = TDateTime(*tryEncodeDate(1985, 6, 5));
    ASSERT_TRUE(TClienteBeanDao::incluir(c));
    EXPECT_EQ(value("select to_char(dtnasc, 'YYYY-MM-DD') from clientes"), "1985-06-05");
    const DateTimeParts back =
        decodeDateTime(TClienteBeanDao::RetornaClienteIdt(7)->cli_dt_nascimento.days());
    EXPECT_EQ(back.day, 5);
    EXPECT_EQ(back.month, 6);
}

// Points are fractional: an integer column would give 12.5 back as 13.
TEST_F(ClienteBeanDaoTest, AccumulatedPointsKeepTheirFraction) {
    TClienteBean c = filled(7, 1);
    c.cli_vl_pontuacao_acumulada = 12.5;
    ASSERT_TRUE(TClienteBeanDao::incluir(c));
    EXPECT_DOUBLE_EQ(TClienteBeanDao::RetornaClienteIdt(7)->cli_vl_pontuacao_acumulada, 12.5);
}

// The columns a zero reaches as null, and the birth date that stays a date.
constexpr const char* kZeroColumns =
    "select concat_ws('|', coalesce(cli_vl_limite_disponivel::text, 'null'), "
    "coalesce(cli_vl_limite_disponivel_litro::text, 'null'), coalesce(vallimc::text, 'null'), "
    "coalesce(vallimc_litros::text, 'null'), coalesce(cli_cd_plano_conta_gerencial::text, 'null'), "
    "coalesce(dtsuspen::text, 'null'), coalesce(dtnasc::text, 'null'), "
    "coalesce(cun_vl_saldo_pre_pago::text, 'null')) from clientes where idt = 7";
// One entry per column of the query, in its order. The query replaces each null by a word because
// concat_ws leaves null arguments out, which would shift the later entries. The birth date shows
// day zero of TDateTime, 30 December 1899, and the prepaid balance a real zero with its four
// decimals.
constexpr const char* kZeroStored = "null|null|null|null|null|null|1899-12-30 00:00:00|0.0000";

struct ZeroCase {
    const char* name;
    bool update;  // written by alterar over a filled row, else by incluir
};

void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

class ZeroAsNullTest : public ClienteBeanDaoTest, public ::testing::WithParamInterface<ZeroCase> {
};

TEST_P(ZeroAsNullTest, LimitsAccountAndSuspensionGoNullTheBirthDateStaysADate) {
    TClienteBean c = filled(7, 1);
    if (GetParam().update) {
        // The update case needs a row to change, and one with filled columns, so that each
        // expected null has to replace a value rather than be there from the start.
        ASSERT_TRUE(TClienteBeanDao::incluir(c));
    }
    c.cli_vl_limite_disponivel = 0;
    c.cli_vl_limite_disponivel_litro = 0;
    c.cli_vl_limite = 0;
    c.cli_vl_limite_litro = 0;
    // The account is a foreign key, and no account 0 is created here. Written as null, the column
    // refers to nothing and the constraint accepts the row.
    c.cli_cd_plano_conta_gerencial = 0;
    c.cli_dt_suspensao = TDate();
    // A default TDate and a default TDateTime are both day zero, yet they are stored differently:
    // the suspension above becomes null while this one is kept as a date.
    c.cli_dt_nascimento = TDateTime();
    c.cun_vl_saldo_pre_pago = 0;  // no zero-as-null here: stored as 0
    if (GetParam().update) {
        ASSERT_TRUE(TClienteBeanDao::alterar(c));
    } else {
        ASSERT_TRUE(TClienteBeanDao::incluir(c));
    }
    EXPECT_EQ(value(kZeroColumns), kZeroStored);
}

INSTANTIATE_TEST_SUITE_P(Writes, ZeroAsNullTest,
                         ::testing::Values(ZeroCase{"Incluir", false}, ZeroCase{"Alterar", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadFlagCase {
    const char* name;
    const char* identificado;  // cli_fl_cliente_identificado as the row holds it
    const char* foraDaFrota;   // permitecarrosforafrota as the row holds it
    // The expected flags. They are true only for an exact "N" in the first column and an exact "S"
    // in the second; lower case and empty text give false.
    bool consumidorFinal;
    bool permitePlaca;
};

void PrintTo(const ReadFlagCase& c, std::ostream* os) { *os << c.name; }

class DerivedFlagsReadTest : public ClienteBeanDaoTest,
                             public ::testing::WithParamInterface<ReadFlagCase> {};

// A row the point of sale wrote: both derived flags come from the columns read.
TEST_P(DerivedFlagsReadTest, FollowTheColumnsOfTheRow) {
    const auto& c = GetParam();
    // Inserted by plain SQL, without a record or its setters, so the flags checked below can only
    // have been derived while the row was read.
    conn_.exec(
        "insert into clientes (idt, cli_cod_a, cli_fl_cliente_identificado, "
        "permitecarrosforafrota) values (7, '00007', $1, $2)",
        {c.identificado, c.foraDaFrota});
    const auto read = TClienteBeanDao::RetornaClienteIdt(7);
    // The text comes back as stored, so a lower-case "n" is kept as it is and not normalised on
    // the way to the flag.
    EXPECT_EQ(read->cli_fl_cliente_identificado, c.identificado);
    EXPECT_EQ(read->ConsumidorFinal, c.consumidorFinal);
    EXPECT_EQ(read->PermitePlacaDeForaDaFrota, c.permitePlaca);
}

INSTANTIATE_TEST_SUITE_P(Rows, DerivedFlagsReadTest,
                         ::testing::Values(ReadFlagCase{"N_S", "N", "S", true, true},
                                           ReadFlagCase{"LowerN_LowerS", "n", "s", false, false},
                                           ReadFlagCase{"S_N", "S", "N", false, false},
                                           ReadFlagCase{"Empty_N", "", "N", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a lookup found: the identifier and the local code.
using Found = std::pair<std::int32_t, std::string>;

template <class E>
Found found(const std::unique_ptr<E>& e) {
    // The two record classes name the code field differently. In a template, `if constexpr`
    // discards the branch that does not apply, which a plain `if` would still have to compile. The
    // pointer is dereferenced unchecked because these lookups answer a missing key with an empty
    // record.
    if constexpr (std::is_same_v<E, TCliente>) {
        return {e->cli_cd_cliente, e->cli_ds_referencia};
    } else {
        return {e->cli_cd_cliente, e->cli_codigo};
    }
}

struct LookupCase {
    const char* name;
    const char* present;  // the key of customer 12
    // Each of these must give identifier 0 and an empty code.
    std::vector<const char*> missing;
    const char* loggedAs;  // how the log shows the present key in the statement
    // Brings lookups of different parameter and result types to one shape, text in and a `Found`
    // out, so that one test body serves them all.
    std::function<Found(std::string_view key)> lookup;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// Keys that no row has, among them one that would widen a pasted-in condition.
const std::vector<const char*> kMissingCodes = {"nenhum", "' or ''='", ""};

// Copies `kMissingCodes`, so it has to stay below it: objects in one source file are initialised
// in the order of their definitions, and an earlier place would copy a vector that is not built
// yet.
const LookupCase kLookups[] = {
    {"RetornaClienteIdt", "12", {"404", "0"}, "CLIENTES.IDT  = 12",
     [](std::string_view key) {
         // This lookup takes a number, so the key is converted first. `std::stoi` throws on text
         // that is not a number, which is why this entry lists numeric missing keys instead of
         // using `kMissingCodes`.
         return found(TClienteBeanDao::RetornaClienteIdt(std::stoi(std::string(key))));
     }},
    {"BeanReadReferencia", "O'12", kMissingCodes, "CLIENTES.cli_cod_a  = 'O''12'",
     [](std::string_view key) { return found(TClienteBeanDao::readReferencia(key)); }},
    {"RetornaClienteObj", "O'12", kMissingCodes, "CLIENTES.cli_cod_a  = 'O''12'",
     [](std::string_view key) { return found(TClienteBeanDao::RetornaClienteObj(key)); }},
    {"RetornaObjClienteCgcCpf", "O'12", kMissingCodes, "CLIENTES.cgc  = 'O''12'",
     [](std::string_view key) { return found(TClienteBeanDao::RetornaObjClienteCgcCpf(key)); }},
    {"ClienteReadReferencia", "O'12", kMissingCodes, "CLIENTES.CLI_COD_A  = 'O''12'",
     [](std::string_view key) { return found(TClienteDao::readReferencia(key)); }},
};

class LookupTest : public ClienteBeanDaoTest, public ::testing::WithParamInterface<LookupCase> {
  protected:
    void SetUp() override {
        // The base set-up comes first because it provides the connection and the tables that the
        // insert needs. Customer 13 is there as a second row, so that a condition matching too
        // much has something wrong to return.
        ClienteBeanDaoTest::SetUp();
        // The code and the document hold a quote, compared as text like any other.
        conn_.exec(
            "insert into clientes (idt, cli_cod_a, cgc, ativo) values (12, 'O''12', 'O''12', "
            "'S'), (13, '00013', '111', 'S')");
    }
};

TEST_P(LookupTest, FindsTheRowAndGivesAnEmptyRecordForAKeyNoRowHas) {
    const auto& c = GetParam();
    EXPECT_EQ(c.lookup(c.present), Found(12, "O'12"));
    // Exactly one statement may show the key, with its quote doubled as in an SQL literal. On a
    // failure the last log entry is printed, or nothing if the log is empty, since `back` on an
    // empty container is undefined.
    EXPECT_EQ(logged(c.loggedAs).size(), 1u) << (log_.empty() ? "" : log_.back());
    for (const char* key : c.missing) EXPECT_EQ(c.lookup(key), Found(0, "")) << key;
}

INSTANTIATE_TEST_SUITE_P(Lookups, LookupTest, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the query by value and reads it to its end. Sorting makes the result independent of the
// order of the rows, so callers compare only which rows were found.
std::vector<std::int32_t> ids(persistence::Query q) {
    std::vector<std::int32_t> out;
    for (; !q.eof(); q.next()) out.push_back(q.asInteger("idt"));
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(ClienteBeanDaoTest, OpenQueriesFindByCodeAndByEitherDocumentUnlogged) {
    conn_.exec(
        "insert into clientes (idt, cli_cod_a, cgc, cpf) values (1, '00001', '12345678000195', "
        "null), (2, '00002', null, '12345678000195'), (3, '00003', '999', '888')");
    // Drops what the set-up logged, so that the empty log at the end speaks for the lookups alone.
    log_.clear();
    // The same number is the `cgc` of row 1 and the `cpf` of row 2, and both must come back. A
    // search of one column would give a single row.
    EXPECT_EQ(ids(TClienteBeanDao::RetornaClienteCgcCpf("12345678000195")),
              (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ids(TClienteBeanDao::RetornaClienteCgcCpf("888")), std::vector<std::int32_t>{3});
    // One digit short of a stored document: the comparison is of the whole text, not of a prefix.
    EXPECT_TRUE(TClienteBeanDao::RetornaClienteCgcCpf("1234567800019").isEmpty());
    const auto byCode = TClienteBeanDao::RetornaClienteCodigo("00002");
    EXPECT_EQ(byCode.recordCount(), 1);
    EXPECT_EQ(byCode.asInteger("idt"), 2);
    EXPECT_EQ(byCode.asString("cpf"), "12345678000195");
    // The code is compared as given. "2" is not padded to "00002", so a caller has to format it
    // first.
    EXPECT_TRUE(TClienteBeanDao::RetornaClienteCodigo("2").isEmpty());
    EXPECT_TRUE(log_.empty());
}

struct AtivoCase {
    const char* name;
    // Pasted into the insert as the body of a `values` list, so it must be valid SQL, with the
    // identifier first.
    const char* rows;  // (idt, ativo) pairs, all with one document
    std::int32_t expected;
};

void PrintTo(const AtivoCase& c, std::ostream* os) { *os << c.name; }

class ActiveFirstTest : public ClienteBeanDaoTest,
                        public ::testing::WithParamInterface<AtivoCase> {};

TEST_P(ActiveFirstTest, TheDocumentGivesTheFirstInDescendingActiveOrder) {
    // The rows share one `cpf`, so the document cannot tell them apart and only the ordering
    // decides which is returned.
    conn_.exec(std::string("insert into clientes (idt, ativo, cpf) select v.idt, v.ativo, "
                           "'12345678909' from (values ") +
               GetParam().rows + ") as v(idt, ativo)");
    EXPECT_EQ(TClienteBeanDao::RetornaObjClienteCgcCpf("12345678909")->cli_cd_cliente,
              GetParam().expected);
}

// Descending order puts 'S' before 'N', so row 2 wins the first case although it has the higher
// identifier. PostgreSQL sorts nulls first in descending order, so in the second case the null of
// row 2 comes ahead of the 'S' of row 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActiveFirstTest,
    ::testing::Values(AtivoCase{"ActiveBeforeInactive", "(1, 'N'), (2, 'S')", 2},
                      AtivoCase{"NullBeforeActive", "(1, 'S'), (2, null), (3, 'N')", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClienteBeanDaoTest, TheTermsAreTheCustomersInvoiceTermsInCodeOrder) {
    // B2 is stored ahead of A1, both here and in the customer's links below, so the expected A1,
    // B2 has to come from sorting by code and not from the order of insertion.
    conn_.exec(
        "insert into prazos (idt, codpra, nompra, pradias, tpprazo) values "
        "(1, 'B2', '30 dias', 30, 'NOTAS'), (2, 'A1', '15 dias', 15, 'NOTAS'), "
        "(3, 'C3', 'a vista', 0, 'VISTA'), (4, 'D4', '60 dias', 60, 'NOTAS')");
    conn_.exec(
        "insert into clientes (idt, cli_cod_a) values (1, '00001'), (2, '00002'), "
        "(3, '00003')");
    conn_.exec(
        "insert into clientes_prazo (cliente, codpra) values ('00001', 'B2'), ('00001', 'C3'), "
        "('00001', 'A1'), ('00002', 'D4'), ('00003', 'C3')");
    log_.clear();

    std::vector<std::string> terms;
    for (auto q = TClienteBeanDao::RetornaPrazosCliente("00001"); !q.eof(); q.next()) {
        terms.push_back(q.asString("codpra") + " " + q.asString("nompra") + " " +
                        std::to_string(q.asInteger("pradias")));
    }
    // Of the three terms linked to 00001, C3 is missing because its type is 'VISTA' and not
    // 'NOTAS'. D4 has the right type but belongs to 00002.
    EXPECT_EQ(terms, (std::vector<std::string>{"A1 15 dias 15", "B2 30 dias 30"}));
    // Customer 00003 has a term, but only one of the other type; 00009 does not exist. Both give
    // an empty query, not an error.
    EXPECT_TRUE(TClienteBeanDao::RetornaPrazosCliente("00003").isEmpty());
    EXPECT_TRUE(TClienteBeanDao::RetornaPrazosCliente("00009").isEmpty());
    EXPECT_TRUE(log_.empty());
}

// The link by code takes a row without a cloud identifier only: one another cloud customer
// holds keeps its own.
TEST_F(ClienteBeanDaoTest, TheLinkByCodeTakesOnlyARowWithoutAnIdentifier) {
    // The three states a row can be in before the link: no identifier, a zero that counts as none,
    // and a real one.
    conn_.exec(
        "insert into clientes (idt, cli_cod_a) values (null, '00001'), (0, '00002'),"
        " (99, '00003')");

    EXPECT_TRUE(TClienteBeanDao::vinculaIdtPorCodigo("00001", 11));
    EXPECT_TRUE(TClienteBeanDao::vinculaIdtPorCodigo("00002", 12));
    // False covers two situations, a row that already has an identifier and, in the next line, a
    // code no row has. The caller cannot tell them apart from the result.
    EXPECT_FALSE(TClienteBeanDao::vinculaIdtPorCodigo("00003", 13));
    EXPECT_FALSE(TClienteBeanDao::vinculaIdtPorCodigo("00004", 14));

    // Collects all rows into one text ordered by code, so a single comparison shows both that the
    // two free rows were linked and that 99 was not overwritten.
    const auto r = conn_.exec(
        "select string_agg(cli_cod_a || ':' || idt, ',' order by cli_cod_a) from clientes");
    EXPECT_EQ(r.getText(0, 0), "00001:11,00002:12,00003:99");
}

}  // namespace
}  // namespace talvery::model::test
