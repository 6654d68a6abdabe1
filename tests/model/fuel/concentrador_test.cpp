// Concentrators downloaded from the cloud: a packet in either form loaded by the list loader and
// each concentrator inserted whole, on the cluster whose default date style reads month-first;
// the row then holds exactly what the packet said, zeros and false for what it left out, and the
// columns the steps keep to themselves at their defaults.
#include "model/fuel/concentrador.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/persistence/utils_list.hpp"
#include "fuel_database.hpp"
#include "json/json.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;
using Row = std::map<std::string, std::string>;

// What a concentrator row holds when the packet named only its code.
Row nothingSaid(int code) {
    // No text column is listed here: stored() drops nulls, so a text the packet leaves out must
    // reach the table as null, and an empty string written instead would show up as an extra key.
    // The date is the day that a zero TDateTime stands for, and the 'N' is the column's default,
    // since no packet here names that flag.
    Row row{{"con_cd_concentrador", std::to_string(code)},
            {"con_ts_ultimaleitura", "1899-12-30T00:00:00"},
            {"con_fl_integracaoweb", "N"}};
    // The values are strings because stored() turns each column into text. The limit has 2000 as
    // its column default, so a "0" in the row shows that the insert named the column itself.
    for (const char* zero : {"con_cd_porta_tcp", "con_cd_porta_serial", "con_cd_tempo_retorno",
                             "con_cd_ultimo_reg", "con_cd_porta_tcp_aux",
                             "con_cd_limite_descontinuidade"}) {
        row[zero] = "0";
    }
    // Two of these, con_bl_dupla_identificacao and con_bl_ler_status, default to true in the
    // table, so "false" is found only if the insert writes it. The spelling must match the words
    // stored() picks for booleans.
    for (const char* off : {"con_bl_usa_cartao_preco", "con_bl_encerrante_fiscal",
                            "con_bl_leitura_abast_bloq", "con_bl_dupla_identificacao",
                            "con_bl_abst_valor_zerado", "con_bl_descartar_abast_bico",
                            "con_bl_ler_status", "con_bl_sincronizar_idf",
                            "con_bl_verificar_data_caixa"}) {
        row[off] = "false";
    }
    return row;
}

// One packet and its expected row. The name becomes the test's suffix, so it must be unique among
// the cases and hold only letters, digits and underscores.
struct DownloadCase {
    const char* name;
    const char* packet;
    Row said;  // the columns that differ from nothingSaid(7)
};

class ConcentradorDownload : public FuelDatabaseTest,
                             public ::testing::WithParamInterface<DownloadCase> {
  protected:
    // The row's columns that are not null, as the server writes them in JSON, less the local
    // code, which the sequence gives.
    Row stored(int code) {
        // The row is fetched as JSON keyed by column name, so the test needs no column list: a
        // column added to the table later appears here by itself, and fails the comparison if it
        // holds a value nothingSaid() does not know.
        const json::Value row = json::parse(
            scalar("select to_json(c)::text from concentrador c where con_cd_concentrador = " +
                   std::to_string(code)));
        Row out;
        for (const auto& m : row.members()) {
            if (m.value.isNull() || m.name == "con_cd_codigo_local") continue;
            // JSON booleans become words and everything else its plain text, so one string map
            // serves all types: 1771 gives "1771", and a timestamp keeps the server's form,
            // 2026-03-05T14:30:15.
            out[m.name] = m.value.isBool() ? (m.value.asBool() ? "true" : "false") : m.value.text();
        }
        return out;
    }
};

TEST_P(ConcentradorDownload, TheRowHoldsWhatThePacketSaidAndNothingElse) {
    // The date cases prove something only on a server that reads month-first. There 05/03/2026
    // would become 3 May, while the expected row has 5 March, and 31/01/2026 would be refused for
    // having no month 31.
    ASSERT_NE(std::string(talvery::test::kServerDateStyle).find("MDY"), std::string::npos);
    const auto list = TUtilsList<TConcentrador>::loadFromJson(GetParam().packet);
    // Must stop the test on failure, since list[0] is used next. It also holds for the case whose
    // OBJ is a single object instead of an array.
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(TConcentradorDao::incluir(*list[0]));

    Row expected = nothingSaid(7);
    // Assignment either replaces a base value or adds a column. In ColumnForm con_bl_ler_status
    // goes from "false" to "true", con_ds_ip is added, and the other settings keep their zeros and
    // false.
    for (const auto& [column, value] : GetParam().said) expected[column] = value;
    // Whole maps are compared, so a column filled without being expected fails just as a missing
    // or different one does.
    EXPECT_EQ(stored(7), expected);
    // The local code is checked here because stored() leaves it out. The condition does not name
    // code 7, so a second such row would make the count 2 and fail.
    EXPECT_EQ(count("concentrador", "con_cd_codigo_local is not null and con_cd_idt is null and "
                                    "idt is null"),
              1);
}

// The cases cover three packet layouts: OBJ as an array, OBJ as one object, and names in CAM with
// values in DAD matched by position. The last three have an empty `said`, so their rows must equal
// nothingSaid(7): the text "true", the number 1 and "S" all end as false, and "" in a text setting
// ends as null.
INSTANTIATE_TEST_SUITE_P(
    Packets, ConcentradorDownload,
    ::testing::Values(
        DownloadCase{"EverySettingGiven",
                     R"({"RET":"0","OBJ":[{"CON_CD_CONCENTRADOR":7,"CON_DS_STRINGSTATUS":"ok",)"
                     R"("CON_DS_IP":"10.0.0.5","CON_CD_PORTA_TCP":1771,"CON_CD_PORTA_SERIAL":3,)"
                     R"("CON_FL_USA_REDE":"S","CON_DS_MODELO":"CBC","CON_DS_PROTOCOLO":"v2",)"
                     R"("CON_TS_ULTIMALEITURA":"05/03/2026 14:30:15",)"
                     R"("CON_FL_DUPLA_IDENTIFICACAO":"N","CON_CD_TEMPO_RETORNO":500,)"
                     R"("CON_BL_USA_CARTAO_PRECO":true,"CON_BL_ENCERRANTE_FISCAL":true,)"
                     R"("CON_DS_MAC":"00:1A:2B","CON_CD_ULTIMO_REG":9876,)"
                     R"("CON_BL_LEITURA_ABAST_BLOQ":true,"CON_BL_DUPLA_IDENTIFICACAO":true,)"
                     R"("CON_BL_ABST_VALOR_ZERADO":true,"CON_CD_PORTA_TCP_AUX":1772,)"
                     R"("CON_CD_LIMITE_DESCONTINUIDADE":1500,"CON_BL_DESCARTAR_ABAST_BICO":true,)"
                     R"("CON_BL_LER_STATUS":true,"CON_BL_SINCRONIZAR_IDF":true,)"
                     R"("CON_BL_VERIFICAR_DATA_CAIXA":true}]})",
                     {{"con_ds_stringstatus", "ok"}, {"con_ds_ip", "10.0.0.5"},
                      {"con_cd_porta_tcp", "1771"}, {"con_cd_porta_serial", "3"},
                      {"con_fl_usa_rede", "S"}, {"con_ds_modelo", "CBC"},
                      {"con_ds_protocolo", "v2"}, {"con_ts_ultimaleitura", "2026-03-05T14:30:15"},
                      {"con_fl_dupla_identificacao", "N"}, {"con_cd_tempo_retorno", "500"},
                      {"con_bl_usa_cartao_preco", "true"}, {"con_bl_encerrante_fiscal", "true"},
                      {"con_ds_mac", "00:1A:2B"}, {"con_cd_ultimo_reg", "9876"},
                      {"con_bl_leitura_abast_bloq", "true"},
                      {"con_bl_dupla_identificacao", "true"},
                      {"con_bl_abst_valor_zerado", "true"}, {"con_cd_porta_tcp_aux", "1772"},
                      {"con_cd_limite_descontinuidade", "1500"},
                      {"con_bl_descartar_abast_bico", "true"}, {"con_bl_ler_status", "true"},
                      {"con_bl_sincronizar_idf", "true"},
                      {"con_bl_verificar_data_caixa", "true"}}},
        DownloadCase{"ColumnForm",
                     R"({"CAM":["CON_CD_CONCENTRADOR","CON_DS_IP","CON_BL_LER_STATUS",)"
                     R"("CON_TS_ULTIMALEITURA"],"DAD":[[7,"10.0.0.6",true,"31/01/2026 08:00:00"]]})",
                     {{"con_ds_ip", "10.0.0.6"},
                      {"con_bl_ler_status", "true"},
                      {"con_ts_ultimaleitura", "2026-01-31T08:00:00"}}},
        // The columns' own defaults (true, 2000) do not apply to a setting the packet omits.
        DownloadCase{"OnlyTheCode", R"({"RET":"0","OBJ":{"CON_CD_CONCENTRADOR":7}})", {}},
        DownloadCase{"BooleansOtherThanJsonTrue",
                     R"({"OBJ":[{"CON_CD_CONCENTRADOR":7,"CON_BL_LER_STATUS":"true",)"
                     R"("CON_BL_USA_CARTAO_PRECO":1,"CON_BL_ENCERRANTE_FISCAL":"S",)"
                     R"("CON_BL_DUPLA_IDENTIFICACAO":null,"CON_BL_SINCRONIZAR_IDF":false}]})",
                     {}},
        DownloadCase{"EmptyTextsAndZeros",
                     R"({"OBJ":[{"CON_CD_CONCENTRADOR":7,"CON_DS_IP":"","CON_DS_MAC":"",)"
                     R"("CON_FL_USA_REDE":"","CON_DS_MODELO":null,"CON_CD_PORTA_TCP":0,)"
                     R"("CON_CD_LIMITE_DESCONTINUIDADE":0}]})",
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the SQL text as well as the stored value. There is no month 30, so the day-first literal
// can be stored only if the server is made to read it that way, whatever its default style.
TEST_F(FuelDatabaseTest, AConcentratorWithoutReadingTimeIsWrittenWithTheZeroDateDayFirst) {
    const auto list = TUtilsList<TConcentrador>::loadFromJson(
        R"({"OBJ":[{"CON_CD_CONCENTRADOR":7},{"CON_CD_CONCENTRADOR":8}]})");
    ASSERT_EQ(list.size(), 2u);
    for (const auto& c : list) ASSERT_TRUE(TConcentradorDao::incluir(*c));

    const auto insert = logged("INSERT INTO CONCENTRADOR");
    // Guards insert[0] below, and shows that each concentrator went out in a statement of its own.
    ASSERT_EQ(insert.size(), 2u);
    EXPECT_NE(insert[0].find("'30/12/1899 00:00:00'"), std::string::npos) << insert[0];
    // Each row takes its own local code from the sequence.
    EXPECT_EQ(scalar("select count(distinct con_cd_codigo_local) from concentrador"), "2");
    // The round trip closes here: a missing reading time comes back equal to a default-built
    // TDateTime, not as some other early date.
    EXPECT_EQ(TConcentradorDao::Read(8)->CON_TS_ULTIMALEITURA, TDateTime());
}

}  // namespace
}  // namespace talvery::model::test
