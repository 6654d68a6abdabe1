// A sale as the till leaves it in PEDIDO, read back by the generic data access on the schema
// the base and the script lists build: every mapped column with its value and kind, a row of
// nulls, the cancelled flag of SITU, and the JSON form the sales upload sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda.hpp"
#include "sales_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::PropertyValue;
using persistence::TGenericDAO;

// Precondition: the date must exist in the calendar, because the encoded result is dereferenced
// straight away.
TDate dia(int y, int m, int d) { return TDate(*tryEncodeDate(y, m, d)); }
// The last argument is fixed at 0, so expected times are whole seconds, as the literals in the
// rows are.
TTime hora(int h, int n, int s) { return TTime(*tryEncodeTime(h, n, s, 0)); }

// One entry drives both sides of the round trip: literal is pasted into the insert as it stands,
// so a text brings its own SQL quotes, and expected is what the property must return after the
// read. Give expected the property's exact C++ type, since the comparison is meant to cover the
// kind as well as the value.
struct Coluna {
    // Spelled letter for letter as in the mapping, because propertyOf compares with ==. In the
    // insert the name is unquoted, so its case does not matter there.
    const char* column;   // as the entity maps it
    const char* literal;  // as the till writes it
    PropertyValue expected;
};

// One value per mapped column; texts hold accents, quotes and JSON, numbers are exact in binary.
const std::vector<Coluna>& fullRow() {
    // Built once, on the first call, so the returned reference stays valid for the whole run. The
    // order of entries only sets the column order of the insert; properties are found by name. The
    // timestamp is expected as days plus a fraction of a day: 13:45:30 is 49530 of 86400 seconds,
    // about 0.5733, added to the day number of 2026-12-15.
    static const std::vector<Coluna> row{
        {"VEN_CD_VENDA", "880101", std::int32_t{880101}},
        {"CODI", "'00001201'", std::string("00001201")},
        {"VALORTOTAL", "150.25", 150.25},
        {"KM", "123456.5", 123456.5},
        {"ven_vl_horimetro", "1520.75", 1520.75},
        {"HSMOV", "'13:45:30'", hora(13, 45, 30)},
        {"DTFISCAL", "'2026-12-15'", dia(2026, 12, 15)},
        {"ORDEMABASTECIMENTO", "'OA-77'", std::string("OA-77")},
        {"SITU", "'X'", std::string("S")},
        {"PLACA", "'ABC1D23'", std::string("ABC1D23")},
        {"CUPOM", "'000123'", std::string("000123")},
        {"VENDEDOR", "'  00042 '", std::string("00042")},  // texts arrive trimmed
        {"IDECF", "3", std::int32_t{3}},
        {"CLIE", "'01234'", std::string("01234")},
        {"TURNO", "'2'", std::string("2")},
        {"PDV", "'001'", std::string("001")},
        {"DTEM", "'2026-12-14'", dia(2026, 12, 14)},
        {"PED_CD_DESCONTO_FIDELIDADE", "7", std::int32_t{7}},
        {"INTEGRACAOWEB", "'N'", std::string("N")},
        {"SITUFISCAL", "'A'", std::string("A")},
        {"FORMAPG", "'005'", std::string("005")},
        {"CODIGO_MOTORISTA", "11", std::int32_t{11}},
        {"VEN_DS_MODELO", "'65'", std::string("65")},
        {"VEN_DS_CARTAO", "'4111'", std::string("4111")},
        {"VEN_TX_OBSERVACAO", "'Entrega às 14h, portão \"B\" da D''Ávila'",
         std::string("Entrega às 14h, portão \"B\" da D'Ávila")},
        {"VEN_TS_VENDA", "'2026-12-15 13:45:30'",
         TDateTime(dia(2026, 12, 15).days() + hora(13, 45, 30).days())},
        {"VEN_CD_NOTA_SAIDA", "9", std::int32_t{9}},
        {"VEN_CD_PDV_GEROU_VENDA", "2", std::int32_t{2}},
        {"VEN_CD_SINALIZA_ACRES_DESC", "1", std::int32_t{1}},
        {"voa_cd_ordem_abastecimento", "'7d0f3a8e-1c2b-4d5e-8f90-a1b2c3d4e5f6'",
         std::string("7d0f3a8e-1c2b-4d5e-8f90-a1b2c3d4e5f6")},
        {"ven_ds_uuid_motorista", "'c9bf9e57-1685-4c89-bafb-ff5af830be8a'",
         std::string("c9bf9e57-1685-4c89-bafb-ff5af830be8a")},
        {"lcm_ds_cupom", "'LCM-1'", std::string("LCM-1")},
        {"ven_cd_km_troca_oleo", "150000", std::int32_t{150000}},
        {"ven_dt_troca_oleo", "'2027-03-01'", dia(2027, 3, 1)},
        {"ven_ds_nsu_origem_kmv", "'NSU-O'", std::string("NSU-O")},
        {"ven_ds_nsu_kmv", "'NSU-K'", std::string("NSU-K")},
        {"ven_ds_cpf_kmv", "'12345678909'", std::string("12345678909")},
        {"ven_bl_gerar_cashback", "true", true},
        // Kept as the till wrote it, blanks and member order included.
        {"ven_js_atendimento_jetoil", R"('{"os": 12,  "itens": [2, 1]}')",
         std::string(R"({"os": 12,  "itens": [2, 1]})")},
        {"ven_cd_registro", "5", std::int32_t{5}},
        {"ven_ds_uuid", "'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11'",
         std::string("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},  // as the server writes a uuid
        {"ven_vl_iss", "2.125", 2.125},
        {"ven_ds_codigo_posto_aki", "'AKI01'", std::string("AKI01")},
        {"ven_ds_servidor_posto_aki", "'srv.aki'", std::string("srv.aki")},
        {"ven_js_validacao_voucher", R"('{"ok":true}')", std::string(R"({"ok":true})")},
        {"ven_ds_identificacao_fidelidade", "'FID-9'", std::string("FID-9")},
        {"ven_tx_motivo_cancelamento", "'Cliente desistiu'", std::string("Cliente desistiu")},
        {"ven_vl_desconto_final", "1.5", 1.5},
        {"ven_vl_acrescimo_final", "0.375", 0.375},
        {"ven_cd_delivery_venda", "4", std::int32_t{4}},
        {"ven_ds_voucher_novenovepop", "'POP99'", std::string("POP99")},
        {"vmp_ds_id_transacao", "'TX-1'", std::string("TX-1")},
        {"ven_ds_transacao_poshcash", "'PC-1'", std::string("PC-1")},
        {"vmp_ds_id_transacao_cancelada", "'TX-0'", std::string("TX-0")},
        {"ven_ds_transacao_premmia", "'PR-1'", std::string("PR-1")},
        {"ven_js_pro_frotas", R"('[{"frota":1}]')", std::string(R"([{"frota":1}])")},
        {"ven_vl_pontos_premmia", "12.5", static_cast<long double>(12.5)},
        {"venda_resgate_pontos", "true", true},
    };
    return row;
}

// Goes from a column name to the property mapped over it by a linear search. The reference points
// at the property the class metadata holds, not at a copy.
const persistence::Property& propertyOf(const std::string& column) {
    for (const auto& m : TVenda::staticClass().mappedColumns()) {
        if (m.column == column) return *m.property;
    }
    // A misspelt entry in fullRow ends the test with the column's name instead of dropping out of
    // the comparison unnoticed.
    throw std::invalid_argument("no property over " + column);
}

class VendaRowTest : public SalesDatabaseTest {};

// The insert is put together from fullRow, the row is read back by its code, and each entry is
// then compared through the property over its column.
TEST_F(VendaRowTest, EveryMappedColumnKeepsItsValueAndKind) {
    // A column newly mapped in TVenda needs an entry in fullRow; without one the counts differ and
    // the test stops here, before anything is inserted.
    ASSERT_EQ(fullRow().size(), TVenda::staticClass().mappedColumns().size());
    std::string columns;
    std::string values;
    for (const auto& c : fullRow()) {
        // The comma goes in front of each name but the first: "VEN_CD_VENDA", then
        // "VEN_CD_VENDA,CODI". Names and literals are added in the same pass, which keeps the two
        // lists aligned.
        columns += std::string(columns.empty() ? "" : ",") + c.column;
        values += std::string(values.empty() ? "" : ",") + c.literal;
    }
    conn_.exec("insert into pedido (" + columns + ") values (" + values + ")");

    // The key is the CODI literal of fullRow, not the cloud's 880101, so the two places must
    // change together.
    const auto venda = TGenericDAO<TVenda>::Read("00001201");
    for (const auto& c : fullRow()) {
        const auto& p = propertyOf(c.column);
        // The message gives both names because they can be far apart: ven_fl_tipo, for example,
        // lies over INTEGRACAOWEB.
        EXPECT_EQ(p.get(*venda), c.expected) << p.name() << " over " << c.column;
    }
    // What the sales upload fills in later is not in the row.
    EXPECT_EQ(venda->ven_cd_funcionario, 0);
    EXPECT_EQ(venda->ven_cd_ecf, 0);
    EXPECT_EQ(venda->ven_cd_cliente, 0);
    EXPECT_EQ(venda->ven_cd_caixa, 0);
    EXPECT_EQ(venda->vmo_ds_motorista, "");
    // Follows from the '65' that fullRow writes to VEN_DS_MODELO; another model code there changes
    // this expectation.
    EXPECT_EQ(venda->Modelo(), TModeloVenda::teNfce);
}

// ven_ts_venda is set to null by name because a column left out of an insert takes its default if
// it has one, while an explicit null overrides it.
TEST_F(VendaRowTest, ARowOfNullsReadsAsEmptyValues) {
    // Only the columns the schema keeps from null stay filled: the code, the flags the lists
    // default and the UUID the server draws.
    conn_.exec("insert into pedido (codi, ven_ts_venda) values ('00001300', null)");
    const auto venda = TGenericDAO<TVenda>::Read("00001300");
    // A newly constructed sale is the yardstick, so the test needs no list of empty values for
    // each kind of property.
    const TVenda empty;
    for (const auto& p : TVenda::staticClass().properties()) {
        // These three cannot equal the new sale: the first is the key just inserted, the second is
        // drawn by the server, and the flag is "" in a new TVenda but "N" once read. They are
        // checked on their own after the loop.
        if (p.name() == "ven_ds_referencia" || p.name() == "ven_ds_uuid" ||
            p.name() == "ven_fl_cancelada") {
            continue;
        }
        EXPECT_EQ(p.get(*venda), p.get(empty)) << p.name();
    }
    EXPECT_EQ(venda->ven_ds_referencia, "00001300");
    // The value differs from run to run, so only its length is fixed: 32 hexadecimal digits and 4
    // hyphens.
    EXPECT_EQ(venda->ven_ds_uuid.size(), 36u) << venda->ven_ds_uuid;
    EXPECT_EQ(venda->ven_fl_cancelada, "N");  // a live sale
}

// Read hands back a usable object even when no row matches, so a caller recognises a missing sale
// by its empty ven_ds_referencia and not by a null pointer.
TEST_F(VendaRowTest, ACodeWithoutARowGivesAnEmptySale) {
    const auto venda = TGenericDAO<TVenda>::Read("99999999");
    EXPECT_EQ(venda->ven_ds_referencia, "");
    EXPECT_EQ(venda->ven_cd_venda, 0);
}

// situ is SQL text: null stands bare, while a letter carries its quotes inside the C++ string.
struct SituCase {
    const char* name;
    const char* situ;  // literal
    const char* cancelada;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SituCase. A failing case then shows its literal instead of raw bytes.
void PrintTo(const SituCase& c, std::ostream* os) { *os << c.situ; }

// Joins the database fixture to the case parameter. Each case runs as a test of its own with a new
// fixture object.
class VendaSituTest : public SalesDatabaseTest, public ::testing::WithParamInterface<SituCase> {};

TEST_P(VendaSituTest, TheTillsMarkGivesTheCancelledFlag) {
    conn_.exec(std::string("insert into pedido (codi, situ) values ('00000500', ") +
               GetParam().situ + ")");
    // The translation takes place between column and property: the row keeps the till's mark, and
    // the sale shows only "S" or "N".
    EXPECT_EQ(TGenericDAO<TVenda>::Read("00000500")->ven_fl_cancelada, GetParam().cancelada);
}

// The match is exact on capital X or S, so a small x or a blank leaves the sale live, just as null
// does. Case names are given separately because a literal such as "' '" is not a valid test name.
INSTANTIATE_TEST_SUITE_P(Situ, VendaSituTest,
                         ::testing::Values(SituCase{"Null", "null", "N"},
                                           SituCase{"X", "'X'", "S"},
                                           SituCase{"S", "'S'", "S"},
                                           SituCase{"SmallX", "'x'", "N"},
                                           SituCase{"Blank", "' '", "N"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Upper-case keys in declaration order; integers only above 0, texts only when not empty, no
// zero date; floating point and Boolean values always; midnight one second later.
TEST_F(VendaRowTest, TheJsonFormOfAReadSale) {
    // The values sit on the edges of the output rules. ven_cd_venda and ven_cd_nota_saida are 0
    // and placa is empty, so all three are missing from the JSON, while the null km still appears
    // as 0. The time 00:00:00 becomes 00:00:01, but midnight inside ven_ts_venda stays 00:00:00.
    conn_.exec(
        "insert into pedido (codi, ven_cd_venda, valortotal, km, hsmov, dtem, situ, placa, clie,"
        " idecf, turno, pdv, integracaoweb, ven_ds_modelo, ven_ts_venda, ven_cd_nota_saida,"
        " ven_ds_uuid, ven_vl_iss, ven_tx_observacao, ven_vl_pontos_premmia)"
        " values ('00000077', 0, 89.9, null, '00:00:00', '2026-12-14', null, '', '01234', 3,"
        " '1', '002', 'N', '65', '2026-12-14 00:00:00', 0,"
        " '5f0c7a52-3b9e-4d61-9a0e-2f6b8c1d4e7a', 0.125, 'Pedido \"urgente\" / balcão', 7.5)");
    const auto venda = TGenericDAO<TVenda>::Read("00000077");
    EXPECT_EQ(json::write(venda->AsJsonObject()),
              R"({"VEN_DS_REFERENCIA":"00000077","VEN_VL_VENDA":89.9,"VEN_CD_KM":0,)"
              R"("VEN_VL_HORIMETRO":0,"VEN_TM_VENDA":"00:00:01","VEN_FL_CANCELADA":"N",)"
              R"("ECF_CD_REFERENCIA":3,"CLI_DS_REFERENCIA":"01234","VEN_DS_TURNO":"1",)"
              R"("VEN_DS_PDV":"002","VEN_DT_MOVIMENTO":"14\/12\/2026","VEN_FL_TIPO":"N",)"
              R"("VEN_DS_MODELO":"65","VEN_TX_OBSERVACAO":"Pedido \"urgente\" \/ balc\u00E3o",)"
              R"("VEN_TS_VENDA":"14\/12\/2026 00:00:00","VEN_BL_GERAR_CASHBACK":false,)"
              R"("VEN_DS_UUID":"5f0c7a52-3b9e-4d61-9a0e-2f6b8c1d4e7a","VEN_VL_ISS":0.125,)"
              R"("VEN_VL_DESCONTO_FINAL":0,"VEN_VL_ACRESCIMO_FINAL":0,)"
              R"("VEN_VL_PONTOS_PREMMIA":7.5,"VENDA_RESGATE_PONTOS":false})");
}

}  // namespace
}  // namespace talvery::model::test
