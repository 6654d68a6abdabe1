// The link lists the product and print-trigger downloads take from a member of the cloud's
// reply: found by its exact top-level name only, in either packet form, empty without it, and
// refused when the member is not a packet.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/company/produto_impressora.hpp"
#include "model/sales/produto_complementos.hpp"
#include "model/sales/produto_observacoes_preparo.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// Each loaded entity as its JSON form.
template <class T>
std::vector<std::string> load(const std::string& packet, std::string_view tag) {
    // Keeps the order in which the elements were loaded, so the cases check order as well as
    // content. Comparing the whole JSON text also catches a property that is missing or was filled
    // without being sent.
    std::vector<std::string> out;
    for (const auto& e : TUtilsList<T>::loadFromJsonByTag(packet, tag)) {
        out.push_back(json::write(e->AsJsonObject()));
    }
    return out;
}

struct LoaderCase {
    const char* name;
    // An instance of load, chosen per case. It hides the entity type behind one signature, so
    // cases for different entities fit in one parameter list.
    std::vector<std::string> (*loader)(const std::string&, std::string_view);
    const char* tag;
    std::string packet;
    std::vector<std::string> expected;
    // The empty default means the member must load, so only the refusing cases spell this out, and
    // their expected list is not looked at.
    const char* error = "";  // the loader's message, when it refuses the member
};

class LinkLoader : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LinkLoader, LoadsTheTaggedMember) {
    const LoaderCase& c = GetParam();
    // Tests the first character: an empty message takes the loading branch, any other text the
    // refusing one.
    if (*c.error) {
        try {
            c.loader(c.packet, c.tag);
            // Records a failure when the loader returned normally. Without it a member that should
            // be refused but loads would pass.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            // The message is compared in full, so an exception raised for another reason does not
            // satisfy the case.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    } else {
        EXPECT_EQ(c.loader(c.packet, c.tag), c.expected);
    }
}

// The product reply as the cloud sends it: the record, with the link lists beside it.
std::string produto(const std::string& members) {
    // Each entry in members must begin with its own comma, because the text is placed straight
    // after the record's closing brace. An empty argument gives a reply with the record alone, as
    // MemberMissing uses it.
    return R"({"RET":"0","OBJ":{"PRO_CD_PRODUTO":7,"PRO_DS_REFERENCIA":"P00012"})" + members + "}";
}

// A complete packet of its own, with RET and OBJ, because the member's value is read in the same
// form as a whole reply. The cases place it at the top level, inside the record and under a
// lower-case name, so only its position or name differs.
constexpr const char* kComplementosObj =
    R"({"RET":"0","OBJ":[)"
    R"({"PCM_CD_PRODUTO_COMPLEMENTOS":1,"PCM_CD_PRODUTO":7,"PCM_CD_COMPLEMENTO":100},)"
    R"({"PCM_CD_PRODUTO_COMPLEMENTOS":2,"PCM_CD_PRODUTO":7,"PCM_CD_COMPLEMENTO":101}]})";
// The properties are listed in the order the entity writes them, since the comparison is on text
// and not on parsed JSON.
const std::vector<std::string> kDoisComplementos = {
    R"({"PCM_CD_PRODUTO_COMPLEMENTOS":1,"PCM_CD_PRODUTO":7,"PCM_CD_COMPLEMENTO":100})",
    R"({"PCM_CD_PRODUTO_COMPLEMENTOS":2,"PCM_CD_PRODUTO":7,"PCM_CD_COMPLEMENTO":101})"};

// In the CAM and DAD form, CAM names the columns once and each DAD row fills them by position:
// [3,7,200] becomes identifier 3, product 7, note 200. OBJ may be an array or a single object. A
// member that is absent, nested in the record or written in another case gives an empty list,
// while one that is an array or a text where a packet belongs is an error.
INSTANTIATE_TEST_SUITE_P(
    Members, LinkLoader,
    ::testing::Values(
        LoaderCase{"ComplementsAsObj", &load<TProdutoComplementos>, "COMPLEMENTOS",
                   produto(std::string(R"(,"COMPLEMENTOS":)") + kComplementosObj),
                   kDoisComplementos},
        LoaderCase{
            "NotesAsCamAndDad",
            &load<TProdutoObservacoesPreparo>,
            "OBSERVACOES_PREPARO",
            produto(R"(,"OBSERVACOES_PREPARO":{"CAM":["pop_cd_produto_observacoes",)"
                    R"("pop_cd_produto","pop_cd_observacao"],"DAD":[[3,7,200],[4,7,201]]})"),
            {R"({"POP_CD_PRODUTO_OBSERVACOES":3,"POP_CD_PRODUTO":7,"POP_CD_OBSERVACAO":200})",
             R"({"POP_CD_PRODUTO_OBSERVACOES":4,"POP_CD_PRODUTO":7,"POP_CD_OBSERVACAO":201})"}},
        LoaderCase{
            "NotesAsOneObject",
            &load<TProdutoObservacoesPreparo>,
            "OBSERVACOES_PREPARO",
            produto(R"(,"OBSERVACOES_PREPARO":{"OBJ":{"POP_CD_PRODUTO_OBSERVACOES":5,)"
                    R"("POP_CD_PRODUTO":7,"POP_CD_OBSERVACAO":202}})"),
            {R"({"POP_CD_PRODUTO_OBSERVACOES":5,"POP_CD_PRODUTO":7,"POP_CD_OBSERVACAO":202})"}},
        LoaderCase{"PrinterLinksCarryTheProductReference",
                   &load<TProdutoImpressora>,
                   "PRODUTOS_VINCULADOS",
                   R"({"RET":"0","OBJ":{"IMD_CD_IMPRESSORA":4},"PRODUTOS_VINCULADOS":{"OBJ":[)"
                   R"({"PIM_CD_PRODUTO":55,"PRO_DS_REFERENCIA":"P00012"},)"
                   R"({"PIM_CD_PRODUTO":56,"PRO_DS_REFERENCIA":"P00013"}]}})",
                   {R"({"PIM_CD_PRODUTO":55,"PRO_DS_REFERENCIA":"P00012"})",
                    R"({"PIM_CD_PRODUTO":56,"PRO_DS_REFERENCIA":"P00013"})"}},
        LoaderCase{"MemberMissing", &load<TProdutoComplementos>, "COMPLEMENTOS", produto(""), {}},
        LoaderCase{"MemberWithoutElements",
                   &load<TProdutoComplementos>,
                   "COMPLEMENTOS",
                   produto(R"(,"COMPLEMENTOS":{"RET":"0","OBJ":[]})"),
                   {}},
        LoaderCase{"MemberInsideTheRecord",
                   &load<TProdutoComplementos>,
                   "COMPLEMENTOS",
                   std::string(R"({"RET":"0","OBJ":{"PRO_CD_PRODUTO":7,"COMPLEMENTOS":)") +
                       kComplementosObj + "}}",
                   {}},
        LoaderCase{"MemberInAnotherCase",
                   &load<TProdutoComplementos>,
                   "COMPLEMENTOS",
                   produto(std::string(R"(,"complementos":)") + kComplementosObj),
                   {}},
        LoaderCase{"MemberIsAnArray",
                   &load<TProdutoComplementos>,
                   "COMPLEMENTOS",
                   produto(R"(,"COMPLEMENTOS":[{"PCM_CD_PRODUTO_COMPLEMENTOS":1}])"),
                   {},
                   "Invalid class typecast"},
        LoaderCase{"MemberIsAText",
                   &load<TProdutoObservacoesPreparo>,
                   "OBSERVACOES_PREPARO",
                   produto(R"(,"OBSERVACOES_PREPARO":"nenhuma")"),
                   {},
                   "Invalid class typecast"}),
    talvery::test::caseName<LoaderCase>);

}  // namespace
}  // namespace talvery::model::test
