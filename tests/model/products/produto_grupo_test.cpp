// Groups and their sub-groups in the order the group download stores them: a new group with its
// sub-groups, a changed one whose sub-groups are replaced, a removed one, and a refused list that
// leaves the group as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "model/products/produto_grupo_dao.hpp"
#include "model/products/sub_grupo_dao.hpp"
#include "platform/database/connection.hpp"
#include "products_database.hpp"
#include "table_rows.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// A group reply of the cloud; `subGrupos` is the SUB_GRUPO member's list, empty: no member.
std::string grupoReply(int idt, const std::string& nome, const std::string& subGrupos) {
    // The texts are spliced in unescaped, so a name passed here must not hold a quote or a
    // backslash. The reference is the code times ten: group 5 gets "50", the last column the row
    // checks below expect.
    std::string reply = R"({"RET":"0","OBJ":{"pgr_cd_produto_grupo":)" + std::to_string(idt) +
                        R"(,"pgr_ds_produto_grupo":")" + nome +
                        R"(","pgr_ds_referencia":")" + std::to_string(idt * 10) + R"("}})";
    if (!subGrupos.empty()) {
        // Dropping the last brace reopens the outer object, so SUB_GRUPO lands beside OBJ and not
        // inside it. The closing "]}}" then ends the list, the SUB_GRUPO object and the outer
        // object, in that order.
        reply.pop_back();
        reply += R"(,"SUB_GRUPO":{"RET":"0","OBJ":[)" + subGrupos + "]}}";
    }
    return reply;
}

// Gives one list element; callers join several with commas. The group code is passed for each
// element, so a sub-group can name a group other than the one its reply describes.
std::string subGrupo(int id, int grupo, const std::string& nome) {
    return R"({"psg_cd_produto_sub_grupo":)" + std::to_string(id) +
           R"(,"psg_cd_produto_grupo":)" + std::to_string(grupo) +
           R"(,"psg_ds_produto_sub_grupo":")" + nome + R"("})";
}

// What the group download writes for one reply.
void gravarGrupo(const std::string& reply, bool inclusao) {
    const TProdutoGrupo grupo(reply);
    if (inclusao) {
        TProdutoGrupoDao::incluir(grupo, false);
    } else {
        // A change replaces the sub-groups instead of merging them: the group row is updated, its
        // old sub-groups are cleared, and the shared step below writes the new list. Without the
        // clearing, a sub-group no longer in the reply would stay in the table.
        TProdutoGrupoDao::alterar(grupo, false);
        TSubGrupoDao::LimpaTabela(grupo.pgr_cd_produto_grupo);
    }
    // The list is read from the same reply text as the group, by its tag, and each sub-group is
    // stored under the group code it carries itself.
    TSubGrupoDao::incluirListaEmGrupo(TUtilsList<TSubGrupo>::loadFromJsonByTag(reply, "SUB_GRUPO"));
}

void removerGrupo(int idt) {
    // The sub-groups are cleared by group code before the group row is read and deleted.
    TSubGrupoDao::LimpaTabela(idt);
    const auto grupo = TProdutoGrupoDao::Read(idt);
    TProdutoGrupoDao::excluir(*grupo);
}

class ProdutoGrupoTest : public ProductsDatabaseTest {
  protected:
    // Each row comes back as one text with its columns joined by "|", such as "5|Bebidas|50". The
    // fixed order lets the tests compare whole tables.
    std::vector<std::string> grupos() {
        return tableRows(conn_, "select idt, grupo, codi from grupos order by idt");
    }
    std::vector<std::string> subGrupos() {
        return tableRows(conn_,
                         "select psg_cd_produto_grupo, psg_cd_produto_sub_grupo, "
                         "psg_ds_produto_sub_grupo from produto_sub_grupo order by 1, 2");
    }
};

TEST_F(ProdutoGrupoTest, ANewGroupKeepsItsSubGroupsUntilItChangesOrGoes) {
    // Sub-group 13 names group 6: it is stored under that group and outlives group 5.
    gravarGrupo(grupoReply(5, "Bebidas", subGrupo(11, 5, "Sucos") + "," +
                                             subGrupo(12, 5, "Refrigerantes") + "," +
                                             subGrupo(13, 6, "Cervejas")),
                true);
    EXPECT_EQ(grupos(), (std::vector<std::string>{"5|Bebidas|50"}));
    EXPECT_EQ(subGrupos(), (std::vector<std::string>{"5|11|Sucos", "5|12|Refrigerantes",
                                                     "6|13|Cervejas"}));

    // Sub-group 11 is absent from the new list and goes, 12 returns with a new name and 14 is
    // added. Sub-group 13 stays, because the clearing touches only rows of group 5.
    gravarGrupo(grupoReply(5, "Bebidas frias",
                           subGrupo(12, 5, "Refrigerantes lata") + "," + subGrupo(14, 5, "Águas")),
                false);
    EXPECT_EQ(grupos(), (std::vector<std::string>{"5|Bebidas frias|50"}));
    EXPECT_EQ(subGrupos(), (std::vector<std::string>{"5|12|Refrigerantes lata", "5|14|Águas",
                                                     "6|13|Cervejas"}));

    removerGrupo(5);
    EXPECT_TRUE(grupos().empty());
    EXPECT_EQ(subGrupos(), (std::vector<std::string>{"6|13|Cervejas"}));
}

// A sub-group the reply lists twice is written once: the first stands.
TEST_F(ProdutoGrupoTest, ARepeatedSubGroupIsWrittenOnce) {
    gravarGrupo(grupoReply(5, "Bebidas", subGrupo(11, 5, "Sucos")), true);
    const std::string repetido = subGrupo(21, 5, "Águas") + "," + subGrupo(21, 5, "Chás");
    gravarGrupo(grupoReply(5, "Bebidas frias", repetido), false);
    EXPECT_EQ(grupos(), (std::vector<std::string>{"5|Bebidas frias|50"}));
    EXPECT_EQ(subGrupos(), (std::vector<std::string>{"5|21|Águas"}));
}

TEST_F(ProdutoGrupoTest, ASubGroupTheTableRefusesRollsTheGroupBackToWhatItWas) {
    gravarGrupo(grupoReply(5, "Bebidas", subGrupo(11, 5, "Sucos")), true);
    // Both tables are captured before the attempt, so the final checks compare whole contents and
    // not just row counts.
    const auto gruposAntes = grupos();
    const auto subGruposAntes = subGrupos();

    {
        // Nothing commits this transaction, so leaving the block undoes the writes made inside it.
        // The tables must be read after the block, or they would not show the rollback.
        db::Transaction tx(conn_);
        // The sub-group's name holds 100 characters.
        const std::string recusado =
            subGrupo(21, 5, "Águas") + "," + subGrupo(22, 5, std::string(101, 'C'));
        // By the time sub-group 22 is refused for its 101 characters, the group has already been
        // renamed and sub-group 11 cleared. Both changes have to be undone.
        EXPECT_ANY_THROW(gravarGrupo(grupoReply(5, "Bebidas frias", recusado), false));
    }
    EXPECT_EQ(grupos(), gruposAntes);
    EXPECT_EQ(subGrupos(), subGruposAntes);
}

TEST_F(ProdutoGrupoTest, AGroupRowReadsBackWholeAndAMissingOneHasNoCode) {
    TProdutoGrupo grupo;
    grupo.pgr_cd_produto_grupo = 7;
    // The apostrophe and the accented letter check that the text survives the trip through the SQL
    // statement unchanged.
    grupo.pgr_ds_produto_grupo = "Lubrificantes d'Água";
    grupo.pgr_ds_referencia = "70";
    grupo.pgr_fl_inforlub = "S";
    grupo.pgr_ds_md5 = "9e107d9d372bb6826bd81d3542a419d6";
    grupo.pgr_cd_imagem_touch = 123456;
    grupo.pgr_bl_cash_back = true;
    grupo.pgr_bl_resgatar_cash_back = true;
    grupo.pgr_cd_imagem = 88;
    grupo.pgr_cd_nivel_autoatendimento = 2;
    ASSERT_TRUE(TProdutoGrupoDao::incluir(grupo, false));

    const auto back = TProdutoGrupoDao::Read(7);
    // The comparison walks the mapped columns, so a column mapped later is compared without
    // touching this loop. It needs a distinctive value above, or it only compares defaults.
    for (const auto& m : TProdutoGrupo::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(*back), m.property->get(grupo)) << m.column;
    }
    // A missing key still gives an object that can be dereferenced, with its fields empty.
    EXPECT_EQ(TProdutoGrupoDao::Read(8)->pgr_ds_referencia, "");
}

}  // namespace
}  // namespace talvery::model::test
