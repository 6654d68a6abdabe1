// Nozzles and their terminal links through their data-access classes on a site schema: the
// card-type setter on every path that fills a nozzle, the lookups by code, the link operations
// and the whole-row save the multiplier upload and the price change rely on.
#include "model/fuel/bico.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "fuel_database.hpp"
#include "model/fuel/pdv_bico.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

class BicoDaoTest : public FuelDatabaseTest {
  protected:
    // Inserts through the data-access class. The pump is ten times the key, so nozzle 8 has pump
    // 80 and a lookup can be recognised by either. The assertion leaves only this helper when it
    // fails; the calling test goes on, already marked as failed.
    void seedNozzle(int idt, const std::string& codbom, const std::string& codcb = "") {
        TBico b;
        b.bic_cd_bico = idt;
        b.bic_ds_referencia = codbom;
        b.bic_ds_concentrador = codcb;
        b.bic_cd_bomba = idt * 10;
        ASSERT_TRUE(TBicoDao::incluir(b));
    }

    // Reads the linked terminals as one comma-separated text and splits it. A nozzle without links
    // gives empty text, so the loop is skipped and the set is empty. For "4,9" the first pass
    // takes "4" and moves to position 2, and the second finds no comma and takes the rest. A set
    // hides repeated links, which is why the tests also count the rows.
    std::set<int> terminalsOf(int bico) {
        std::set<int> out;
        const std::string text = scalar(
            "select coalesce(string_agg(pdb_cd_pdv::text, ',' order by pdb_cd_pdv), '') from "
            "pdv_bico where pdb_cd_bico = " + std::to_string(bico));
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t comma = text.find(',', start);
            out.insert(std::stoi(text.substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return out;
    }
};

struct CardTypeCase {
    const char* previous;
    const char* value;
    const char* expected;
};

// The first case hands over "3_gives_V". The index goes along because one of the values is empty
// and says little by itself.
std::string cardTypeName(const ::testing::TestParamInfo<CardTypeCase>& info) {
    return talvery::test::indexedName(info.index, std::string(info.param.value) + "_gives_" +
                                                      info.param.expected);
}

class CardTypeTest : public BicoDaoTest, public ::testing::WithParamInterface<CardTypeCase> {};

// The digits 0 to 5 each become a letter, while 6 and a value that is already a letter stay as
// they are. In the last case an empty value leaves the earlier L in place.
const std::vector<CardTypeCase> kCardTypes = {
    {"", "3", "V"}, {"", "0", "T"}, {"", "5", "P"}, {"", "1", "C"}, {"", "2", "D"},
    {"", "4", "L"}, {"", "6", "6"}, {"", "V", "V"}, {"L", "", "L"},
};

TEST_P(CardTypeTest, TheSetterAndAPacketReplaceTheDigits) {
    const CardTypeCase& c = GetParam();
    TBico direct;
    direct.setBipFlTipoCartao(c.previous);
    direct.setBipFlTipoCartao(c.value);
    EXPECT_EQ(direct.bip_fl_tipo_cartao, c.expected);

    TBico loaded;
    // The earlier value is set before the load, so the packet meets an object that already has a
    // card type, just as the second setter call does above.
    loaded.setBipFlTipoCartao(c.previous);
    loaded.loadJSONString(std::string(R"({"OBJ":{"BIC_CD_BICO":3,"BIP_FL_TIPO_CARTAO":")") +
                          c.value + "\"}}");
    EXPECT_EQ(loaded.bip_fl_tipo_cartao, c.expected);
    // Shows that the packet was really read; in the last case the card type alone would look the
    // same without any load.
    EXPECT_EQ(loaded.bic_cd_bico, 3);
}

INSTANTIATE_TEST_SUITE_P(Values, CardTypeTest, ::testing::ValuesIn(kCardTypes), cardTypeName);

TEST_F(BicoDaoTest, ARowReadReplacesTheDigitsToo) {
    // Rows the other programs wrote with a digit or a letter already.
    execute("insert into bombas (idt, codbom, tipo_cartao) values (1, '01', '3'), "
            "(2, '02', '0'), (3, '03', '6'), (4, '04', 'V'), (5, '05', null)");
    // One entry per key from 1 to 5, hence the idt - 1 below. The null column of row 5 comes back
    // as empty text.
    const std::vector<std::string> expected = {"V", "T", "6", "V", ""};
    for (int idt = 1; idt <= 5; ++idt) {
        EXPECT_EQ(TBicoDao::Read(idt)->bip_fl_tipo_cartao, expected[idt - 1]) << idt;
    }
}

TEST_F(BicoDaoTest, LookupsByCodeMatchLiterallyAndAMissingCodeGivesANewNozzle) {
    seedNozzle(7, "0'1", "1'2");
    seedNozzle(8, "02", "22");

    EXPECT_EQ(TBicoDao::ReadReferencia("0'1")->bic_cd_bico, 7);
    EXPECT_EQ(TBicoDao::ReadReferencia("02")->bic_cd_bomba, 80);
    EXPECT_EQ(TBicoDao::ReadCodCb("1'2")->bic_cd_bico, 7);
    EXPECT_EQ(TBicoDao::ReadCodCb("22")->bic_ds_referencia, "02");
    EXPECT_EQ(TBicoDao::Read(8)->bic_ds_concentrador, "22");
    // The quote is doubled in the statement, so the code is compared as plain text.
    EXPECT_FALSE(logged("WHERE BOMBAS.CODBOM  = '0''1'").empty());

    // The texts with "or" would match every row if they were placed in the statement unquoted. As
    // literals they match none and give the same empty nozzle as an unknown code.
    for (const auto& missing : {TBicoDao::ReadReferencia("03"), TBicoDao::ReadCodCb("33"),
                                TBicoDao::ReadReferencia("0' or '1' = '1"),
                                TBicoDao::ReadCodCb("x' or 'a' = 'a"), TBicoDao::Read(9)}) {
        EXPECT_EQ(missing->bic_cd_bico, 0);
        EXPECT_TRUE(missing->bic_ds_referencia.empty());
        EXPECT_TRUE(missing->bic_ds_concentrador.empty());
        EXPECT_TRUE(missing->bic_ds_produto.empty());
    }
}

TEST_F(BicoDaoTest, LinksTakeTheNozzleAndFreshKeys) {
    // With a single column, DAD may be a flat list: each number becomes one link.
    auto links = persistence::TUtilsList<TPdvBico>::loadFromJson(
        R"({"CAM":["PDB_CD_PDV"],"DAD":[4,9]})");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->pdb_cd_pdv, 4);
    EXPECT_EQ(links[1]->pdb_cd_pdv, 9);
    // Taking a value uses it up, so the two links must receive the next ones: if this gives 1,
    // they get 2 and 3.
    const int before = std::stoi(scalar("select nextval('pdv_bico_pdb_cd_pdv_bico_seq')"));

    // The list is handed over, so links must not be used after this call.
    TPdvBicoDao::incluirListaEmBico(7, std::move(links));
    EXPECT_EQ(terminalsOf(7), (std::set<int>{4, 9}));
    EXPECT_EQ(scalar("select string_agg(pdb_cd_pdv_bico::text, ',' order by pdb_cd_pdv) from "
                     "pdv_bico where pdb_cd_bico = 7"),
              std::to_string(before + 1) + "," + std::to_string(before + 2));

    const std::size_t statements = log_.size();
    // An empty list must not reach the database at all, which the unchanged log size shows.
    TPdvBicoDao::incluirListaEmBico(7, {});
    EXPECT_EQ(log_.size(), statements);
    EXPECT_EQ(count("pdv_bico"), 2);
}

TEST_F(BicoDaoTest, ReplacingTheLinksLeavesExactlyTheNewTerminals) {
    // Terminal 4 is in both the old and the new list, terminal 1 only in the old one, and nozzle 8
    // must not be touched.
    execute("insert into pdv_bico (pdb_cd_bico, pdb_cd_pdv) values (7, 1), (7, 4), (8, 2)");
    // The removal comes first; after the insert it would take the new links away as well.
    TPdvBicoDao::excluirListaPorBico(7);
    TPdvBicoDao::incluirListaEmBico(
        7, persistence::TUtilsList<TPdvBico>::loadFromJson(R"({"CAM":["PDB_CD_PDV"],"DAD":[4,9]})"));
    EXPECT_EQ(terminalsOf(7), (std::set<int>{4, 9}));
    EXPECT_EQ(terminalsOf(8), (std::set<int>{2}));

    TPdvBicoDao::excluirListaPorBico(99);  // a nozzle without links
    // Two links of nozzle 7 and one of nozzle 8.
    EXPECT_EQ(count("pdv_bico"), 3);
}

TEST_F(BicoDaoTest, ALinkIsFoundByTheLocalCodesOfTerminalAndNozzle) {
    // A link row stores the idt of terminal and nozzle, while the question is asked with codpdv
    // and codbom, so both codes have to be resolved through their own tables.
    execute("insert into pdv (idt, codpdv) values (4, '001'), (9, '0''2'), (5, '003')");
    seedNozzle(7, "01");
    seedNozzle(8, "0'8");
    execute("insert into pdv_bico (pdb_cd_bico, pdb_cd_pdv) values (7, 4), (8, 9)");

    EXPECT_TRUE(TPdvBicoDao::bicoVinculado("001", "01"));
    EXPECT_TRUE(TPdvBicoDao::bicoVinculado("0'2", "0'8"));
    // The terminal exists but has no link. In the next check terminal and nozzle are both linked,
    // only not to each other.
    EXPECT_FALSE(TPdvBicoDao::bicoVinculado("003", "01"));
    EXPECT_FALSE(TPdvBicoDao::bicoVinculado("001", "0'8"));
    EXPECT_FALSE(TPdvBicoDao::bicoVinculado("001' or '1' = '1", "01"));
}

TEST_F(BicoDaoTest, ANozzleReadAndSavedKeepsEveryColumnItDidNotChange) {
    // Each listed column gets a value other than null, so a column that the save blanks or resets
    // shows up in the comparison.
    execute(
        "insert into bombas (codbom, idt, codpro, codprofiscal, codpdv, codtan, enc, codcb, ilha,"
        " casascbctotal, preco, bic_ds_md5, bic_fl_gera_multiplicador,"
        " bic_fl_multiplicador_atualizado, multiplicador, bic_ds_sensor_idf,"
        " bic_fl_abastecimento_manual, bic_fl_ativo, bom_ds_referencia,"
        " bic_cd_max_abastecimentos, formaspgto, tipo_cartao, bic_cd_impressora_disparo,"
        " bic_fl_tabela_preco, bic_ts_ultima_integracao, bic_bl_sem_parar, bic_ds_ip_sem_parar,"
        " bic_cd_fusion_bico, bic_cd_fusion_bomba, precoavista, bic_fl_integracaoweb,"
        " bic_cd_concentrador) values ('07', 17, '0001', '0002', '003', '04', 'N', '12', 3, 8,"
        " 5.6789, 'd41d8cd98f00b204e9800998ecf8427e', 'S', 'S', 25, 'IDF-9', 'S', 'S', '2', 40,"
        " '01;03;', 'V', 2, 'S', '2025-04-03 10:11:12', true, '10.0.0.7', 5, 6, 'S', 'S', 3)");
    // Turns the whole row into text except the one flag that is meant to change. Columns the class
    // does not map are included too.
    const std::string others = "select (to_jsonb(b) - 'bic_fl_multiplicador_atualizado')::text "
                               "from bombas b where idt = 17";
    const std::string before = scalar(others);

    auto bico = TBicoDao::ReadReferencia("07");
    ASSERT_EQ(bico->bic_cd_bico, 17);
    EXPECT_EQ(bico->prazos, "01;03;");
    bico->bic_fl_multiplicador_atualizado = "N";
    ASSERT_TRUE(TBicoDao::alterar(*bico));

    EXPECT_EQ(scalar(others), before);
    // The flag was 'S' before. Seeing 'N' proves that the save reached the row; otherwise the
    // unchanged columns would prove nothing.
    EXPECT_EQ(scalar("select bic_fl_multiplicador_atualizado from bombas where idt = 17"), "N");
    EXPECT_EQ(scalar("select bic_ts_ultima_integracao::text from bombas"), "2025-04-03 10:11:12");
}

}  // namespace
}  // namespace talvery::model::test
