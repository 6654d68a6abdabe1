// The cloud's reply to a packet of sales read as a list of sales: what the upload takes from each
// accepted sale (its code, the cloud's identifier, the cancelled flag) in every form a reply may
// take, the replies that accept nothing, and the failures the upload counts against the packet.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "model/sales/venda.hpp"

namespace talvery::model {
namespace {

using persistence::TUtilsList;
using Aceita = std::tuple<std::string, int, std::string>;  // code, cloud identifier, cancelled

struct RespostaCase {
    std::string name;
    const char* reply;
    std::vector<Aceita> expected;
    std::string error;  // the start of the message; empty: no error
};

void PrintTo(const RespostaCase& c, std::ostream* os) { *os << c.name; }

class RespostaVendaTest : public ::testing::TestWithParam<RespostaCase> {};

TEST_P(RespostaVendaTest, TheUploadReadsTheAcceptedSales) {
    const auto& c = GetParam();
    if (!c.error.empty()) {
        try {
            TUtilsList<TVenda>::loadFromJson(c.reply);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error) << e.what();
        }
        return;
    }
    std::vector<Aceita> got;
    for (const auto& v : TUtilsList<TVenda>::loadFromJson(c.reply)) {
        got.emplace_back(v->ven_ds_referencia, v->ven_cd_venda, v->ven_fl_cancelada);
    }
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RespostaVendaTest,
    ::testing::Values(
        RespostaCase{"ObjArray",
                     R"({"RET":"0","OBJ":[{"VEN_DS_REFERENCIA":"00000010","VEN_CD_VENDA":5,)"
                     R"("VEN_FL_CANCELADA":"X","VEN_DS_PROTOCOLO":"ignorado"},)"
                     R"({"ven_ds_referencia":"00000011","Ven_Cd_Venda":"6","VEN_FL_CANCELADA":"C"}]})",
                     {{"00000010", 5, "S"}, {"00000011", 6, "N"}},
                     ""},
        RespostaCase{"ObjSingle",
                     R"({"RET":"0","OBJ":{"VEN_DS_REFERENCIA":"00000012","VEN_CD_VENDA":7,)"
                     R"("VEN_FL_CANCELADA":"S"}})",
                     {{"00000012", 7, "S"}},
                     ""},
        RespostaCase{"CamDad",
                     R"({"CAM":["VEN_DS_REFERENCIA","VEN_CD_VENDA","VEN_FL_CANCELADA","OUTRO"],)"
                     R"("DAD":[["00000013",8,"N","a"],["00000014",9,"X","b"]]})",
                     {{"00000013", 8, "N"}, {"00000014", 9, "S"}},
                     ""},
        RespostaCase{"EmptyArray", R"({"RET":"0","OBJ":[]})", {}, ""},
        RespostaCase{"NoObj", R"({"RET":"0","MES":"Vendas incluidas"})", {}, ""},
        RespostaCase{"ObjectNamingNoProperty", R"({"RET":"0","OBJ":{"PROTOCOLO":"1"}})", {}, ""},
        RespostaCase{"NotJson", "Vendas incluidas", {}, "O pacote JSON é inválido."},
        RespostaCase{"NotAnObject", R"([{"VEN_DS_REFERENCIA":"00000010"}])", {},
                     "Invalid class typecast"},
        RespostaCase{"ValueDoesNotFit", R"({"OBJ":[{"VEN_CD_VENDA":"cinco"}]})", {},
                     "Erro ao carregar JSON Não foi possivel carregar o objeto "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvery::model
