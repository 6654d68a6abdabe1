// The tills still to be registered (TCaixaDao::getCaixasParaIncluirWeb) over a small site with
// every kind of activity, the till of a date, terminal and shift, the insert from the till
// sequence and the till's two identifiers in its JSON form.
#include "model/tills/caixa_dao.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

// Checks how tills are listed for registration, found, stored and turned into JSON, mostly through
// TCaixaDao on the fixture's database. The listing test is driven by two tables that must agree:
// kAtividades writes activity per terminal, and kCasos names the till of that terminal and the
// employees expected for it. The rule behind many assertions is that a till has two identifiers:
// the property cai_cd_caixa is stored in column idt, while cai_cd_caixa_referencia is stored in
// the column named cai_cd_caixa. Tests therefore insert by column and assert by property, and the
// two names must not be swapped.
TDate data(int year, int month, int day) { return TDate(*tryEncodeDate(year, month, day)); }

// One terminal per case; every till is 5 March 2026, shift "1". Terminal 13's till is already
// registered, 14's has no activity of its own date and shift, and 24's holds a cloud identifier
// of 0.
constexpr const char* kAtividades =
    "insert into pedido (dtem, turno, pdv, vendedor) values"
    " ('2026-03-05', '1', '01', '700'), ('2026-03-05', '1', '01', '700'),"
    " ('2026-03-05', '1', '01', '700'),"
    " ('2026-03-05', '1', '02', '700'), ('2026-03-05', '1', '03', '701'),"
    " ('2026-03-05', '1', '11', '701'), ('2026-03-05', '1', '13', '702'),"
    " ('2026-03-06', '1', '14', '703'), ('2026-03-05', '2', '14', '703'),"
    " ('2026-03-05', '1', '24', '716');"
    "insert into suprimento (dtmov, turno, codpdv, operador) values"
    " ('2026-03-05', '1', '04', '802'), ('2026-03-05', '1', '11', '808'),"
    " ('2026-03-05', '1', '12', '809'), ('2026-03-05', '1', '13', '810');"
    "insert into financeiro (codi, movto, turno, pdv, matricula, not_fl_enviado) values"
    " (1, '2026-03-05', '1', '05', '803', 'N'), (2, '2026-03-05', '1', '15', '811', 'S'),"
    " (3, '2026-03-05', '1', '16', '812', null);"
    "insert into funcionarios (idt, matr) values (9, '804');"
    "insert into pre_pago (pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente, pre_dt_movimento,"
    " pre_ds_turno, pre_ds_pdv, pre_cd_funcionario, pre_ds_integracaoweb) values"
    " (now(), 5, 1, '2026-03-05', '1', '06', 9, null),"
    " (now(), 5, 1, '2026-03-05', '1', '07', 10, 'N'),"
    " (now(), 5, 1, '2026-03-05', '1', '17', 9, 'S');"
    "insert into afericao (afe_dt_datamovimento, afe_ds_turno, afe_ds_pdv, afe_ds_operador)"
    " values ('2026-03-05', '1', '08', '805');"
    "insert into caixa_movimento (cmo_ds_historico, cmo_cd_plano_conta, cmo_fl_tipo,"
    " cmo_dt_movimento, cmo_ds_turno, cmo_ds_pdv, cmo_ds_operador)"
    " values ('TROCO', 1, 'E', '2026-03-05', '1', '09', '806');"
    "insert into sangria_caixa (dtmov, turno, codpdv, operador) values"
    " ('2026-03-05', '1', '10', '807'), ('2026-03-05', '1', '12', '809');"
    "insert into despesa_pista (dtmov, turno, pdv, matricula, integracaoweb) values"
    " ('2026-03-05', '1', '18', '813', 'N'), ('2026-03-05', '1', '19', '814', null),"
    " ('2026-03-05', '1', '20', '815', 'S');"
    "insert into tanques (codtan) values ('01');"
    "insert into caixa_tanque_medida (ctm_vl_escritural, ctm_vl_digitada, ctm_ts_medida,"
    " ctm_cd_caixa, ctm_ds_tanque_referencia, ctm_fl_enviado)"
    " select 100, 98, '2026-03-05 13:00', cai_cd_caixa, '01', case codpdv when '21' then 'N' when "
    "'22' then null else 'S' end"
    " from fechacaixa where codpdv in ('21', '22', '23')";

// One till of the listing test and what the listing must give for it. The position in kCasos also
// fixes the till's local key, because the test counts up from 100: the first case gets 101, the
// twenty-fourth 124.
struct Caso {
    const char* nome;
    const char* pdv;
    // Written as an SQL literal for column idt: null and 0 both mean not yet registered, 42 means
    // registered.
    const char* idt;                          // SQL
    // Text values carry their own SQL quotes, so '55' is an operator, '' an empty one and null
    // none at all.
    const char* matricula;                    // SQL: the till's own operator
    // A multiset keeps repeated rows visible, so an employee listed twice for one till would fail
    // the comparison. An empty set means the till must not be listed, while a set holding one
    // empty string means it is listed without an employee.
    std::multiset<std::string> funcionarios;  // the rows listed for the till, by employee
};

// Each terminal isolates one source of activity or one rule. Terminal 11 has a sale by 701 and a
// supply by 808, so two rows; terminal 12 has a supply and a withdrawal, both by 809, so one. A
// missing flag does not mean the same everywhere: a note with null is not listed (16), but a
// pre-paid credit (06), an expense (19) and a tank measure (22) with null are. A new case needs
// its own terminal here and its activity in kAtividades.
const std::vector<Caso> kCasos = {
    {"many sales give one row with their seller", "01", "null", "null", {"700"}},
    {"the till's own operator before the seller", "02", "null", "'55'", {"55"}},
    {"an empty operator gives the seller", "03", "null", "''", {"701"}},
    {"a supply", "04", "null", "null", {"802"}},
    {"an unsent note", "05", "null", "null", {"803"}},
    {"a pre-paid credit not sent, its employee", "06", "null", "null", {"804"}},
    {"a pre-paid credit flagged N, employee unknown", "07", "null", "null", {""}},
    {"a calibration", "08", "null", "null", {"805"}},
    {"a till movement", "09", "null", "null", {"806"}},
    {"a withdrawal", "10", "null", "null", {"807"}},
    {"two employees give two rows", "11", "null", "null", {"701", "808"}},
    {"one employee twice gives one row", "12", "null", "null", {"809"}},
    {"a registered till never", "13", "42", "null", {}},
    {"activity of another date or shift is none", "14", "null", "null", {}},
    {"a note flagged S lists nothing", "15", "null", "null", {}},
    {"a note without flag lists nothing", "16", "null", "null", {}},
    {"a pre-paid credit flagged S lists nothing", "17", "null", "null", {}},
    {"an expense flagged N", "18", "null", "null", {"813"}},
    {"an expense without flag", "19", "null", "null", {"814"}},
    {"an expense flagged S lists nothing", "20", "null", "null", {}},
    {"a tank measure flagged N names no employee", "21", "null", "null", {""}},
    {"a tank measure without flag names no employee", "22", "null", "null", {""}},
    {"a tank measure flagged S lists nothing", "23", "null", "null", {}},
    {"a till stored with 0 is not registered yet", "24", "0", "null", {"716"}},
};

// Creates the tills, adds the activity, lists once and compares the result per terminal. One call
// serves the whole table, so a case also shows that the activity of other terminals does not leak
// into it.
TEST_F(TillsDatabaseTest, EachActivityListsItsUnregisteredTillOncePerEmployee) {
    int key = 100;
    // The tills must exist before kAtividades runs: its last statement selects from fechacaixa to
    // get the keys of terminals 21 to 23, and without those rows it would insert no tank measure.
    for (const Caso& c : kCasos) till(++key, c.pdv, c.idt, c.matricula);
    conn_.exec(kAtividades);

    const auto caixas = TCaixaDao::getCaixasParaIncluirWeb(true);
    // Rows are grouped by terminal because the assertions do not depend on the order in which the
    // listing returns them.
    std::map<std::string, std::multiset<std::string>> porPdv;
    for (const auto& caixa : caixas) {
        porPdv[caixa->cai_ds_pdv].insert(caixa->cai_ds_funcionario);
        // What the registration reads, and nothing the list does not carry.
        EXPECT_EQ(caixa->cai_dt_movimento, data(2026, 3, 5));
        EXPECT_EQ(caixa->cai_ds_turno, "1");
        EXPECT_EQ(caixa->cai_fl_fechado, "N");
        EXPECT_EQ(caixa->cai_fl_enviado, "N");
        // Date-times count in days, so 0.25 is 06:00 on the till's date. The tolerance of 1e-6 day
        // is about 0.09 seconds and absorbs floating-point rounding.
        EXPECT_NEAR(caixa->cai_ts_abertura.days(), data(2026, 3, 5).days() + 0.25, 1e-6);
        // The cloud identifier stays 0 even for terminal 24, whose idt is stored as 0 rather than
        // null.
        EXPECT_EQ(caixa->cai_cd_caixa, 0);
        EXPECT_TRUE(caixa->cai_ts_fechamento.isZero());
        EXPECT_GT(caixa->cai_cd_caixa_referencia, 100);
    }
    // Restarts the count so that it runs in step with the loop that created the tills.
    key = 100;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        ++key;
        // Indexing the map creates an empty set for a terminal that was not listed, which is what
        // the cases with no expected employees compare against.
        EXPECT_EQ(porPdv[c.pdv], c.funcionarios);
        for (const auto& caixa : caixas) {
            if (caixa->cai_ds_pdv == c.pdv) {
                EXPECT_EQ(caixa->cai_cd_caixa_referencia, key);
            }
        }
    }
}

// A till that is unregistered but has no activity must stay out of the list. The same run is used
// to look at the statement in the log, where class words must have been replaced by table names.
TEST_F(TillsDatabaseTest, NoActivityListsNoTill) {
    till(1, "01");
    EXPECT_TRUE(TCaixaDao::getCaixasParaIncluirWeb(true).empty());
    // The statement reached the server translated, every class word resolved.
    ASSERT_EQ(logged("from FECHACAIXA").size(), 1u);
    EXPECT_EQ(logged("from FECHACAIXA")[0].find("TCaixa"), std::string::npos);
    EXPECT_EQ(logged("from FECHACAIXA")[0].find("TVenda"), std::string::npos);
    EXPECT_EQ(logged("from FECHACAIXA")[0].find("TNota"), std::string::npos);
    EXPECT_EQ(logged("from FECHACAIXA")[0].find("TSuprimento"), std::string::npos);
}

// Only the text of the statement is examined here; it is not executed. The form chosen by false
// limits with "first 1" instead of "limit" and does not prefer the till's own operator.
TEST_F(TillsDatabaseTest, TheOlderDatabasesFormTakesTheFirstSellerWhateverTheTillHolds) {
    const std::string sql = TCaixaDao::sqlCaixasParaIncluirWeb(false);
    EXPECT_NE(sql.find("select first 1 TVenda.fun_ds_referencia"), std::string::npos);
    EXPECT_EQ(sql.find("limit"), std::string::npos);
    EXPECT_EQ(sql.find("coalesce( TCaixa.cai_ds_funcionario"), std::string::npos);
}

// A till is found by date, terminal and shift together. When nothing matches, the result is still
// an object that can be dereferenced, so callers recognise absence by its zero identifiers and not
// by a null pointer.
TEST_F(TillsDatabaseTest, ReadReferenciaFindsTheWholeTillOrAnEmptyOne) {
    till(7, "01", "77", "'55'");
    till(8, "02", "78", "'56'");

    const auto caixa = TCaixaDao::readReferencia(data(2026, 3, 5), "01", "1");
    EXPECT_EQ(caixa->cai_cd_caixa, 77);
    EXPECT_EQ(caixa->cai_cd_caixa_referencia, 7);
    EXPECT_EQ(caixa->cai_ds_funcionario, "55");
    EXPECT_EQ(caixa->cai_ds_pdv, "01");
    // The fixture's till closes at 14:00, which is 14/24 of a day after midnight.
    EXPECT_NEAR(caixa->cai_ts_fechamento.days(), data(2026, 3, 5).days() + 14.0 / 24, 1e-6);

    // The first three entries change one part of the key each: shift, terminal, then day. The last
    // holds quotes and must be compared as plain text, so it matches no terminal.
    for (const auto& [pdv, turno, dia] : std::vector<std::tuple<std::string, std::string, int>>{
             {"01", "2", 5}, {"03", "1", 5}, {"01", "1", 6}, {"01' or '1'='1", "1", 5}}) {
        SCOPED_TRACE(pdv + " " + turno);
        const auto nenhum = TCaixaDao::readReferencia(data(2026, 3, dia), pdv, turno);
        EXPECT_EQ(nenhum->cai_cd_caixa, 0);
        EXPECT_EQ(nenhum->cai_cd_caixa_referencia, 0);
        EXPECT_EQ(nenhum->cai_ds_pdv, "");
    }
}

// The date travels as a date: a server that reads text month-first still finds 5 March.
TEST_F(TillsDatabaseTest, ReadReferenciaFindsTheDayOnAMonthFirstServer) {
    // The two dates are each other's day and month swapped, so a misread date would return the
    // other till instead of none. Year-first literals are read the same way under either setting.
    conn_.exec(
        "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
        " (1, '2026-05-03', '1', '01', 11), (2, '2026-03-05', '1', '01', 22)");
    conn_.exec("set DateStyle = 'ISO, MDY'");
    EXPECT_EQ(TCaixaDao::readReferencia(data(2026, 3, 5), "01", "1")->cai_cd_caixa, 22);
    EXPECT_EQ(TCaixaDao::readReferencia(data(2026, 5, 3), "01", "1")->cai_cd_caixa, 11);
}

// The local key set on the object is ignored on insert: 9999 must not appear in the table, while
// the cloud identifier 555 must arrive in idt.
TEST_F(TillsDatabaseTest, AnInsertedTillTakesItsKeyFromTheSequence) {
    TCaixa caixa;
    caixa.cai_cd_caixa = 555;
    caixa.cai_cd_caixa_referencia = 9999;
    caixa.cai_ds_turno = "1º TURNO";
    caixa.cai_ds_pdv = "01";
    caixa.cai_dt_movimento = data(2026, 3, 5);
    caixa.cai_fl_enviado = "N";
    ASSERT_TRUE(TCaixaDao::incluir(caixa));

    EXPECT_EQ(count("fechacaixa", "cai_cd_caixa = 9999"), 0);
    // Reading last_value does not advance the sequence, so this is still the key the insert took.
    const std::string chave = scalar("select last_value from fechacaixa_cai_cd_caixa_seq");
    EXPECT_EQ(scalar("select idt from fechacaixa where cai_cd_caixa = " + chave), "555");

    // Read and update go by the local key.
    auto lido = TCaixaDao::Read(std::stoi(chave));
    EXPECT_EQ(lido->cai_cd_caixa, 555);
    EXPECT_EQ(lido->cai_ds_turno, "1º TURNO");
    lido->cai_fl_fechado = "S";
    EXPECT_TRUE(TCaixaDao::alterar(*lido));
    EXPECT_EQ(scalar("select fechado from fechacaixa where cai_cd_caixa = " + chave), "S");
    EXPECT_EQ(TCaixaDao::Read(123456)->cai_cd_caixa, 0);

    // The key comes back as text, hence the conversion, and must directly follow the inserted one.
    const int proxima = std::stoi(TCaixaDao::GetKeyGenerateValue());
    EXPECT_EQ(proxima, std::stoi(chave) + 1);
}

// The cloud names a till's identifier "CAI_CD_CAIXA"; the local key goes out under its own name.
TEST(TCaixaJson, TheCloudsIdentifierIsCaiCdCaixaAndTheLocalKeyKeepsItsName) {
    // The object sits inside the OBJ envelope. The local key is absent from the text and so stays
    // 0.
    TCaixa caixa(std::string_view(R"({"OBJ":{"CAI_CD_CAIXA":555}})"));
    EXPECT_EQ(caixa.cai_cd_caixa, 555);
    EXPECT_EQ(caixa.cai_cd_caixa_referencia, 0);

    caixa.cai_cd_caixa_referencia = 12;
    const std::string texto = json::write(caixa.AsJsonObject());
    // The closing quote and colon in the searched text keep it from matching
    // CAI_CD_CAIXA_REFERENCIA, which begins with the same letters.
    EXPECT_NE(texto.find(R"("CAI_CD_CAIXA":555)"), std::string::npos) << texto;
    EXPECT_NE(texto.find(R"("CAI_CD_CAIXA_REFERENCIA":12)"), std::string::npos) << texto;

    // With an array in OBJ, one object is made per element, in the order of the text.
    const auto lista = persistence::TUtilsList<TCaixa>::loadFromJson(
        R"({"OBJ":[{"CAI_CD_CAIXA":7,"CAI_CD_TURNO":2,"CAI_CD_PDV":31},{"CAI_CD_CAIXA":8}]})");
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0]->cai_cd_caixa, 7);
    EXPECT_EQ(lista[0]->cai_cd_turno, 2);
    EXPECT_EQ(lista[0]->cai_cd_pdv, 31);
    EXPECT_EQ(lista[1]->cai_cd_caixa, 8);
}

}  // namespace
}  // namespace talvery::model::test
