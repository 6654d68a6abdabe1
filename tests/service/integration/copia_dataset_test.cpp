// A local query copied into a client dataset row by row, column by field name, against the test
// cluster: trimmed texts, values kept in their types, a failing row dropped and logged while the
// others are copied; and the text of a dataset row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/service_db_fixture.hpp"

namespace talvery::service::test {
namespace {

using namespace TwsTalvery;
using namespace talvery::dataset;

// Three rows; the second holds a quantity that is no integer, and `sobra` has no field.
constexpr const char* kConsulta =
    "select id, nome, valor, dia, ativo, qtd, sobra from (values"
    " (1, '  Ana  ', 10.5::numeric(10,2), date '2024-03-05', true, '7', 'x'),"
    " (2, 'Bia', 1, null, false, 'abc', 'y'),"
    " (3, ' Cid', 2.25, date '2024-03-07', null, '9', 'z'))"
    " t(id, nome, valor, dia, ativo, qtd, sobra) order by id";

class QryTocds : public ServiceDbTest {
  protected:
    void SetUp() override {
        ServiceDbTest::SetUp();
        connectDmp();
    }

    template <class DataSet>
    void declarar(DataSet& cds) {
        cds.AddFields({IntegerField("id"), StringField("nome", 20), FloatField("valor"),
                       DateField("dia"), BooleanField("ativo"), IntegerField("QTD"),
                       IntegerField("fora")});
        cds.CreateDataSet();
    }

    // Each record as "id|nome|valor|dia|ativo|qtd|fora", null as "<null>".
    static std::vector<std::string> registros(ClientDataSet& cds) {
        std::vector<std::string> out;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            std::string r;
            for (std::size_t i = 0; i < cds.FieldCount(); ++i) {
                if (i) r += '|';
                r += cds.Fields(i).IsNull() ? "<null>" : cds.Fields(i).AsString();
            }
            out.push_back(r);
        }
        return out;
    }

    std::vector<std::string> erros() const {
        std::vector<std::string> out;
        for (const auto& m : h_.logMessages()) {
            if (m.starts_with("erro no")) out.push_back(m);
        }
        return out;
    }
};

TEST_F(QryTocds, CopiesEveryRowThatFitsAndLogsTheOneThatDoesNot) {
    ClientDataSet cds("cdsCopia");
    declarar(cds);
    persistence::Query qry;
    h_.dmp.CriaQuery(qry, kConsulta);

    qryTocds(h_.dmp, qry, cds);

    EXPECT_EQ(registros(cds), (std::vector<std::string>{
                                  "1|Ana|10,5|05/03/2024|True|7|<null>",
                                  "3|Cid|2,25|07/03/2024|<null>|9|<null>",
                              }));
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_FALSE(cds.ControlsDisabled());
    EXPECT_TRUE(qry.eof());
    const auto log = erros();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("erro no QTD\r")) << log[0];
    EXPECT_NE(log[0].find("abc"), std::string::npos) << log[0];
}

// The cloud-bound dataset's own Append runs, so a field the query lacks keeps its initial value.
TEST_F(QryTocds, ACloudBoundDatasetGivesTheFieldsTheQueryLacksTheirInitialValues) {
    cloud::TJsonClientDataSet cds("jcdsCopia");
    declarar(cds);
    persistence::Query qry;
    h_.dmp.CriaQuery(qry, "select 4 as id, 'Dan' as nome");

    qryTocds(h_.dmp, qry, cds);

    ASSERT_EQ(cds.RecordCount(), 1u);
    cds.First();
    EXPECT_EQ(cds.FieldByName("nome").AsString(), "Dan");
    EXPECT_FALSE(cds.FieldByName("fora").IsNull());
    EXPECT_EQ(cds.FieldByName("fora").AsInteger(), 0);
}

TEST_F(QryTocds, ARowThatFailsBeforeAnyFieldIsFoundIsDroppedWithoutALogLine) {
    ClientDataSet cds("cdsObrigatorio");
    FieldDef obrigatorio = StringField("obrigatorio", 10);
    obrigatorio.required = true;
    cds.AddField(obrigatorio);
    cds.CreateDataSet();
    persistence::Query qry;
    h_.dmp.CriaQuery(qry, "select 1 as outro union all select 2");

    qryTocds(h_.dmp, qry, cds);

    EXPECT_EQ(cds.RecordCount(), 0u);
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_TRUE(erros().empty());
}

TEST(JcdsToString, JoinsTheTextsOfTheCurrentRecordWithoutSeparator) {
    ClientDataSet cds("cdsTexto");
    cds.AddFields({IntegerField("a"), StringField("b"), StringField("c"), FloatField("d"),
                   BooleanField("e")});
    cds.CreateDataSet();
    EXPECT_EQ(jcdsToString(cds), "");  // no record: every field empty
    for (const char* b : {"x", "y"}) {
        cds.Append();
        cds.FieldByName("a").SetAsInteger(7);
        cds.FieldByName("b").SetAsString(b);
        cds.FieldByName("d").SetAsFloat(1.5);
        cds.FieldByName("e").SetAsBoolean(false);
        cds.Post();
    }
    cds.First();
    EXPECT_EQ(jcdsToString(cds), "7x1,5False");
    cds.Next();
    EXPECT_EQ(jcdsToString(cds), "7y1,5False");
}

}  // namespace
}  // namespace talvery::service::test
