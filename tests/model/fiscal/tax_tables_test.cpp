// The tax tables through their data-access classes on the database the script lists build: each
// record stored as the cloud sends it and read back, the pruning lists that must never empty a
// table by mistake, the whole-table deletes, an ICMS rule's rows for several states, one state's
// effective rate, and the shapes the lists give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/text.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/lista_codigos.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/fiscal/cbs_ibs_classificacao_tributaria.hpp"
#include "model/fiscal/cfop.hpp"
#include "model/fiscal/produto_aliq_efetiva.hpp"
#include "model/fiscal/tribut_icms_aliq_efetiva.hpp"
#include "model/fiscal/tribut_icms_inf_comp.hpp"
#include "model/fiscal/tributo_cfop.hpp"
#include "support/case_name.hpp"
#include "tax_tables_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityRegistry;
using persistence::GenericDaoEngine;
using persistence::TUtilsList;

// One round trip through the table. The name must be the class name with its leading T, since the
// test builds the registry key from it.
struct RecordCase {
    const char* name;    // the class
    const char* record;  // one record as the cloud sends it
    const char* key;     // its first key, as Read takes it
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Runs once for each record class, on a database where the fiscal entities are already registered.
class StoredAsSent : public TaxTablesDatabaseTest,
                     public ::testing::WithParamInterface<RecordCase> {};

// Every property written by the generic insert comes back from the generic read, the record's
// JSON form unchanged, and the secret of the SEFAZ row never reaches the log.
TEST_P(StoredAsSent, TheRecordComesBackFromTheTableAsTheCloudSentIt) {
    const RecordCase& c = GetParam();
    // Skips the first letter of the name to form the unit: TCfop is looked up as "ucCfop.TCfop".
    const auto* cls =
        EntityRegistry::global().find(std::string("uc") + (c.name + 1) + "." + c.name);
    // Stops here for an unregistered class, because the next line uses the pointer.
    ASSERT_NE(cls, nullptr);
    auto sent = cls->createInstance();
    sent->loadJSONString(c.record);
    ASSERT_TRUE(GenericDaoEngine::incluir(*sent, false));
    // One key is enough even for the SEFAZ table, whose primary key has two columns, because a
    // single row was inserted for that state.
    const auto back = GenericDaoEngine::Read(*cls, c.key);
    // Both objects are written in the same JSON form, so one comparison covers every property that
    // form contains and a new one is included without touching the test.
    EXPECT_EQ(json::write(back->AsJsonObject(false, true)),
              json::write(sent->AsJsonObject(false, true)));
    for (const auto& line : log_) EXPECT_EQ(line.find("CSRT-SEGREDO"), std::string::npos) << line;
}

// The CBS and IBS figures of a pair differ, so exchanged columns would show. They are also
// consistent: 0.9 reduced by 60 percent gives 0.36, and 0.1 reduced by 30 percent gives 0.07. The
// long complementary text has accented letters, so its length and encoding must both survive the
// trip. The marker searched for in the log is the hash in the TParametrosSefaz record.
INSTANTIATE_TEST_SUITE_P(
    Classes, StoredAsSent,
    ::testing::Values(
        RecordCase{"TImpostoNcm",
                   R"({"OBJ":{"INC_DS_NCM":"27101259","INC_VL_PR_IMPOSTO_MUNICIPAL":0.5,)"
                   R"("INC_VL_PR_IMPOSTO_ESTADUAL":18.25,"INC_VL_PR_IMPOSTO_FEDERAL":13.45}})",
                   "27101259"},
        RecordCase{"TCfop",
                   R"({"OBJ":{"CFO_CD_CFOP":41,"CFO_DS_CFOP":"5102","CFO_DS_DESCRICAO":"Venda",)"
                   R"("CFO_CD_CFOP_INTERESTADUAL":42,"CFO_DS_MD5":"abc"}})",
                   "41"},
        RecordCase{
            "TTributoCfop",
            R"({"OBJ":{"TCF_CD_TRIBUTO_CFOP":9,"TCF_CD_REFERENCIA":3,"TCF_DS_REFERENCIA":"R",)"
            R"("TCF_CD_CFOP":41,"TCF_CD_PRODUTO_TRIBUTO_ICMS":5,)"
            R"("TCF_CD_PRODUTO_TRIBUTO_PIS_COF":6,"PTI_VL_PR_ICMS_SAIDA":18,)"
            R"("PTI_DS_CST_SAIDA":"00","PTI_VL_PR_FCP":2,"PTI_DS_CSOSN_SAIDA":"102",)"
            R"("PTI_VL_PR_RED_BC_ICMS_DE":1.5,"PTI_VL_PR_RED_BC_ICMS_PARA":2.5,)"
            R"("PTI_VL_PR_RED_BC_ICMS":3.5,"PTP_VL_PR_COFINS_SAIDA":7.6,)"
            R"("PTP_VL_PR_BC_COFINS_SAIDA":100,"PTP_DS_CST_COFINS_SAIDA":"01",)"
            R"("PTP_VL_PR_PIS_SAIDA":1.65,"PTP_VL_PR_BC_PIS_SAIDA":100,)"
            R"("PTP_DS_CST_PIS_SAIDA":"01","PTI_CD_PRODUTO_TRIBUT_ICMS":5,)"
            R"("PTI_CD_MOTIVO_DESONERACAO":9}})",
            "9"},
        RecordCase{"TCbsIbsClassificacaoTributaria",
                   R"({"OBJ":{"CCT_CD_CBS_IBS_CLASSI_TRIBUTARIA":12,"CCT_CD_CBS_IBS":4,)"
                   R"("CCT_VL_ALIQUOTA_CBS":0.9,"CCT_VL_ALIQUOTA_IBS":0.1,)"
                   R"("CCT_VL_REDUCAO_ALIQUOTA":60,"CCT_VL_REDUCAO_ALIQUOTA_IBS":30,)"
                   R"("CCT_VL_ALIQUOTA_EFETIVA_CBS":0.36,"CCT_VL_ALIQUOTA_EFETIVA_IBS":0.07,)"
                   R"("CIC_DS_CST":"200","CLT_DS_COD_CLASS_TRIBUTARIA":"200003"}})",
                   "12"},
        RecordCase{"TParametrosSefaz",
                   R"({"OBJ":{"PSF_CD_PARAMETROS_SEFAZ":3,"PSF_DS_UF":"SP","PSF_BL_PRODUCAO":true,)"
                   R"("PSF_BL_NFE_SINCRONO":true,"PSF_BL_NFCE_SINCRONO":false,)"
                   R"("PSF_BL_EMITE_CNPJ_NFCE":true,"PSF_DS_HASH_CSRT":"CSRT-SEGREDO",)"
                   R"("PSF_CD_ID_CSRT":1}})",
                   "SP"},
        RecordCase{"TProdutoAliqEfetiva",
                   R"({"OBJ":{"PAE_CD_PRODUTO_ALIQ_EFETIVA":70,"PAE_CD_PRODUTO":8,)"
                   R"("PAE_DS_UF":"MG","PAE_VL_PR_ALIQUOTA_EFETIVA":12.5,)"
                   R"("PAE_VL_PR_REDUCAO_EFETIVA":4.25}})",
                   "70"},
        RecordCase{"TTributIcmsAliqEfetiva",
                   R"({"OBJ":{"TIA_CD_PRODUTO_TRIBUT_ICMS":5,"TIA_DS_UF":"RJ",)"
                   R"("TIA_VL_PR_ALIQUOTA_EFETIVA":20,"TIA_VL_PR_REDUCAO_EFETIVA":1.5}})",
                   "5"},
        RecordCase{"TTributIcmsInfComp",
                   R"({"OBJ":{"TII_CD_TRIBUT_ICMS_INF_COMP":2,"TII_CD_PRODUTO_TRIBUT_ICMS":5,)"
                   R"("TII_DS_INFORMACAO_COMPLEMENTAR":"Imposto recolhido por substituição )"
                   R"(tributária conforme o regulamento do estado, artigo 313-A, sobre a )"
                   R"(base presumida de cálculo informada pelo fabricante."}})",
                   "2"}),
    talvery::test::caseName<RecordCase>);

TEST_F(TaxTablesDatabaseTest, ACfopIsKeptUnderTheCloudsIdentifierWithoutItsLocalCode) {
    // A code without a row gives an object whose key is 0, so callers test the key and not the
    // pointer.
    EXPECT_EQ(TCfopDao::Read(77)->cfo_cd_cfop, 0);
    const TCfop cfop(R"({"OBJ":{"CFO_CD_CFOP":41,"CFO_CD_CFOP_LOCAL":999}})");
    // Shows that the local code was loaded from the JSON; its absence from the table is then due
    // to the insert and not to the parser.
    ASSERT_EQ(cfop.cfo_cd_cfop_local, 999);
    ASSERT_TRUE(TCfopDao::incluir(cfop, false));
    // No statement logged so far, neither the insert nor the earlier read, may name the local
    // column.
    EXPECT_EQ(logged("cfo_cd_cfop_local").size(), 0u);
    // The read leaves the property at 0 as well, although the stored row has a local code of its
    // own.
    EXPECT_EQ(TCfopDao::Read(41)->cfo_cd_cfop_local, 0);
    // The column is the table's primary key and is filled by its default from a sequence, so it
    // holds some number, but not the 999 that was sent.
    EXPECT_NE(scalar("select cfo_cd_cfop_local from cfop"), "999");
    // The key holds: the same identifier cannot be stored twice.
    EXPECT_THROW(TCfopDao::incluir(cfop, false), std::exception);
}

// One pruning per table, over the same codes.
struct Poda {
    // A table together with the DAO function that prunes it, which lets the same list cases run
    // against each table.
    const char* name;
    std::function<void(std::string_view)> limpaListaTabela;
    const char* tabela;
    // The one column the test fills when it inserts its rows, and the one by which it reads back
    // what is left.
    const char* chave;
};

void PrintTo(const Poda& p, std::ostream* os) { *os << p.name; }

// A code list as the caller passes it and the outcome. A null restam means refusal, which differs
// from an empty string, where the list is accepted and no row survives.
struct PodaCase {
    const char* name;
    const char* lista;
    const char* restam;  // the identifiers left, or nullptr when the list is refused
};

void PrintTo(const PodaCase& c, std::ostream* os) { *os << c.name; }

// The parameter is a pair of table and list, so each list is tried on each table.
class PodaDasTabelas : public TaxTablesDatabaseTest,
                       public ::testing::WithParamInterface<std::tuple<Poda, PodaCase>> {
  protected:
    // The keys left, in ascending order and joined by commas. On an empty table string_agg gives
    // null, which coalesce turns into an empty string that can be compared.
    std::string restantes(const Poda& p) {
        return scalar(std::string("select coalesce(string_agg(") + p.chave +
                      "::text, ',' order by " + p.chave + "), '') from " + p.tabela);
    }
};

TEST_P(PodaDasTabelas, KeepsTheListedRowsOrRefusesAndDeletesNothing) {
    const auto& [p, c] = GetParam();
    // Only the key is given, so the other columns must accept being left out. The row with key 0
    // is there to show that 0 is treated as a code like the others.
    execute(std::string("insert into ") + p.tabela + " (" + p.chave +
            ") values (0), (3), (5), (7)");
    // A refused list must be caught before anything reaches the database: the rows are all there
    // and no delete was logged, not even one that was undone.
    if (c.restam == nullptr) {
        EXPECT_THROW(p.limpaListaTabela(c.lista), persistence::ListaCodigosInvalidaError);
        EXPECT_EQ(restantes(p), "0,3,5,7");
        EXPECT_TRUE(logged("delete").empty());
        return;
    }
    p.limpaListaTabela(c.lista);
    // From 0, 3, 5 and 7, the list "3,5" leaves "3,5", while "40" matches no row and leaves the
    // table empty, which is allowed because the list itself is well formed.
    EXPECT_EQ(restantes(p), c.restam);
    // One statement must do the whole pruning, with the codes in it exactly as they were passed.
    const auto log = logged("not in");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.lista), std::string::npos) << log[0];
}

// Three tables by seven lists give 21 tests. The last list would close the parenthesis and add a
// condition that is true for every row, so running it would empty the table; an empty list and a
// trailing comma are refused for being malformed.
INSTANTIATE_TEST_SUITE_P(
    Listas, PodaDasTabelas,
    ::testing::Combine(
        ::testing::Values(Poda{"TributoCfop", &TTributoCfopDao::limpaListaTabela, "tributo_cfop",
                               "tcf_cd_tributo_cfop"},
                          Poda{"CbsIbs", &TCbsIbsClassificacaoTributariaDao::limpaListaTabela,
                               "cbs_ibs_classificacao_tributaria",
                               "cct_cd_cbs_ibs_classi_tributaria"},
                          Poda{"IcmsInfComp", &TTributIcmsInfCompDao::limpaListaTabela,
                               "tribut_icms_inf_comp", "tii_cd_tribut_icms_inf_comp"}),
        ::testing::Values(PodaCase{"TwoCodes", "3,5", "3,5"}, PodaCase{"Zero", "0", "0"},
                          PodaCase{"UnknownOnly", "40", ""}, PodaCase{"NotANumber", "3,x", nullptr},
                          PodaCase{"Empty", "", nullptr}, PodaCase{"TrailingComma", "3,", nullptr},
                          PodaCase{"Injection", "3) or (1=1", nullptr})),
    [](const auto& info) {
        // Joins both names, as in TributoCfop_TwoCodes, since either one alone would repeat.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// One whole-table delete per table, each beside a table it must leave alone.
struct Limpeza {
    const char* name;
    std::function<void()> limpaTabela;
    // Written in lower case, because it is compared with the logged statement after that has been
    // lowered.
    const char* tabela;
};

void PrintTo(const Limpeza& l, std::ostream* os) { *os << l.name; }

class LimpezaDasTabelas : public TaxTablesDatabaseTest,
                          public ::testing::WithParamInterface<Limpeza> {};

// Fills the three tables alike, so that the delete's effect can be told from a table that was
// empty to begin with.
TEST_P(LimpezaDasTabelas, DeletesEveryRowOfItsTableAndNoOther) {
    const Limpeza& l = GetParam();
    for (const auto& [tabela, chave] :
         {std::pair{"cfop", "cfo_cd_cfop"}, std::pair{"tributo_cfop", "tcf_cd_tributo_cfop"},
          std::pair{"tribut_icms_inf_comp", "tii_cd_tribut_icms_inf_comp"}}) {
        // Three rows in each table, keys 0 to 2. In cfop the local primary key is not given and
        // comes from its sequence.
        execute(std::string("insert into ") + tabela + " (" + chave + ") values (0), (1), (2)");
    }
    l.limpaTabela();
    EXPECT_EQ(count(l.tabela), 0);
    for (const char* outra : {"cfop", "tributo_cfop", "tribut_icms_inf_comp"}) {
        // The comparison goes through std::string, because comparing two const char pointers would
        // compare addresses and not the names.
        if (std::string(outra) != l.tabela) {
            EXPECT_EQ(count(outra), 3) << outra;
        }
    }
    const auto log = logged("delete from");
    ASSERT_EQ(log.size(), 1u);
    // The whole statement must be the bare delete: a where clause, or anything else after the
    // table name, would fail here.
    EXPECT_EQ(text::trim(text::lowerAscii(log[0])), std::string("delete from ") + l.tabela) << log[0];
}

INSTANTIATE_TEST_SUITE_P(
    Tabelas, LimpezaDasTabelas,
    ::testing::Values(Limpeza{"Cfop", &TCfopDao::limpaTabela, "cfop"},
                      Limpeza{"TributoCfop", &TTributoCfopDao::limpaTabela, "tributo_cfop"},
                      Limpeza{"IcmsInfComp", &TTributIcmsInfCompDao::limpaTabela,
                              "tribut_icms_inf_comp"}),
    [](const auto& info) { return std::string(info.param.name); });

// The effective rate of a product and of an ICMS rule in one state: the row of that state, or
// an object whose key is 0 for a state (or a product or rule) without one.
struct Busca {
    const char* name;
    const char* linhas;  // SQL inserting the rows: 8 in SP (18) and RJ (20), 9 in SP (12)
    // In the order in which the test asks for them, which is not the order of insertion.
    int chaves[3];       // the keys of those rows: 8 RJ, 8 SP, 9 SP
    // The key and rate of the object found for (code, state).
    std::function<std::pair<int, double>(int, std::string_view)> buscar;
};

void PrintTo(const Busca& b, std::ostream* os) { *os << b.name; }

class BuscaDeAliquotas : public TaxTablesDatabaseTest,
                         public ::testing::WithParamInterface<Busca> {};

// Expects both the key and the rate, because for an ICMS rule the key is the same in each state
// and only the rate tells the rows apart.
TEST_P(BuscaDeAliquotas, GivesTheRowOfTheStateOrKeyZero) {
    const Busca& b = GetParam();
    execute(b.linhas);
    EXPECT_EQ(b.buscar(8, "RJ"), (std::pair<int, double>{b.chaves[0], 20}));
    EXPECT_EQ(b.buscar(8, "SP"), (std::pair<int, double>{b.chaves[1], 18}));
    EXPECT_EQ(b.buscar(9, "SP"), (std::pair<int, double>{b.chaves[2], 12}));
    // Product or rule 8 has rows in two other states, and neither may stand in for the missing
    // one.
    EXPECT_EQ(b.buscar(8, "MG"), (std::pair<int, double>{0, 0}));
    // A code with no row in any state ends the same way, with key 0.
    EXPECT_EQ(b.buscar(7, "SP").first, 0);
    // The state is bound, not written into the statement.
    EXPECT_EQ(b.buscar(8, "SP' or '1'='1").first, 0);
}

// The expected keys differ in kind. A product's rate row has an identifier of its own, so RJ, SP
// and product 9 give 2, 1 and 3; a rule's row is known by the rule's code, which gives 8, 8 and 9.
INSTANTIATE_TEST_SUITE_P(
    Tabelas, BuscaDeAliquotas,
    ::testing::Values(
        Busca{"Produto",
              "insert into produto_aliq_efetiva (pae_cd_produto_aliq_efetiva, pae_cd_produto,"
              " pae_ds_uf, pae_vl_pr_aliquota_efetiva) values (1, 8, 'SP', 18), (2, 8, 'RJ', 20),"
              " (3, 9, 'SP', 12)",
              {2, 1, 3},
              [](int codigo, std::string_view uf) {
                  // The two values are copied into the pair, so nothing refers to the found object
                  // once the lambda returns.
                  const auto r = TProdutoAliqEfetivaDao::BuscarAliquotas(codigo, uf);
                  return std::pair<int, double>{r->pae_cd_produto_aliq_efetiva,
                                                r->pae_vl_pr_aliquota_efetiva};
              }},
        Busca{"RegraIcms",
              "insert into tribut_icms_aliq_efetiva (tia_cd_produto_tribut_icms, tia_ds_uf,"
              " tia_vl_pr_aliquota_efetiva) values (8, 'SP', 18), (8, 'RJ', 20), (9, 'SP', 12)",
              {8, 8, 9},
              [](int codigo, std::string_view uf) {
                  const auto r = TTributIcmsAliqEfetivaDao::BuscarAliquotas(codigo, uf);
                  return std::pair<int, double>{r->tia_cd_produto_tribut_icms,
                                                r->tia_vl_pr_aliquota_efetiva};
              }}),
    [](const auto& info) { return std::string(info.param.name); });

// An ICMS rule's effective rates for three states, beside another rule's: stored together on the
// list-made table, read together, deleted together.
TEST_F(TaxTablesDatabaseTest, AnIcmsRulesRowsForThreeStatesGoTogether) {
    // Rule 8 shares the state SP with rule 7, so a delete that went by state instead of by rule
    // would take its row as well.
    auto regras = TUtilsList<TTributIcmsAliqEfetiva>::loadFromJson(
        R"({"RET":0,"OBJ":[{"TIA_CD_PRODUTO_TRIBUT_ICMS":7,"TIA_DS_UF":"SP","TIA_VL_PR_ALIQUOTA_EFETIVA":18},)"
        R"({"TIA_CD_PRODUTO_TRIBUT_ICMS":7,"TIA_DS_UF":"RJ","TIA_VL_PR_ALIQUOTA_EFETIVA":20},)"
        R"({"TIA_CD_PRODUTO_TRIBUT_ICMS":7,"TIA_DS_UF":"MG","TIA_VL_PR_ALIQUOTA_EFETIVA":18},)"
        R"({"TIA_CD_PRODUTO_TRIBUT_ICMS":8,"TIA_DS_UF":"SP","TIA_VL_PR_ALIQUOTA_EFETIVA":12}]})");
    // The list is moved into the call and must not be used afterwards.
    TTributIcmsAliqEfetivaDao::incluirListaEmProduto(7, std::move(regras));
    EXPECT_EQ(TTributIcmsAliqEfetivaDao::getRegistroPorTributo(7).size(), 3u);

    TTributIcmsAliqEfetivaDao::excluirListaPorProduto(7);
    // The code and the state are joined into one text, so the single row left reads 8SP. With one
    // row expected, the aggregate needs no ordering.
    EXPECT_EQ(scalar("select string_agg(tia_cd_produto_tribut_icms || tia_ds_uf, ',')"
                     " from tribut_icms_aliq_efetiva"),
              "8SP");
    // An empty list is accepted and changes nothing: rule 8's row remains the only one.
    TTributIcmsAliqEfetivaDao::incluirListaEmProduto(7, {});
    EXPECT_EQ(count("tribut_icms_aliq_efetiva"), 1);
}

// Unlike the rule's insert, this one takes no code of its own: each record names its product, and
// one list may mix several, here 8 and 9.
TEST_F(TaxTablesDatabaseTest, AProductsEffectiveRatesAreReadAndDeletedByProduct) {
    TProdutoAliqEfetivaDao::incluirListaEmProduto(TUtilsList<TProdutoAliqEfetiva>::loadFromJson(
        R"({"RET":0,"OBJ":[{"PAE_CD_PRODUTO_ALIQ_EFETIVA":1,"PAE_CD_PRODUTO":8,"PAE_DS_UF":"SP"},)"
        R"({"PAE_CD_PRODUTO_ALIQ_EFETIVA":2,"PAE_CD_PRODUTO":8,"PAE_DS_UF":"RJ"},)"
        R"({"PAE_CD_PRODUTO_ALIQ_EFETIVA":3,"PAE_CD_PRODUTO":9,"PAE_DS_UF":"SP"}]})"));
    EXPECT_EQ(TProdutoAliqEfetivaDao::getRegistroPorTributo(8).size(), 2u);
    TProdutoAliqEfetivaDao::excluirListaPorProduto(8);
    // Rows 1 and 2 belonged to product 8, so the identifier left is that of product 9's row.
    EXPECT_EQ(scalar("select string_agg(pae_cd_produto_aliq_efetiva::text, ',')"
                     " from produto_aliq_efetiva"),
              "3");
    // As with the rules, an empty list neither fails nor removes what is stored.
    TProdutoAliqEfetivaDao::incluirListaEmProduto({});
    EXPECT_EQ(count("produto_aliq_efetiva"), 1);
}

// The constraints are given in the wording PostgreSQL itself uses to describe them, joined by
// semicolons, so spacing and column order matter.
struct ChaveCase {
    const char* tabela;
    const char* restricoes;  // name:definition of each key and unique constraint, by name
};

void PrintTo(const ChaveCase& c, std::ostream* os) { *os << c.tabela; }

class ChavesDasTabelas : public TaxTablesDatabaseTest,
                         public ::testing::WithParamInterface<ChaveCase> {};

// The keys the records are written by hold on the list-made tables, and no key column the cloud
// fills draws numbers of its own from a sequence.
TEST_P(ChavesDasTabelas, TheListsGiveTheRecordsKeys) {
    const ChaveCase& c = GetParam();
    // Reads the catalogue for primary keys and unique constraints only. The cast to regclass
    // raises an error for a table that does not exist, so a missing table cannot pass for one
    // without constraints.
    EXPECT_EQ(scalar(std::string("select string_agg(conname || ':' || pg_get_constraintdef(oid),"
                                 " ';' order by conname) from pg_constraint where conrelid = "
                                 "'public.") +
                     c.tabela + "'::regclass and contype in ('p', 'u')"),
              c.restricoes);
    // Counts the column defaults that draw from a sequence. Only cfop has one, for its local code;
    // the cloud supplies the other keys, and a generated number there would hide a record sent
    // without its key.
    EXPECT_EQ(scalar(std::string("select count(*) from pg_attrdef d join pg_class t on t.oid ="
                                 " d.adrelid where t.relname = '") +
                     c.tabela + "' and pg_get_expr(d.adbin, d.adrelid) like 'nextval%'"),
              std::string(c.tabela) == "cfop" ? "1" : "0");
}

// The SEFAZ key joins the state to the production flag, so one state can have a row for each value
// of the flag. In cfop the cloud's identifier is unique without being the primary key, and that
// constraint is what makes a second insert of the same code fail.
INSTANTIATE_TEST_SUITE_P(
    Tabelas, ChavesDasTabelas,
    ::testing::Values(
        ChaveCase{"ibpt", "ibpt_pkey:PRIMARY KEY (ncm)"},
        ChaveCase{"cfop",
                  "cfop_cfo_cd_cfop_key:UNIQUE (cfo_cd_cfop);"
                  "cfop_pkey:PRIMARY KEY (cfo_cd_cfop_local)"},
        ChaveCase{"tributo_cfop", "tributo_cfop_pkey:PRIMARY KEY (tcf_cd_tributo_cfop)"},
        ChaveCase{"cbs_ibs_classificacao_tributaria",
                  "cbs_ibs_classificacao_tributaria_pkey:PRIMARY KEY "
                  "(cct_cd_cbs_ibs_classi_tributaria)"},
        ChaveCase{"parametros_sefaz",
                  "parametros_sefaz_pkey:PRIMARY KEY (psf_ds_uf, psf_bl_producao)"},
        // A rule's rows come once per product of the rule that the product download inserts.
        ChaveCase{"tribut_icms_aliq_efetiva", ""},
        ChaveCase{"tribut_icms_inf_comp",
                  "tribut_icms_inf_comp_pkey:PRIMARY KEY (tii_cd_tribut_icms_inf_comp);"
                  "tribut_icms_inf_comp_un:UNIQUE (tii_cd_produto_tribut_icms, "
                  "tii_cd_tribut_icms_inf_comp)"}),
    [](const auto& info) { return talvery::test::caseNameFrom(info.param.tabela); });

}  // namespace
}  // namespace talvery::model::test
