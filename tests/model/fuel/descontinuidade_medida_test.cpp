// Meter discontinuities and till tank measures through their data-access classes on a site
// schema: which rows are pending, which tills let a measure
// be listed, the JSON form the uploads send, and the download of discontinuities stored as sent.
#include "model/fuel/caixa_tanque_medida.hpp"
#include "model/fuel/descontinuidade_encerrante.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "framework/persistence/utils_list.hpp"
#include "fuel_database.hpp"
#include "json/json.hpp"
#include "model/fuel/tanque_dao.hpp"
#include "model/tills/caixa_dao.hpp"

namespace talvery::model::test {
namespace {

class ForecourtRecordsTest : public FuelDatabaseTest {
  public:  // the table cases below seed and list through these
    // A discontinuity of pump 3, nozzle 05; `flag` is SQL (null or a quoted letter).
    void discontinuity(int id, const std::string& flag) {
        execute("insert into descontinuidade_encerrante (id_descontinuidade, numero_bomba,"
                " numero_bico, data, hora, motivo, justificativa, medidas_adotadas,"
                " encerrante_inicial, encerrante_final, encerrante_inicio_dia, situ,"
                " dee_fl_enviado) values (" + std::to_string(id) +
                ", '3', '05', '2026-03-05', '00:00:00', 'queda de energia', '', null, 1234.5, 0,"
                " 1200.25, null, " + flag + ")");
    }
    // A till of the other programs: local key `key`, cloud identifier `idt` (SQL).
    void till(int key, const std::string& idt) {
        execute("insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values (" +
                std::to_string(key) + ", '2026-03-05', '1', '01', " + idt + ")");
    }
    void tank(const std::string& codtan, int idt) {
        execute("insert into tanques (idt, codtan) values (" + std::to_string(idt) + ", '" +
                codtan + "')");
    }
    // A measure of tank 01 at the till of local key `caixa`; `flag` is SQL.
    void measure(int id, int caixa, const std::string& flag = "null") {
        execute("insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
                " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_ts_medida, ctm_cd_caixa,"
                " ctm_fl_enviado) values (" + std::to_string(id) + ", 15000.5, 14980, '01',"
                " '2026-03-05 14:00:00', " + std::to_string(caixa) + ", " + flag + ")");
    }

    std::set<int> pendingDiscontinuities() {
        std::set<int> out;
        for (const auto& d : TDescontinuidadeEncerranteDao::getDescontinuidadesPendentes()) {
            out.insert(d->dee_cd_referencia);
        }
        return out;
    }
    std::set<int> pendingMeasures() {
        std::set<int> out;
        for (const auto& m : TCaixaTanqueMedidaDao::getCaixaTanqueMedidaPendentes()) {
            out.insert(m->ctm_cd_referencia);
        }
        return out;
    }
};

// One of the two upload tables, as the pending test drives it.
struct UploadTable {
    const char* name;
    std::function<void(ForecourtRecordsTest&, int id, const std::string& flag)> seed;
    std::function<std::set<int>(ForecourtRecordsTest&)> pending;
};

class PendingAndConfirm : public ForecourtRecordsTest,
                          public ::testing::WithParamInterface<UploadTable> {};

TEST_P(PendingAndConfirm, OnlyNullAndNArePending) {
    const UploadTable& t = GetParam();
    tank("01", 0);
    till(40, "5");
    const struct {
        int id;
        const char* flag;
    } rows[] = {{1, "null"}, {2, "'N'"}, {3, "'S'"}, {4, "'X'"}, {5, "'n'"}};
    for (const auto& r : rows) t.seed(*this, r.id, r.flag);
    EXPECT_EQ(t.pending(*this), (std::set<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PendingAndConfirm,
    ::testing::Values(
        UploadTable{"Discontinuities",
                    [](ForecourtRecordsTest& f, int id, const std::string& flag) {
                        f.discontinuity(id, flag);
                    },
                    [](ForecourtRecordsTest& f) { return f.pendingDiscontinuities(); }},
        UploadTable{"TillTankMeasures",
                    [](ForecourtRecordsTest& f, int id, const std::string& flag) {
                        f.measure(id, 40, flag);
                    },
                    [](ForecourtRecordsTest& f) { return f.pendingMeasures(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForecourtRecordsTest, AMeasureIsListedOnlyOnceItsTillHasACloudIdentifier) {
    tank("01", 0);
    const struct {
        int caixa;
        const char* idt;
    } tills[] = {{40, "null"}, {41, "0"}, {42, "5"}, {43, "-1"}};
    for (const auto& t : tills) {
        till(t.caixa, t.idt);
        measure(t.caixa + 100, t.caixa);
    }
    EXPECT_EQ(pendingMeasures(), (std::set<int>{142}));

    execute("update fechacaixa set idt = 9 where cai_cd_caixa = 40");
    const auto pending = TCaixaTanqueMedidaDao::getCaixaTanqueMedidaPendentes();
    ASSERT_EQ(pending.size(), 2u);
    for (const auto& m : pending) {
        // The entity takes its own columns of the joined row: the till's local key, not its
        // cloud identifier, and no cloud identifier before the upload fills it in.
        EXPECT_EQ(m->ctm_cd_caixa_referencia + 100, m->ctm_cd_referencia);
        EXPECT_EQ(m->ctm_cd_caixa, 0);
        EXPECT_EQ(m->ctm_ds_tanque_referencia, "01");
    }
}

TEST_F(ForecourtRecordsTest, AMeasureOfNoTillIsRefusedByTheTableAndNeverListed) {
    tank("01", 0);
    EXPECT_ANY_THROW(measure(1, 77));
    // A table built without the key, as an older site may have it: still not listed.
    execute("alter table caixa_tanque_medida drop constraint caixa_tanque_medida_caixa_fkey");
    measure(1, 77);
    EXPECT_TRUE(pendingMeasures().empty());
}

TEST_F(ForecourtRecordsTest, ADiscontinuityGoesOutWithPositiveIntegersTextsAndEveryValue) {
    discontinuity(12, "null");
    const auto pending = TDescontinuidadeEncerranteDao::getDescontinuidadesPendentes();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(json::write(pending[0]->AsJsonObject(false, false)),
              R"({"DEE_CD_REFERENCIA":12,"DEE_DS_BOMBA":"3","DEE_DS_BICO_REFERENCIA":"05",)"
              R"("DEE_DT_DESCONTINUIDADE":"05\/03\/2026","DEE_TM_DESCONTINUIDADE":"00:00:01",)"
              R"("DEE_TX_MOTIVO":"queda de energia","DEE_VL_ENCERRANTE_INICIAL":1234.5,)"
              R"("DEE_VL_ENCERRANTE_FINAL":0,"DEE_VL_ENCERRANTE_INICIO_DIA":1200.25})");
}

TEST_F(ForecourtRecordsTest, AMeasureGoesOutWithTheCloudIdentifiersOnlyWhenItHasThem) {
    till(40, "5");
    tank("01", 0);
    tank("02", 21);
    measure(3, 40, "'N'");
    execute("insert into caixa_tanque_medida (ctm_vl_escritural, ctm_vl_digitada,"
            " ctm_ds_tanque_referencia, ctm_cd_caixa) values (0, 0.25, '02', 40)");

    const struct {
        int key;
        const char* json;
    } cases[] = {
        {3, R"({"CTM_CD_REFERENCIA":3,"CTM_VL_ESCRITURAL":15000.5,"CTM_VL_DIGITADA":14980,)"
            R"("CTM_DS_TANQUE_REFERENCIA":"01","CTM_TS_MEDIDA":"05\/03\/2026 14:00:00",)"
            R"("CTM_CD_CAIXA_REFERENCIA":40,"CTM_FL_ENVIADO":"N","CTM_CD_CAIXA":5})"},
        // The measure the till wrote without a time or flag: the time is the table's default.
        {1, nullptr},
    };
    const auto pending = TCaixaTanqueMedidaDao::getCaixaTanqueMedidaPendentes();
    ASSERT_EQ(pending.size(), 2u);
    for (const auto& m : pending) {
        SCOPED_TRACE(m->ctm_cd_referencia);
        // What the upload fills in before sending.
        m->ctm_cd_caixa = TCaixaDao::Read(m->ctm_cd_caixa_referencia)->cai_cd_caixa;
        m->ctm_cd_tanque = TTanqueDao::readReferencia(m->ctm_ds_tanque_referencia)->tan_cd_tanque;
        const json::Value obj = m->AsJsonObject(false, false);
        if (m->ctm_cd_referencia == cases[0].key) {
            EXPECT_EQ(json::write(obj), cases[0].json);
            continue;
        }
        EXPECT_EQ(m->ctm_cd_referencia, cases[1].key);
        EXPECT_EQ(obj.find("CTM_VL_ESCRITURAL")->text(), "0");
        EXPECT_EQ(obj.find("CTM_CD_TANQUE")->text(), "21");
        EXPECT_EQ(obj.find("CTM_FL_ENVIADO")->text(), "N");
        EXPECT_TRUE(obj.has("CTM_TS_MEDIDA"));
        EXPECT_GT(m->ctm_ts_medida.days(), *tryEncodeDate(2020, 1, 1));
    }
}

TEST_F(ForecourtRecordsTest, DownloadedDiscontinuitiesKeepTheirReferenceAndAreStoredAsSent) {
    const auto list = persistence::TUtilsList<TDescontinuidadeEncerrante>::loadFromJson(
        R"({"RET":"0","OBJ":[{"DEE_CD_REFERENCIA":12,"DEE_DS_BOMBA":"3",)"
        R"("DEE_DS_BICO_REFERENCIA":"05","DEE_DT_DESCONTINUIDADE":"05/03/2026",)"
        R"("DEE_TM_DESCONTINUIDADE":"10:20:30","DEE_VL_ENCERRANTE_INICIAL":1234.567,)"
        R"("DEE_VL_ENCERRANTE_FINAL":0.001,"DEE_TX_MOTIVO":"troca"},)"
        R"({"DEE_DS_BOMBA":"4","DEE_FL_ENVIADO":"N"}]})");
    ASSERT_EQ(list.size(), 2u);
    for (const auto& d : list) {
        d->dee_fl_enviado = "S";
        ASSERT_TRUE(TDescontinuidadeEncerranteDao::incluir(*d, false));
    }

    EXPECT_EQ(scalar("select string_agg(id_descontinuidade || ':' || numero_bomba || ':' ||"
                     " dee_fl_enviado, ' ' order by id_descontinuidade) from"
                     " descontinuidade_encerrante"),
              "0:4:S 12:3:S");
    EXPECT_EQ(scalar("select data || ' ' || hora || ' ' || encerrante_inicial || ' ' ||"
                     " encerrante_final || ' ' || encerrante_inicio_dia || ' ' || motivo from"
                     " descontinuidade_encerrante where id_descontinuidade = 12"),
              "2026-03-05 10:20:30 1234.567 0.001 0.000 troca");
    // Zeros are written as zeros, texts not sent as null.
    EXPECT_EQ(count("descontinuidade_encerrante",
                    "id_descontinuidade = 0 and encerrante_inicial = 0 and motivo is null"),
              1);
    EXPECT_TRUE(pendingDiscontinuities().empty());
}

}  // namespace
}  // namespace talvery::model::test
