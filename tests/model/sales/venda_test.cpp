// The sale record without a database: the cancelled flag's rule, the fiscal model of a model
// code, the cloud's reply to the sales upload in both packet forms, and the class words the
// sales queries are written with, resolved through the classes the program registers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/aplicacao.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_list.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "model/sales/venda.hpp"
#include "model/sales/venda_prazo.hpp"

namespace talvery::model {
namespace {

using persistence::EntityRegistry;
using persistence::TUtilsList;
using persistence::UtilsSQL;

// assigned is what a row or packet delivers, stored is what the field holds after the property's
// setter has run.
struct CanceladaCase {
    const char* name;
    const char* assigned;
    const char* stored;
};

// The quotes make the empty text and the trailing blank of "X " visible in a failure message.
void PrintTo(const CanceladaCase& c, std::ostream* os) { *os << '"' << c.assigned << '"'; }

class VendaCanceladaTest : public ::testing::TestWithParam<CanceladaCase> {};

// Through the property, as the row reader and the packet loaders assign it.
TEST_P(VendaCanceladaTest, OnlyExactlyXOrSIsCancelled) {
    TVenda v;
    // The pointer is wrapped in std::string so that the property receives a text value. Going
    // through set is the point of the test, because that is where "X" turns into "S".
    TVenda::staticClass().findProperty("ven_fl_cancelada")->set(v, std::string(GetParam().assigned));
    EXPECT_EQ(v.ven_fl_cancelada, GetParam().stored);
}

// The whole text must match: "SIM" starts with S and "X " only adds a blank, yet both give "N".
// The setter does not trim; a row's text is already trimmed when it arrives.
INSTANTIATE_TEST_SUITE_P(Values, VendaCanceladaTest,
                         ::testing::Values(CanceladaCase{"X", "X", "S"}, CanceladaCase{"S", "S", "S"},
                                           CanceladaCase{"SmallX", "x", "N"},
                                           CanceladaCase{"SmallS", "s", "N"},
                                           CanceladaCase{"N", "N", "N"},
                                           CanceladaCase{"Empty", "", "N"},
                                           CanceladaCase{"SIM", "SIM", "N"},
                                           CanceladaCase{"XWithBlank", "X ", "N"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The field thus has three states: "" when nothing was assigned, otherwise "S" or "N". Assigning
// "" through the property gives "N", so the packet loader has to skip empty and null values for
// the first state to survive.
TEST(VendaCancelada, ANeverAssignedSaleHoldsEmptyText) {
    EXPECT_EQ(TVenda().ven_fl_cancelada, "");
    // An empty or null value in a packet assigns nothing.
    EXPECT_EQ(TVenda(R"({"OBJ":{"VEN_FL_CANCELADA":""}})").ven_fl_cancelada, "");
    EXPECT_EQ(TVenda(R"({"OBJ":{"VEN_FL_CANCELADA":null}})").ven_fl_cancelada, "");
}

struct ModeloCase {
    const char* name;
    const char* codigo;
    TModeloVenda modelo;
};

void PrintTo(const ModeloCase& c, std::ostream* os) { *os << '"' << c.codigo << '"'; }

class VendaModeloTest : public ::testing::TestWithParam<ModeloCase> {};

// The code is written straight to the field, with no row or packet, and Modelo() answers from it.
TEST_P(VendaModeloTest, TheModelCodeGivesTheFiscalModel) {
    TVenda v;
    v.ven_ds_modelo = GetParam().codigo;
    EXPECT_EQ(v.Modelo(), GetParam().modelo);
}

// Small letters are accepted for "se" and "2d", but the text must match in full: "6" and " 65" are
// not taken for "65". Whatever matches no other model falls back to teEcf, the empty code
// included, so an unknown code raises no error.
INSTANTIATE_TEST_SUITE_P(
    Codes, VendaModeloTest,
    ::testing::Values(ModeloCase{"Nfce", "65", TModeloVenda::teNfce},
                      ModeloCase{"RpsSmall", "se", TModeloVenda::teRPS},
                      ModeloCase{"TwoDSmall", "2d", TModeloVenda::te2D},
                      ModeloCase{"Sat", "59", TModeloVenda::teSat},
                      ModeloCase{"Nfe", "55", TModeloVenda::teNfe},
                      ModeloCase{"Ecf", "02", TModeloVenda::teEcf},
                      ModeloCase{"Empty", "", TModeloVenda::teEcf},
                      ModeloCase{"Unknown", "99", TModeloVenda::teEcf},
                      ModeloCase{"Prefix", "6", TModeloVenda::teEcf},
                      ModeloCase{"LeadingBlank", " 65", TModeloVenda::teEcf}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the numbers behind the names. A value inserted before teSat, for instance, would move teSat
// from 4 to 5 and teRPS from 5 to 6.
TEST(VendaModelo, OrdinalsFollowTheDeclaration) {
    EXPECT_EQ(static_cast<int>(TModeloVenda::teNfce), 0);
    EXPECT_EQ(static_cast<int>(TModeloVenda::teNfe), 1);
    EXPECT_EQ(static_cast<int>(TModeloVenda::te2D), 2);
    EXPECT_EQ(static_cast<int>(TModeloVenda::teEcf), 3);
    EXPECT_EQ(static_cast<int>(TModeloVenda::teSat), 4);
    EXPECT_EQ(static_cast<int>(TModeloVenda::teRPS), 5);
}

// The build must define TALVERY_SALES_FIXTURES as the directory of the reply files. Binary mode
// leaves the bytes as they are on disk.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TALVERY_SALES_FIXTURES) + "/" + name, std::ios::binary);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns a string. If the file does not open, the failure is recorded and the
    // caller gets an empty text.
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parameter is the name of a reply file, and both files must yield the same three sales.
class VendaReplyTest : public ::testing::TestWithParam<const char*> {};

// What the sales upload reads from each accepted sale to confirm it.
TEST_P(VendaReplyTest, EveryAcceptedSaleIsLoadedWithItsFlag) {
    const auto vendas = TUtilsList<TVenda>::loadFromJson(fixture(GetParam()));
    // Fatal on purpose: the checks below index up to 2, which a shorter list would not allow.
    ASSERT_EQ(vendas.size(), 3u);
    EXPECT_EQ(vendas[0]->ven_ds_referencia, "00001201");
    EXPECT_EQ(vendas[0]->ven_cd_venda, 880101);
    EXPECT_EQ(vendas[0]->ven_fl_cancelada, "N");
    EXPECT_EQ(vendas[1]->ven_ds_referencia, "00001202");
    EXPECT_EQ(vendas[1]->ven_cd_venda, 880102);
    EXPECT_EQ(vendas[1]->ven_fl_cancelada, "S");
    // A terminal with a database of its own sent its UUID as the reference.
    EXPECT_EQ(vendas[2]->ven_ds_referencia, "5f0c7a52-3b9e-4d61-9a0e-2f6b8c1d4e7a");
    EXPECT_EQ(vendas[2]->ven_cd_venda, 880103);
    EXPECT_EQ(vendas[2]->ven_fl_cancelada, "S");
    // Holds for the third sale too: its UUID came as the reference and is not copied into
    // ven_ds_uuid.
    for (const auto& v : vendas) EXPECT_EQ(v->ven_ds_uuid, "");
}

INSTANTIATE_TEST_SUITE_P(Forms, VendaReplyTest,
                         ::testing::Values("venda_incluir_obj.json", "venda_incluir_cam_dad.json"),
                         [](const auto& info) {
                             // Derives the test name from the file name, which cannot serve itself
                             // because of its dot: "venda_incluir_cam_dad.json" gives CamDad, the
                             // other gives Obj. Another file without "cam" would be a second Obj,
                             // and GoogleTest rejects duplicate names.
                             return std::string(info.param).find("cam") != std::string::npos
                                        ? std::string("CamDad")
                                        : std::string("Obj");
                         });

// Filled once, on first use, by the registration function of the program itself, so the tests
// below see its real class list and not a copy kept here.
const EntityRegistry& programClasses() {
    static const EntityRegistry registry = [] {
        EntityRegistry r;
        app::registrarEntidades(r);
        return r;
    }();
    return registry;
}

// word is a class word as a query spells it, and update picks the form without the table name.
struct ClassWordCase {
    const char* name;
    const char* word;
    bool update;
    const char* resolved;
};

void PrintTo(const ClassWordCase& c, std::ostream* os) { *os << c.word; }

class SalesClassWordTest : public ::testing::TestWithParam<ClassWordCase> {};

TEST_P(SalesClassWordTest, ResolvesThroughTheSalesMapping) {
    const auto& c = GetParam();
    // The registry is passed in explicitly, so the result rests on the classes registered above.
    EXPECT_EQ(UtilsSQL::BuscaCampoBD(c.word, c.update, programClasses()), c.resolved);
}

// The blanks belong to the result: a plain word ends in two, while a trailing comma is kept and
// followed by one, as in "PEDIDO.CODI, ". With update set, the column stands alone, "SITU  " and
// not "PEDIDO.SITU  ". Property names match in either case, but the column comes out as mapped, so
// VEN_DS_UUID gives ven_ds_uuid.
INSTANTIATE_TEST_SUITE_P(
    Words, SalesClassWordTest,
    ::testing::Values(
        ClassWordCase{"Venda", "TVenda", false, "PEDIDO  "},
        ClassWordCase{"VendaTipo", "TVenda.ven_fl_tipo", false, "PEDIDO.INTEGRACAOWEB  "},
        ClassWordCase{"VendaReferencia", "TVenda.ven_ds_referencia,", false, "PEDIDO.CODI, "},
        ClassWordCase{"VendaUuid", "TVenda.VEN_DS_UUID", false, "PEDIDO.ven_ds_uuid  "},
        ClassWordCase{"VendaCanceladaUpdate", "TVenda.ven_fl_cancelada", true, "SITU  "},
        ClassWordCase{"VendaPrazo", "TVendaPrazo", false, "formaspagrecebida  "},
        ClassWordCase{"VendaPrazoReferencia", "TVendaPrazo.ven_ds_referencia", false,
                      "formaspagrecebida.pedido  "},
        ClassWordCase{"VendaPrazoPrazo", "TVendaPrazo.pra_ds_referencia", false,
                      "formaspagrecebida.codpra  "},
        ClassWordCase{"VendaPrazoTodas", "TVendaPrazo.*", false, "formaspagrecebida.*  "}),
    [](const auto& info) { return std::string(info.param.name); });

// The key is the unit name, a dot and the class name. Comparing addresses shows that the registry
// refers to the very object staticClass() returns.
TEST(SalesRegistry, StartUpRegistersTheSaleClassesByUnitName) {
    EXPECT_EQ(programClasses().find("ucVenda.TVenda"), &TVenda::staticClass());
    EXPECT_EQ(programClasses().find("ucVendaPrazo.TVendaPrazo"), &TVendaPrazo::staticClass());
}

}  // namespace
}  // namespace talvery::model
