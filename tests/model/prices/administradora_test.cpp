// Card administrators: the flag rules of TAdministradora, its two queries, the save-back of the
// TEF brand upload, and the schedule and instalment lists of one administrator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/prices/administradora_dao.hpp"
#include "model/prices/administradora_parcelamento_dao.hpp"
#include "model/prices/administradora_programado_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// Wraps bare members in braces, and packet nests the result under OBJ. The callers pass the pairs
// without outer braces: "a":1 becomes {"a":1} here and {"OBJ":{"a":1}} from packet.
std::string objeto(const std::string& members) { return "{" + members + "}"; }
std::string packet(const std::string& members) { return R"({"OBJ":)" + objeto(members) + "}"; }

// Both JSON constructors, from the same members.
std::vector<TAdministradora> construidas(const std::string& members) {
    std::vector<TAdministradora> out;
    // The view points into a temporary string, which lives until the end of this statement, so the
    // constructor has to finish reading the text before it returns.
    out.emplace_back(std::string_view(packet(members)));
    // The second form takes an already parsed value of the bare object, without the OBJ level.
    out.emplace_back(json::parse(objeto(members)));
    return out;
}

// The members field is raw JSON text, spliced unchanged into both packet forms. An empty expected
// flag means the field must stay empty because the packet gave neither the flag nor its boolean
// twin.
struct RuleCase {
    const char* name;
    const char* members;
    const char* tefFlag;
    const char* fdsFlag;      // adm_fl_contabilizar_fds
    const char* weekendFlag;  // adm_fl_venc_fim_de_semana
};

class AdministratorRules : public ::testing::TestWithParam<RuleCase> {};

// Each case runs twice, first from the text packet and then from the parsed object, so a rule
// applied in one constructor alone fails here.
TEST_P(AdministratorRules, HoldThroughBothJsonConstructors) {
    for (const TAdministradora& a : construidas(GetParam().members)) {
        EXPECT_EQ(a.adm_fl_bandeira_tef_configurada, GetParam().tefFlag);
        EXPECT_EQ(a.adm_fl_contabilizar_fds, GetParam().fdsFlag);
        EXPECT_EQ(a.adm_fl_venc_fim_de_semana, GetParam().weekendFlag);
    }
}

// Members take effect in packet order, so the later of a flag and its twin decides. In
// TwinAfterFlagWins the flag arrives as N and the twin then comes as true, leaving S; in
// FlagAfterTwinWins the same pair reversed leaves N. A flag without its twin is not normalised: a
// lower-case x stays x. The TEF flag ends as N in every case, even when the packet says S.
INSTANTIATE_TEST_SUITE_P(
    Packets, AdministratorRules,
    ::testing::Values(
        RuleCase{"PendingTefFlagIsDropped", R"("adm_fl_bandeira_tef_configurada":"S")", "N", "", ""},
        RuleCase{"EmptyTefFlag", R"("adm_fl_bandeira_tef_configurada":"")", "N", "", ""},
        RuleCase{"TwinsTrue",
                 R"("adm_bl_contabilizar_fds":true,"adm_bl_venc_fim_de_semana":true)", "N", "S",
                 "S"},
        RuleCase{"TwinsFalse",
                 R"("adm_bl_contabilizar_fds":false,"adm_bl_venc_fim_de_semana":false)", "N", "N",
                 "N"},
        RuleCase{"FlagsAloneAreStoredAsGiven",
                 R"("adm_fl_contabilizar_fds":"X","adm_fl_venc_fim_de_semana":"x")", "N", "X", "x"},
        RuleCase{"FlagAfterTwinWins",
                 R"("adm_bl_contabilizar_fds":true,"adm_fl_contabilizar_fds":"N",)"
                 R"("adm_bl_venc_fim_de_semana":false,"adm_fl_venc_fim_de_semana":"S")",
                 "N", "N", "S"},
        RuleCase{"TwinAfterFlagWins",
                 R"("adm_fl_contabilizar_fds":"N","adm_bl_contabilizar_fds":true,)"
                 R"("adm_fl_venc_fim_de_semana":"S","adm_bl_venc_fim_de_semana":false)",
                 "N", "S", "N"}),
    [](const auto& info) { return std::string(info.param.name); });

// The link between the twins runs one way. A boolean setter also writes the S or N flag, while
// assigning the flag field directly leaves the boolean as it was, so the two can differ
// afterwards.
TEST(AdministratorSetters, AFlagLeavesItsTwinAndAnEmptyTefFlagIsN) {
    TAdministradora a;
    a.setAdmBlVencFimDeSemana(true);
    a.adm_fl_venc_fim_de_semana = "X";
    EXPECT_TRUE(a.adm_bl_venc_fim_de_semana);
    a.setAdmBlContabilizarFds(false);
    EXPECT_EQ(a.adm_fl_contabilizar_fds, "N");
    EXPECT_FALSE(a.adm_bl_contabilizar_fds);

    // Unlike the JSON constructors, which turn an S from the packet into N, the setter stores S as
    // given. It replaces only the empty text by N.
    a.setAdmFlBandeiraTefConfigurada("S");
    EXPECT_EQ(a.adm_fl_bandeira_tef_configurada, "S");
    a.setAdmFlBandeiraTefConfigurada("");
    EXPECT_EQ(a.adm_fl_bandeira_tef_configurada, "N");
}

struct FatorCase {
    const char* name;
    const char* value;
    const char* stored;
};

class AdministratorExtendedDueDate : public ::testing::TestWithParam<FatorCase> {};

// The same value goes in by the setter and by a JSON list. The two agree for any non-empty text,
// for instance 2 gives 0 both ways, but an empty text gives 0 by the setter and no flag at all
// from the list.
TEST_P(AdministratorExtendedDueDate, IsOneOnlyForSOrOne) {
    TAdministradoraProgramado porCodigo;
    porCodigo.setAdpFlVencEstendido(GetParam().value);
    EXPECT_EQ(porCodigo.adp_fl_venc_estendido, GetParam().stored);

    // A packet never assigns an empty text: the row keeps no flag at all.
    const auto lista = TUtilsList<TAdministradoraProgramado>::loadFromDataJson(
        std::string(R"([{"adp_fl_venc_estendido":")") + GetParam().value + R"("}])");
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(lista.size(), 1u);
    // The dereference looks at the first character, so it is false only for the empty text.
    EXPECT_EQ(lista[0]->adp_fl_venc_estendido, *GetParam().value ? GetParam().stored : "");
}

// The comparison is exact and case-sensitive: S and 1 give 1, while a lower-case s and even 2 give
// 0.
INSTANTIATE_TEST_SUITE_P(Values, AdministratorExtendedDueDate,
                         ::testing::Values(FatorCase{"S", "S", "1"}, FatorCase{"One", "1", "1"},
                                           FatorCase{"LowerS", "s", "0"},
                                           FatorCase{"N", "N", "0"}, FatorCase{"Zero", "0", "0"},
                                           FatorCase{"Two", "2", "0"},
                                           FatorCase{"Empty", "", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

using AdministratorDao = PricesDatabaseTest;

// The database path keeps an S that the JSON constructors would drop. Only the empty text and null
// become N.
TEST_F(AdministratorDao, ARowWithAnEmptyOrNullTefFlagReadsN) {
    conn_.exec(
        "insert into administradora (idt, codadm, bandeira_tef_configurada) values "
        "(1, 'A1', ''), (2, 'A2', null), (3, 'A3', 'S')");
    EXPECT_EQ(TAdministradoraDao::Read(1)->adm_fl_bandeira_tef_configurada, "N");
    EXPECT_EQ(TAdministradoraDao::Read(2)->adm_fl_bandeira_tef_configurada, "N");
    EXPECT_EQ(TAdministradoraDao::Read(3)->adm_fl_bandeira_tef_configurada, "S");
}

TEST_F(AdministratorDao, ReadReferenciaMatchesTheCodeLiterally) {
    // The doubled quote is SQL's escape, so the stored code is X'Y with a single quote.
    conn_.exec("insert into administradora (idt, codadm) values (9, 'X''Y'), (8, 'ADM')");
    EXPECT_EQ(TAdministradoraDao::readReferencia("X'Y")->adm_cd_administradora, 9);
    EXPECT_EQ(TAdministradoraDao::readReferencia("ADM")->adm_cd_administradora, 8);
    // A code without a row still gives an object that can be dereferenced, with identifier 0, so
    // callers test the identifier and not the pointer.
    EXPECT_EQ(TAdministradoraDao::readReferencia("NADA")->adm_cd_administradora, 0);
    // Pasted into the statement, this text would close the literal and add a condition true for
    // every row. Identifier 0 shows it was compared as a plain value.
    EXPECT_EQ(TAdministradoraDao::readReferencia("' or ''='")->adm_cd_administradora, 0);
    // This text is the class's own name for the code column. Taken as a column it would equal
    // itself in both rows, so it too has to stay a value.
    EXPECT_EQ(TAdministradoraDao::readReferencia("TAdministradora.adm_ds_referencia")
                  ->adm_cd_administradora,
              0);
}

TEST_F(AdministratorDao, TheTefUploadSaveBackKeepsEveryOtherColumn) {
    // These are the columns that must survive the save. The configured flag is left out because it
    // is the one that changes; the insert appends it last, so the values below have to follow this
    // order.
    const std::string colunas =
        "idt, codadm, nomadm, percom, dias, semanal, permiteparcelar, tipocartao, "
        "numeroparcelas, ativo, bandeira_tef, codtipo_tef, adm_ds_md5, for_ds_cnpj, "
        "adm_fl_venc_fim_de_semana, imprime_comprovante, adm_tx_descricao_lio, "
        "adm_fl_permite_troco, adm_cd_gestora, adm_cd_adquirente, adm_fl_contabilizar_fds, "
        "adm_bl_ticketlog, diavencimento, tla_cd_estabelecimento, adm_vl_taxa_troca, "
        "adm_bl_perc_troca_valor, adm_bl_cashback_zerbanto_promo, adm_cd_gestora_pay, "
        "adm_ds_codigo_externo, adm_bl_info_complementar";
    // Every column gets a non-null value, so one that the save writes back as null shows up in the
    // comparison.
    conn_.exec("insert into administradora (" + colunas + ", bandeira_tef_configurada) values "
               "(5, 'C05', 'REDE', 2.5, 30, 'M', 'S', 'C', 12, 'S', 'VISA', '01', 'abc', "
               "'12345678000199', 'S', 'N', 'LIO', 'N', 7, 8, 'S', true, 3, 44, 1.25, true, "
               "false, 9, 'EXT', true, 'S')");
    // The same statement runs before and after the save, which keeps the column positions of both
    // results aligned.
    const std::string antes = "select " + colunas + " from administradora where idt = 5";
    const auto original = conn_.exec(antes);

    const auto lida = TAdministradoraDao::Read(5);
    ASSERT_EQ(lida->adm_ds_referencia, "C05");
    // The setter changes this one field of the object just read; the remaining columns are saved
    // from what Read loaded, so a column that Read misses would be lost.
    lida->setAdmFlBandeiraTefConfigurada("N");
    ASSERT_TRUE(TAdministradoraDao::alterar(*lida, false));

    const auto depois = conn_.exec(antes);
    for (int c = 0; c < original.columns(); ++c) {
        EXPECT_EQ(depois.getText(0, c), original.getText(0, c)) << "column " << c;
    }
    EXPECT_EQ(valor("select bandeira_tef_configurada from administradora where idt = 5"), "N");
}

// The change flag's column is NOT NULL with the default 'S': an empty flag takes it.
TEST_F(AdministratorDao, AnEmptyChangeFlagTakesTheColumnsDefault) {
    TAdministradora a(std::string_view(packet(R"("adm_cd_administradora":3,"adm_ds_referencia":"C03")")));
    EXPECT_TRUE(TAdministradoraDao::incluir(a, false));
    EXPECT_EQ(valor("select adm_fl_permite_troco from administradora where idt = 3"), "S");
    // The column is moved to N first, so the S read after alterar can only come from that update
    // and not from the earlier insert.
    conn_.exec("update administradora set adm_fl_permite_troco = 'N' where idt = 3");
    EXPECT_TRUE(TAdministradoraDao::alterar(a, false));
    EXPECT_EQ(valor("select adm_fl_permite_troco from administradora where idt = 3"), "S");
}

// The two child lists, driven the same way: administrator 1 or 2, known by its code or by its
// cloud identifier.
struct ChildCase {
    const char* name;
    const char* table;
    const char* column;
    // Chooses how the owner is written in a condition: true for the quoted text code, false for
    // the bare number.
    bool porCodigo;
    // Inserts two rows for the owner, with the keys primeiro and primeiro + 1.
    void (*incluir)(int adm, int primeiro);
    std::size_t (*listar)(int adm);
    void (*excluir)(int adm);
};

std::string codigo(int adm) { return "A" + std::to_string(adm); }

const ChildCase kChildren[] = {
    {"Schedule", "subprazoadm", "codadm", true,
     [](int adm, int p) {
         // The first element names another owner and the second names none. Both must be stored
         // under the code passed as the first argument.
         TAdministradoraProgramadoDao::inclurListaEmAdministradora(
             codigo(adm), TUtilsList<TAdministradoraProgramado>::loadFromDataJson(
                              R"([{"adp_ds_referencia":"OUTRA","adp_cd_vendas_de":"1",)"
                              R"("adp_fl_venc_estendido":"S","adp_cd_administradora_programad":)" +
                              std::to_string(p) + R"(},{"adp_cd_administradora_programad":)" +
                              std::to_string(p + 1) + "}]"));
     },
     [](int adm) { return TAdministradoraProgramadoDao::getProgramadoPorAdministradora(codigo(adm)).size(); },
     [](int adm) { TAdministradoraProgramadoDao::excluirListaPorAdministraoda(codigo(adm)); }},
    {"Instalments", "administradora_parcelamento", "apa_cd_administradora", false,
     [](int adm, int p) {
         // Here the foreign owner is 77, again on the first element only.
         TAdministradoraParcelamentoDao::inclurListaEmAdministradora(
             adm, TUtilsList<TAdministradoraParcelamento>::loadFromDataJson(
                      R"([{"apa_cd_adm_parcelamento":)" + std::to_string(p) +
                      R"(,"apa_cd_administradora":77,"apa_cd_parcela":2,"apa_vl_pr_taxa":1.5},)"
                      R"({"apa_cd_adm_parcelamento":)" + std::to_string(p + 1) +
                      R"(,"apa_cd_parcela":3,"apa_vl_pr_taxa":2}])"));
     },
     [](int adm) { return TAdministradoraParcelamentoDao::getParcelamentoPorAdministradora(adm).size(); },
     [](int adm) { TAdministradoraParcelamentoDao::excluirListaPorAdministradora(adm); }},
};

// The database fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class AdministratorChildList : public PricesDatabaseTest,
                               public ::testing::WithParamInterface<ChildCase> {
  protected:
    // For administrator 1 this gives codadm = 'A1' for the schedule and apa_cd_administradora = 1
    // for the instalments.
    std::string where(int adm) const {
        const std::string v = GetParam().porCodigo ? "'" + codigo(adm) + "'" : std::to_string(adm);
        return std::string(GetParam().column) + " = " + v;
    }
};

TEST_P(AdministratorChildList, InsertTakesTheGivenOwnerAndDeleteTouchesThatOwnerOnly) {
    const ChildCase& c = GetParam();
    // Ten apart, the starting keys never collide: owner 0 gets 1 and 2, owner 1 gets 11 and 12,
    // owner 2 gets 21 and 22.
    for (int adm : {0, 1, 2}) c.incluir(adm, 10 * adm + 1);
    for (int adm : {0, 1, 2}) {
        EXPECT_EQ(count(c.table, where(adm)), 2) << adm;  // whatever the element held
        EXPECT_EQ(c.listar(adm), 2u) << adm;
    }
    // Three owners with two rows each. A row filed under the owner named in its packet would
    // already have failed the counts above.
    EXPECT_EQ(count(c.table), 6);

    c.excluir(1);
    EXPECT_EQ(count(c.table, where(1)), 0);
    EXPECT_EQ(count(c.table), 4);
    c.excluir(0);  // 0 is an owner like any other
    EXPECT_EQ(count(c.table, where(0)), 0);
    EXPECT_EQ(count(c.table, where(2)), 2);

    // Dropping the statements logged so far leaves only those of the next call to be counted.
    log_.clear();
    c.excluir(1);  // nothing left: the list query alone
    EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Children, AdministratorChildList, ::testing::ValuesIn(kChildren),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdministratorDao, EmptyChildListsRunNothingAndTheScheduleKeepsItsValues) {
    TAdministradoraProgramadoDao::inclurListaEmAdministradora("A1", {});
    TAdministradoraParcelamentoDao::inclurListaEmAdministradora(1, {});
    EXPECT_TRUE(log_.empty());

    // The key is the largest signed 32-bit integer, so it shows that the value reaches the table
    // without being narrowed or rounded.
    TAdministradoraProgramadoDao::inclurListaEmAdministradora(
        "A1", TUtilsList<TAdministradoraProgramado>::loadFromDataJson(
                  R"([{"adp_cd_vendas_de":"1","adp_cd_vendas_ate":"15","adp_cd_vence":"20",)"
                  R"("adp_fl_venc_estendido":"1","adp_cd_administradora_programad":2147483647}])"));
    // In SQL a null operand makes the whole concatenation null, so a single missing value fails
    // the comparison.
    EXPECT_EQ(valor("select vendasde || '/' || vendasate || '/' || vence || '/' || fator || '/' "
                    "|| sequen from subprazoadm where codadm = 'A1'"),
              "1/15/20/1/2147483647");
}

}  // namespace
}  // namespace talvery::model::test
