// The price change the site uploads, character for character, and its header read back from
// the cloud's reply in either packet form.
#include "model/prices/altera_preco.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/datetime.hpp"
#include "framework/persistence/entity.hpp"
#include "json/json.hpp"
#include "model/prices/altera_preco_produto.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// One fixed event time for every header, so the expected texts can spell it out.
const TDateTime kEvento(encodeDateTime({2026, 12, 15, 18, 40, 12}));

// Fills the fields that the cases vary, plus a fixed product type and event time. The control
// number, the change identifier and the business unit keep their initial values, which the writer
// leaves out.
TAlteraPreco cabecalho(const std::string& realizado, const std::string& tipo, TDateTime dia,
                       TTime hora, int turno) {
    TAlteraPreco h;
    h.alp_fl_tipo_produto = "C";
    h.alp_fl_realizado = realizado;
    h.alp_fl_tipo_alteracao = tipo;
    h.alp_dt_alteracao = dia;
    h.alp_tm_alteracao = hora;
    h.alp_ts_evento = kEvento;
    h.alp_cd_turno = turno;
    return h;
}

// Mind the argument order: the price pair comes as previous then new, while the table and C pairs
// come as new then previous. In the first line below, 4.899 is the old price and 5.199 the new
// one, but 5.5 is the new table price and 5.25 the old one.
TAlteraPrecoProduto linha(int produto, double anterior, double preco, double tabela,
                          double tabelaAnterior, double c, double cAnterior) {
    TAlteraPrecoProduto l;
    l.app_cd_produto = produto;
    l.app_vl_preco_anterior = anterior;
    l.app_vl_preco = preco;
    l.app_vl_tabela_preco = tabela;
    l.app_vl_tabela_preco_anterior = tabelaAnterior;
    l.app_vl_preco_venda_c = c;
    l.app_vl_preco_venda_anterior_c = cAnterior;
    return l;
}

// Only the date is given, so the time part is written as 00:00:00.
const TDateTime kDia(encodeDateTime({2026, 3, 5}));
// A zero time of day is not left out like an empty date: it is written as 00:00:01.
const TTime kMeiaNoite(0);
// The date parts keep their defaults; only the hour and the minute matter for a time of day.
const TTime kDuasEMeia(encodeDateTime({.hour = 14, .minute = 30}));

// The upload is one flat array, with the header first and the product lines after it at the same
// level. The lines write their zero prices as 0, whereas the header drops its zero integers. Dates
// go out day first, with each slash escaped.
TEST(AlteraPrecoEnvio, TheHeaderAndItsProductLinesAsOneArray) {
    auto pacote = json::Value::array();
    pacote.push(cabecalho("N", "P", kDia, kMeiaNoite, 2).AsJsonObject());
    pacote.push(linha(101, 4.899, 5.199, 5.5, 5.25, 0, 0).AsJsonObject());
    pacote.push(linha(102, 0, 3.75, 0, 0, 3.9, 3.8).AsJsonObject());
    // The comparison is on the whole text, so a change in member order, number format or escaping
    // fails it just as a wrong value does.
    EXPECT_EQ(json::write(pacote),
              R"([{"ALP_FL_TIPO_PRODUTO":"C","ALP_FL_REALIZADO":"N","ALP_FL_TIPO_ALTERACAO":"P",)"
              R"("ALP_DT_ALTERACAO":"05\/03\/2026 00:00:00","ALP_TM_ALTERACAO":"00:00:01",)"
              R"("ALP_TS_EVENTO":"15\/12\/2026 18:40:12","ALP_CD_TURNO":2},)"
              R"({"APP_CD_PRODUTO":101,"APP_VL_PRECO_ANTERIOR":4.899,"APP_VL_PRECO":5.199,)"
              R"("APP_VL_TABELA_PRECO":5.5,"APP_VL_TABELA_PRECO_ANTERIOR":5.25,)"
              R"("APP_VL_PRECO_VENDA_C":0,"APP_VL_PRECO_VENDA_ANTERIOR_C":0},)"
              R"({"APP_CD_PRODUTO":102,"APP_VL_PRECO_ANTERIOR":0,"APP_VL_PRECO":3.75,)"
              R"("APP_VL_TABELA_PRECO":0,"APP_VL_TABELA_PRECO_ANTERIOR":0,)"
              R"("APP_VL_PRECO_VENDA_C":3.9,"APP_VL_PRECO_VENDA_ANTERIOR_C":3.8}])");
}

struct CabecalhoCase {
    const char* name;
    TAlteraPreco cabecalho;
    const char* esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, a failure message would show the parameter as raw bytes.
void PrintTo(const CabecalhoCase& c, std::ostream* os) { *os << c.name; }

class AlteraPrecoCabecalho : public ::testing::TestWithParam<CabecalhoCase> {};

TEST_P(AlteraPrecoCabecalho, LeavesOutZeroIntegersEmptyTextsAndTheEmptyDate) {
    EXPECT_EQ(json::write(GetParam().cabecalho.AsJsonObject()), GetParam().esperado);
}

// In the second case the two empty texts, the empty date and shift 0 all vanish, while midnight
// still appears as 00:00:01.
INSTANTIATE_TEST_SUITE_P(
    Formas, AlteraPrecoCabecalho,
    ::testing::Values(
        CabecalhoCase{"time_of_day_and_shift", cabecalho("S", "T", kDia, kDuasEMeia, 5),
                      R"({"ALP_FL_TIPO_PRODUTO":"C","ALP_FL_REALIZADO":"S",)"
                      R"("ALP_FL_TIPO_ALTERACAO":"T","ALP_DT_ALTERACAO":"05\/03\/2026 00:00:00",)"
                      R"("ALP_TM_ALTERACAO":"14:30:00","ALP_TS_EVENTO":"15\/12\/2026 18:40:12",)"
                      R"("ALP_CD_TURNO":5})"},
        CabecalhoCase{"empty_texts_no_date_no_shift", cabecalho("", "", TDateTime(), kMeiaNoite, 0),
                      R"({"ALP_FL_TIPO_PRODUTO":"C","ALP_TM_ALTERACAO":"00:00:01",)"
                      R"("ALP_TS_EVENTO":"15\/12\/2026 18:40:12"})"},
        CabecalhoCase{"identifiers_filled",
                      [] {
                          // The helper has no arguments for these three fields, so a lambda called
                          // on the spot fills them in. The business unit is set last yet appears
                          // before the event time: the order comes from the class, not from the
                          // assignments.
                          auto h = cabecalho("N", "U", kDia, kDuasEMeia, 0);
                          h.controle = 3;
                          h.alp_cd_altera_preco = 55;
                          h.alp_cd_unidade_negocio = 8;
                          return h;
                      }(),
                      R"({"CONTROLE":3,"ALP_CD_ALTERA_PRECO":55,"ALP_FL_TIPO_PRODUTO":"C",)"
                      R"("ALP_FL_REALIZADO":"N","ALP_FL_TIPO_ALTERACAO":"U",)"
                      R"("ALP_DT_ALTERACAO":"05\/03\/2026 00:00:00","ALP_TM_ALTERACAO":"14:30:00",)"
                      R"("ALP_CD_UNIDADE_NEGOCIO":8,"ALP_TS_EVENTO":"15\/12\/2026 18:40:12"})"}),
    talvery::test::caseName<CabecalhoCase>);

// The reply is the complete text as received, including the RET member beside the data.
struct RespostaCase {
    const char* name;
    const char* resposta;
    int identificador;
};

void PrintTo(const RespostaCase& c, std::ostream* os) { *os << c.name; }

class AlteraPrecoResposta : public ::testing::TestWithParam<RespostaCase> {};

TEST_P(AlteraPrecoResposta, GivesTheCloudsIdentifierOfTheChange) {
    const TAlteraPreco lido{std::string_view(GetParam().resposta)};
    EXPECT_EQ(lido.alp_cd_altera_preco, GetParam().identificador);
}

// The identifier is found by name, in upper or lower case. In the columns form, CAM gives the
// position to read in each DAD row: the identifier is second there, so 323 is taken from the
// second place. With a single column the row may be the bare value, as with 324. A reply that
// lacks the identifier loads normally and leaves it 0.
INSTANTIATE_TEST_SUITE_P(
    Formas, AlteraPrecoResposta,
    ::testing::Values(
        RespostaCase{"object",
                     R"({"RET":"0","OBJ":{"ALP_CD_ALTERA_PRECO":321,"ALP_FL_TIPO_PRODUTO":"C"}})",
                     321},
        RespostaCase{"array_of_one", R"({"RET":"0","OBJ":[{"alp_cd_altera_preco":322}]})", 322},
        RespostaCase{
            "columns_and_row",
            R"({"RET":"0","CAM":["ALP_FL_TIPO_PRODUTO","ALP_CD_ALTERA_PRECO"],"DAD":[["C",323]]})",
            323},
        RespostaCase{"one_column_bare_value",
                     R"({"RET":"0","CAM":["ALP_CD_ALTERA_PRECO"],"DAD":[324]})", 324},
        RespostaCase{"without_identifier", R"({"RET":"0","OBJ":{"ALP_FL_TIPO_PRODUTO":"C"}})", 0}),
    talvery::test::caseName<RespostaCase>);

// A fixture name of its own keeps these replies away from the test above, since every
// instantiation of a suite runs all of that suite's tests.
class AlteraPrecoDuasRespostas : public ::testing::TestWithParam<RespostaCase> {};

// A list of one is accepted above as a single change. With two records the constructor must refuse
// instead of picking one, whichever packet form carries them.
TEST_P(AlteraPrecoDuasRespostas, FailWithTheListMessage) {
    try {
        const TAlteraPreco lido{std::string_view(GetParam().resposta)};
        // Reached only when the constructor did not throw; the identifier in the message tells
        // which record it took.
        ADD_FAILURE() << "read " << lido.alp_cd_altera_preco;
    } catch (const persistence::EntityLoadError& e) {
        // The message is compared in full, class name included. An exception of another type is
        // not caught here and fails the test by itself.
        EXPECT_EQ(std::string(e.what()),
                  "Esse pacote Json precisa ser desmontado em uma lista de TAlteraPreco");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formas, AlteraPrecoDuasRespostas,
    ::testing::Values(
        RespostaCase{"objects",
                     R"({"RET":"0","OBJ":[{"ALP_CD_ALTERA_PRECO":1},{"ALP_CD_ALTERA_PRECO":2}]})",
                     0},
        RespostaCase{"rows", R"({"RET":"0","CAM":["ALP_CD_ALTERA_PRECO"],"DAD":[[1],[2]]})", 0}),
    talvery::test::caseName<RespostaCase>);

}  // namespace
}  // namespace talvery::model::test
