// The fiscal issuers and fiscal days against the tables of the base site schema: the
// pseudo-series row of each document model, the issuers still to register, the reads of one
// issuer, and whether a printer's day is recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "fiscal_database.hpp"
#include "model/fiscal/ecf_analitico.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "model/fiscal/ecf_mestre_dao.hpp"

namespace talvery::model::test {
namespace {

// Ties a document model to the texts its issuer row must hold. SerieTest inserts that row into a
// table with no other issuers and reads it back by model and through the list of issuers to
// register. EcfTest instead starts from four fixed issuers and covers the lookups, the models that
// have no series, the update with the cloud's identifier and the recording of fiscal days.
struct Serie {
    const char* name;
    TModeloVenda modelo;
    // Expected in the series, make and model columns alike.
    const char* serie;
    // Differs from the series for some models: "NFC" beside "NFCE", "02D" beside "2D".
    const char* ordem;
};

void PrintTo(const Serie& c, std::ostream* os) { *os << c.name; }

class SerieTest : public FiscalDatabaseTest, public ::testing::WithParamInterface<Serie> {};

TEST_P(SerieTest, IncluirEcfWritesTheModelsPseudoSeries) {
    const Serie& c = GetParam();
    // The next value drawn from the sequence is then 41, which makes the new row's key predictable
    // and shows that it comes from the sequence.
    conn_.exec("select setval('public.ecf_idecf_seq', 40)");
    TEcfDao::incluirEcf(c.modelo);
    // concat_ws skips nulls, so the missing cloud identifier is turned into the word 'null' to be
    // visible. For teNfce the whole text is "41|NFC|NFCE|NFCE|NFCE|null".
    EXPECT_EQ(
        scalar("select concat_ws('|', idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo,"
               " coalesce(idt::text, 'null')) from ecf"),
        std::string("41|") + c.ordem + "|" + c.serie + "|" + c.serie + "|" + c.serie + "|null");
    const auto lida = TEcfDao::readEcf(c.modelo);
    EXPECT_EQ(lida->ecf_cd_referencia, 41);
    EXPECT_EQ(lida->ecf_ds_ordem, c.ordem);
    // Not yet registered: the next registration takes it.
    const auto pendentes = TEcfDao::readList(TEcfDao::kSqlParaIncluirWeb);
    ASSERT_EQ(pendentes.size(), 1u);
    EXPECT_EQ(pendentes.front()->ecf_ds_serie, c.serie);
}

INSTANTIATE_TEST_SUITE_P(Modelos, SerieTest,
                         ::testing::Values(Serie{"Nfce", TModeloVenda::teNfce, "NFCE", "NFC"},
                                           Serie{"Nfe", TModeloVenda::teNfe, "NFE", "NFE"},
                                           Serie{"TwoD", TModeloVenda::te2D, "2D", "02D"},
                                           Serie{"Rps", TModeloVenda::teRPS, "RPS", "RPS"}),
                         [](const auto& info) { return std::string(info.param.name); });

class EcfTest : public FiscalDatabaseTest {
  protected:
    void SetUp() override {
        FiscalDatabaseTest::SetUp();
        // Issuer 2 has a null cloud identifier and issuer 3 a zero, the two forms that count as
        // not registered; 1 and 4 have one. The series of issuer 4 holds a quote.
        conn_.exec(
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
            " (1, '001', 'BE0911SC56011234567', 'BEMATECH', 'MP-4000', 501),"
            " (2, '002', '900004019', 'SAT', 'SAT', null),"
            " (3, 'NFC', 'NFCE', 'NFCE', 'NFCE', 0),"
            " (4, '004', 'O''BRIEN', 'X', 'X', 504)");
    }
};

TEST_F(EcfTest, IssuersWithoutACloudIdentifierAreTheOnesToRegister) {
    std::vector<int> chaves;
    for (const auto& e : TEcfDao::readList(TEcfDao::kSqlParaIncluirWeb)) {
        chaves.push_back(e->ecf_cd_referencia);
    }
    // Sorted so that the test does not depend on the order the statement returns.
    std::sort(chaves.begin(), chaves.end());
    EXPECT_EQ(chaves, (std::vector<int>{2, 3}));
}

TEST_F(EcfTest, ReadsOneIssuerByEachOfItsKeys) {
    EXPECT_EQ(TEcfDao::readSerie("900004019")->ecf_cd_referencia, 2);
    EXPECT_EQ(TEcfDao::readSerie("O'BRIEN")->ecf_cd_referencia, 4);
    EXPECT_EQ(TEcfDao::readIDt(501)->ecf_ds_serie, "BE0911SC56011234567");
    EXPECT_EQ(TEcfDao::readReferencia(4)->ecf_cd_ecf, 504);
    EXPECT_EQ(TEcfDao::readEcf(TModeloVenda::teNfce)->ecf_cd_referencia, 3);
    // A lookup that finds nothing still gives an object, with key 0, so callers test the key and
    // not the pointer. The series with quotes must be compared as plain text: read as SQL, its
    // condition would hold for every row. No NFE row is in the fixture.
    for (const auto& nenhuma : {TEcfDao::readSerie("000000000"), TEcfDao::readSerie("x' or '1'='1"),
                                TEcfDao::readIDt(999), TEcfDao::readReferencia(999),
                                TEcfDao::readEcf(TModeloVenda::teNfe)}) {
        EXPECT_EQ(nenhuma->ecf_cd_referencia, 0);
    }
}

// A printer's and a SAT device's issuer rows are their own: those models get no pseudo-series.
TEST_F(EcfTest, ModelsWithoutASeriesInsertNothing) {
    EXPECT_THROW(TEcfDao::incluirEcf(TModeloVenda::teEcf), ModeloSemSerieError);
    EXPECT_THROW(TEcfDao::incluirEcf(TModeloVenda::teSat), ModeloSemSerieError);
    // Issuer 2 has 'SAT' as make and model but its own number as series, and the lookup by model
    // must not take it for a pseudo-series.
    EXPECT_EQ(TEcfDao::readEcf(TModeloVenda::teSat)->ecf_cd_referencia, 0);
    EXPECT_EQ(count("ecf"), 4);
}

// The registration stores the cloud's identifier through the generic update by IDECF.
TEST_F(EcfTest, TheRegistrationsUpdateStoresTheCloudIdentifier) {
    // The issuer is read whole before one field changes, so the object passed to the update
    // carries its key and its other values.
    auto ecf = TEcfDao::readReferencia(2);
    ecf->ecf_cd_ecf = 777;
    EXPECT_TRUE(TEcfDao::alterar(*ecf));
    EXPECT_EQ(TEcfDao::readIDt(777)->ecf_cd_referencia, 2);
    // Issuers 2 and 3 were waiting; with 777 stored for 2, issuer 3 remains.
    EXPECT_EQ(TEcfDao::readList(TEcfDao::kSqlParaIncluirWeb).size(), 1u);
}

TEST_F(EcfTest, AFiscalDayIsRecordedPerDayAndPrinter) {
    conn_.exec(
        "insert into sintegrareg60m (data, idecf, crz, integracaoweb) values"
        " ('2026-03-05', 1, '0042', 'N')");
    struct Caso {
        int dia;
        int idecf;
        bool existe;
    };
    // The recorded day, the same day on another printer, and the next day on the same printer:
    // both parts of the key have to match.
    for (const Caso c : {Caso{5, 1, true}, Caso{5, 2, false}, Caso{6, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.dia) + "/" + std::to_string(c.idecf));
        // The date and the printer are all the check is given; the other fields keep their
        // defaults.
        TEcfMestre m;
        m.ecm_dt_reducao = TDate(*tryEncodeDate(2026, 3, c.dia));
        m.ecm_cd_ecf_referencia = c.idecf;
        EXPECT_EQ(TEcfMestreDao::existeNessaDataEEcf(m), c.existe);
    }
}

// The day's records downloaded from the cloud are inserted with the generic insert.
TEST_F(EcfTest, AFiscalDayAndItsLinesAreInsertedWhole) {
    TEcfMestre m;
    m.ecm_dt_reducao = TDate(*tryEncodeDate(2026, 3, 5));
    m.ecm_cd_ecf_referencia = 1;
    m.ecm_ds_coo_inicio = "000100";
    m.ecm_ds_coo_final = "000180";
    m.ecm_ds_crz = "0042";
    m.ecm_ds_cro = "002";
    m.ecm_vl_bruto = 1234.5;
    m.ecm_vl_totalizador = 987654.25;
    m.ecm_ds_coo_reducao = "000181";
    m.ecm_cd_ecf = 501;
    ASSERT_TRUE(TEcfMestreDao::incluir(m));
    TEcfAnalitico a;
    // The line repeats the date, printer and counter of its day.
    a.eca_dt_reducao = m.ecm_dt_reducao;
    a.eca_cd_ecf_referencia = 1;
    a.eca_ds_crz = "0042";
    a.eca_ds_aliquota = "T1800";
    a.eca_vl_aliquota = 100.75;
    ASSERT_TRUE(TEcfAnaliticoDao::incluir(a));
    // The amounts come back with four decimals, so 1234.5 reads as 1234.5000.
    EXPECT_EQ(scalar("select concat_ws('|', data, idecf, cooinicio, coofinal, crz, cro,"
                     " vendabruta, gt, coo_reducao) from sintegrareg60m"),
              "2026-03-05|1|000100|000180|0042|002|1234.5000|987654.2500|000181");
    EXPECT_EQ(scalar("select concat_ws('|', data, idecf, crz, situtributaria, valortotalparcial)"
                     " from sintegrareg60a"),
              "2026-03-05|1|0042|T1800|100.7500");
    // The inserted day is now found by the existence check, so the insert and the check agree on
    // the date and printer columns.
    EXPECT_TRUE(TEcfMestreDao::existeNessaDataEEcf(m));
}

}  // namespace
}  // namespace talvery::model::test
