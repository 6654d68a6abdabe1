// Comandas, complements and preparation notes through the generic data access: insert, update,
// read and delete as the restaurant steps call them; zeros written as 0, omitted flags false.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/company/company_database.hpp"
#include "model/sales/comanda.hpp"
#include "model/sales/complementos.hpp"
#include "model/sales/observacoes_preparo.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityClass;
using persistence::GenericDaoEngine;

struct RestauranteCase {
    const char* name;
    // A function, not an object, so the case list only stores its address and the entity class is
    // fetched when the test runs.
    const EntityClass& (*classe)();
    // Must equal the key inside both replies: the record is read back by this number before and
    // after the update.
    int chave;
    const char* inclusao;   // the record's reply
    // It leaves out some columns the first reply sent and adds others, so the update is checked on
    // more than changed values.
    const char* alteracao;  // a later reply for the same key
    // Queries over the table after the insert and the text each gives.
    std::vector<std::pair<std::string, std::string>> gravado;
};

class Restaurante : public CompanyDatabaseTest,
                    public ::testing::WithParamInterface<RestauranteCase> {
  protected:
    // Starts from a new instance each time, so a column the reply leaves out keeps the value a new
    // entity has.
    std::unique_ptr<persistence::TGenericEntity> deResposta(const char* resposta) {
        auto e = GetParam().classe().createInstance();
        e->loadJSONString(resposta);
        return e;
    }
    // Walks the entity's mapped columns rather than a fixed list, so a column added to the mapping
    // is compared without a change here. The column name in the message tells which one differs.
    void expectIguais(const persistence::TGenericEntity& a, const persistence::TGenericEntity& b) {
        for (const auto& m : GetParam().classe().mappedColumns()) {
            EXPECT_EQ(m.property->get(a), m.property->get(b)) << m.column;
        }
    }
};

TEST_P(Restaurante, InsertUpdateReadAndDelete) {
    const EntityClass& cls = GetParam().classe();
    const auto incluido = deResposta(GetParam().inclusao);
    ASSERT_TRUE(GenericDaoEngine::incluir(*incluido, false));
    expectIguais(*GenericDaoEngine::Read(cls, GetParam().chave), *incluido);
    // These queries run before the update because they describe the inserted row. They read the
    // table directly, so a stored 0 or false is seen as the database holds it, not as the entity
    // reads it back.
    for (const auto& [sql, esperado] : GetParam().gravado) {
        EXPECT_EQ(scalar(sql), esperado) << sql;
    }

    // A fresh entity, not the inserted one with changes on top. For the comanda the later reply
    // omits CMD_DS_CODIGO_BARRA, so after the update that property must read as in a new entity,
    // no longer as 7890000000112.
    const auto alterado = deResposta(GetParam().alteracao);
    ASSERT_TRUE(GenericDaoEngine::alterar(*alterado, false));
    const auto lido = GenericDaoEngine::Read(cls, GetParam().chave);
    expectIguais(*lido, *alterado);

    // Deletes through the entity just read, so what Read fills must be enough to find the row
    // again.
    ASSERT_TRUE(GenericDaoEngine::excluir(*lido));
    EXPECT_EQ(count(cls.tableName()), 0);
    const auto ausente = GenericDaoEngine::Read(cls, GetParam().chave);
    // Reading a key that is gone still gives an entity, recognised by its 0 key. This relies on
    // the key being the first mapped column and a 32-bit integer; with another type std::get would
    // throw.
    EXPECT_EQ(std::get<std::int32_t>(cls.mappedColumns().front().property->get(*ausente)), 0);
}

// The first replies send zeros and leave the flags out on purpose. The comanda's cost centre 0
// must be stored as "0" and its two absent flags as "falsefalse"; the complement's zeros come back
// as "0.000 0.00", with the scale of each column.
INSTANTIATE_TEST_SUITE_P(
    Tables, Restaurante,
    ::testing::Values(
        RestauranteCase{
            "Comanda", &TComanda::staticClass, 12,
            R"({"OBJ":{"CMD_CD_COMANDA":12,"CMD_CD_REFERENCIA":112,"CMD_DS_CODIGO_BARRA":"7890000000112",)"
            R"("CMD_DS_MD5":"a1","CMD_CD_CENTRO_CUSTO":0}})",
            R"({"OBJ":{"CMD_CD_COMANDA":12,"CMD_CD_REFERENCIA":112,"CMD_BL_EXTRAVIADA":true,)"
            R"("CMD_BL_CORTESIA":true,"CMD_DS_MD5":"a2","CMD_CD_CENTRO_CUSTO":4}})",
            {{"select cmd_cd_centro_custo from comanda", "0"},
             {"select cmd_bl_extraviada::text || cmd_bl_cortesia::text from comanda", "falsefalse"}}},
        RestauranteCase{
            "Complementos", &TComplementos::staticClass, 21,
            R"({"OBJ":{"CPM_CD_COMPLEMENTO":21,"CPM_DS_REFERENCIA":"C00021","CPM_DS_COMPLEMENTO":"Bacon extra",)"
            R"("CPM_CD_PRODUTO":3001,"CPM_VL_QUANTIDADE":0,"CPM_VL_VALOR":0,"CPM_DS_MD5":"b1"}})",
            R"({"OBJ":{"CPM_CD_COMPLEMENTO":21,"CPM_DS_REFERENCIA":"C00021","CPM_DS_COMPLEMENTO":"Bacon",)"
            R"("CPM_CD_PRODUTO":3001,"CPM_VL_QUANTIDADE":1.5,"CPM_VL_VALOR":4.9,"CPM_DS_MD5":"b2",)"
            R"("CPM_BL_GRATUITO":true}})",
            {{"select cpm_vl_quantidade || ' ' || cpm_vl_valor from complementos", "0.000 0.00"},
             {"select cpm_bl_gratuito::text from complementos", "false"}}},
        RestauranteCase{
            "ObservacoesPreparo", &TObservacoesPreparo::staticClass, 31,
            R"({"OBJ":{"OBP_CD_OBSERVACAO":31,"OBP_DS_REFERENCIA":"O00031","OBP_DS_OBSERVACAO":"Sem cebola",)"
            R"("OBP_DS_MD5":"c1"}})",
            R"({"OBJ":{"OBP_CD_OBSERVACAO":31,"OBP_DS_REFERENCIA":"O00031","OBP_DS_OBSERVACAO":"Bem passado",)"
            R"("OBP_DS_MD5":"c2"}})",
            {{"select obp_ds_md5 from observacoes_preparo", "c1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
