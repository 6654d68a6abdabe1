// Employees and their links (terms, role groups, terminals) through their data-access classes,
// on a site schema.
#include "model/company/funcionario_dao.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "company_database.hpp"
#include "core/datetime.hpp"
#include "model/company/funcionario_cargo_grupo_dao.hpp"
#include "model/company/funcionario_prazo_dao.hpp"
#include "model/company/funcionario_vinculo_pdv_dao.hpp"
#include "platform/database/errors.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// Takes employees and their links to terms, role groups and terminals through insert, lookup,
// update and delete on a company database. Builder functions make filled objects that each test
// adjusts before inserting, and results are checked through the data-access classes, by direct SQL
// or against the logged statements. Terms and terminal links carry the employee's number, while
// role group links carry only a role code, so deleting those by employee depends on the employee's
// own row. The parameterised fixtures run one check over several flags or terminal lists.
TFuncionario employee(int id, const char* matricula) {
    TFuncionario f;
    f.fun_cd_funcionario = id;
    f.fun_ds_funcionario = "Funcionário " + std::to_string(id);
    f.fun_ds_referencia = matricula;
    f.fun_cd_cargo = "3";
    f.fun_ds_cpf = "12345678909";
    // This has exactly eight characters, the length passwords are cut to when stored, so nothing
    // of it is lost.
    f.setFupDsSenha("segredo1");
    f.fup_ds_permissao_acesso = "VENDA;SANGRIA";
    f.fup_ds_identfid = "";
    f.setFunFlAtivo("S");
    f.fun_ds_md5 = "0cc175b9c0f1b6a831c399e269772661";
    // This value and the other fractions here (12.5, 5.25, 7.5) have exact binary forms, so they
    // add no rounding error of their own to the exact comparison after a read.
    f.fun_vl_limite_reais_disponivel = 150.125;
    f.fun_fl_limite_vale = "S";
    f.fup_fl_expira_senha = "S";
    f.fup_dt_expira_senha = TDate(*tryEncodeDate(2026, 3, 5));
    f.fup_cd_dias_expira_senha = 30;
    f.fup_vl_desconto_maximo = 12.5;
    f.fun_tm_inicio_turno = TTime(*tryEncodeTime(6, 0, 0, 0));
    f.fun_tm_final_turno = TTime(*tryEncodeTime(14, 30, 0, 0));
    f.fun_ds_premmia = "PR-1";
    f.fun_vl_desconto_cargo = 5.25;
    f.fun_ds_ref_cofre = "C-9";
    f.fup_bl_permissao_perfil = true;
    f.fun_vl_pr_desconto_duplicata = 7.5;
    return f;
}

class FuncionarioDaoTest : public CompanyDatabaseTest {};

TEST_F(FuncionarioDaoTest, AnEmployeeSurvivesInsertReadUpdateAndDelete) {
    const TFuncionario f = employee(7, "0007");
    ASSERT_TRUE(TFuncionarioDao::incluir(f));
    auto back = TFuncionarioDao::Read(7);
    // Walking the mapped columns brings a newly mapped property into the check without a change
    // here. The column name in the message tells which one differs.
    for (const auto& m : TFuncionario::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(*back), m.property->get(f)) << m.column;
    }
    TFuncionario changed = f;
    changed.fun_ds_funcionario = "Outro nome";
    ASSERT_TRUE(TFuncionarioDao::alterar(changed));
    EXPECT_EQ(TFuncionarioDao::Read(7)->fun_ds_funcionario, "Outro nome");
    ASSERT_TRUE(TFuncionarioDao::excluir(changed));
    EXPECT_EQ(count("funcionarios"), 0);
}

TEST_F(FuncionarioDaoTest, ReadOfAMissingIdentifierGivesAnEmptyEmployee) {
    auto missing = TFuncionarioDao::Read(404);
    EXPECT_EQ(missing->fun_cd_funcionario, 0);
    EXPECT_TRUE(missing->fun_ds_funcionario.empty());
}

// The two flags have opposite senses: the first says the employee is active, the second is the
// column that says he is inactive.
struct AtivoCase {
    const char* funFlAtivo;
    const char* inativo;
};

void PrintTo(const AtivoCase& c, std::ostream* os) { *os << '"' << c.funFlAtivo << '"'; }

class FuncionarioAtivoDbTest : public CompanyDatabaseTest,
                               public ::testing::WithParamInterface<AtivoCase> {};

TEST_P(FuncionarioAtivoDbTest, TheCloudActiveFlagIsStoredAsInativo) {
    // The flag is spliced into the JSON text so that it enters through the parsing constructor, as
    // cloud data would, and not through setFunFlAtivo.
    TFuncionario f(R"({"OBJ":{"fun_cd_funcionario":7,"fun_fl_ativo":")" +
                   std::string(GetParam().funFlAtivo) + R"("}})");
    ASSERT_TRUE(TFuncionarioDao::incluir(f));
    EXPECT_EQ(scalar("select inativo from funcionarios where idt = 7"), GetParam().inativo);
}

// Case matters: capital S is stored as not inactive, while the small s is treated like N and makes
// the employee inactive.
INSTANTIATE_TEST_SUITE_P(Flags, FuncionarioAtivoDbTest,
                         ::testing::Values(AtivoCase{"S", "N"}, AtivoCase{"N", "S"},
                                           AtivoCase{"s", "S"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(
                                 info.index, std::string("ativo_") + p.funFlAtivo);
                         });

TEST_F(FuncionarioDaoTest, ThePasswordIsStoredCutToEightAndNeverLogged) {
    TFuncionario f(R"({"OBJ":{"fun_cd_funcionario":7,"fup_ds_senha":"abcdefghijkl"}})");
    ASSERT_TRUE(TFuncionarioDao::incluir(f));
    // Of the twelve letters given, the first eight are kept: abcdefghijkl becomes abcdefgh.
    EXPECT_EQ(scalar("select senha from funcionarios where idt = 7"), "abcdefgh");
    f.setFupDsSenha("xyz12");
    ASSERT_TRUE(TFuncionarioDao::alterar(f));
    EXPECT_EQ(scalar("select senha from funcionarios where idt = 7"), "xyz12");
    // One line each for the insert and the update. Without this count the loop below would also
    // pass on an empty log.
    ASSERT_EQ(logged("FUNCIONARIOS").size(), 2u);
    for (const auto& line : log_) {
        // The cut password is the start of the full one, so this search finds either form in a
        // line.
        EXPECT_EQ(line.find("abcdefgh"), std::string::npos) << line;
        EXPECT_EQ(line.find("xyz12"), std::string::npos) << line;
    }
}

TEST_F(FuncionarioDaoTest, ReadReferenciaFindsTheEmployeeByLocalCode) {
    ASSERT_TRUE(TFuncionarioDao::incluir(employee(7, "0007")));
    // The quote in this code checks that a reference reaches the server as a value; pasted into
    // the statement it would end the literal early.
    ASSERT_TRUE(TFuncionarioDao::incluir(employee(8, "O'8")));
    EXPECT_EQ(TFuncionarioDao::ReadReferencia("0007")->fun_cd_funcionario, 7);
    EXPECT_EQ(TFuncionarioDao::ReadReferencia("O'8")->fun_cd_funcionario, 8);
    EXPECT_EQ(TFuncionarioDao::ReadReferencia("9999")->fun_cd_funcionario, 0);
    // Pasted between quotes, this text would make a condition that is true for every row and would
    // find an employee. As a plain value it matches no reference.
    EXPECT_EQ(TFuncionarioDao::ReadReferencia("' or ''='")->fun_cd_funcionario, 0);
}

TEST_F(FuncionarioDaoTest, ReadIdentifidFindsOnlyActiveEmployees) {
    TFuncionario ativo = employee(7, "0007");
    ativo.fup_ds_identfid = "CARD-1";
    TFuncionario inativo = employee(8, "0008");
    inativo.fup_ds_identfid = "CARD-2";
    inativo.setFunFlAtivo("N");
    ASSERT_TRUE(TFuncionarioDao::incluir(ativo));
    ASSERT_TRUE(TFuncionarioDao::incluir(inativo));
    EXPECT_EQ(TFuncionarioDao::ReadIdentifid("CARD-1")->fun_cd_funcionario, 7);
    // CARD-2 is stored, but its employee is inactive, so the answer is the same empty employee as
    // for the unknown CARD-3.
    EXPECT_EQ(TFuncionarioDao::ReadIdentifid("CARD-2")->fun_cd_funcionario, 0);
    EXPECT_EQ(TFuncionarioDao::ReadIdentifid("CARD-3")->fun_cd_funcionario, 0);
}

TEST_F(FuncionarioDaoTest, CardsAwaitingRegistrationAreThoseOfActiveUnregisteredEmployees) {
    struct Row {
        int id;
        const char* card;
        const char* ativo;
        bool registered;
    };
    // Rows 2, 3 and 4 each miss one condition: 2 has no card, 3 is not active and 4 is already
    // registered. Only 1 and 5 meet all three.
    for (const Row& r : {Row{1, "C1", "S", false}, Row{2, "", "S", false}, Row{3, "C3", "N", false},
                         Row{4, "C4", "S", true}, Row{5, "C5", "S", false}}) {
        TFuncionario f = employee(r.id, "M");
        f.fup_ds_identfid = r.card;
        f.setFunFlAtivo(r.ativo);
        ASSERT_TRUE(TFuncionarioDao::incluir(f));
        if (r.registered) {
            // employee() leaves the registration column alone, so row 4 is marked as registered by
            // SQL once it exists.
            conn_.exec(
                "update funcionarios set fup_ds_registro_cartao_identifid = 'ok' where "
                "idt = $1",
                {std::to_string(r.id)});
        }
    }
    std::vector<int> ids;
    for (const auto& f : TFuncionarioDao::getFuncionariosCadastroIdentifid()) {
        ids.push_back(f->fun_cd_funcionario);
    }
    // Sorting keeps the check independent of the order in which the employees are returned.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 5}));
}

// Builds the list from pairs of employee and term. The list owns its entries through unique
// pointers, which is why each one is moved in.
TFuncionarioPrazoDao::List terms(std::initializer_list<std::pair<int, int>> rows) {
    TFuncionarioPrazoDao::List list;
    for (auto [funcionario, prazo] : rows) {
        auto t = std::make_unique<TFuncionarioPrazo>();
        t->fpr_cd_funcionario = funcionario;
        t->fpr_cd_prazo = prazo;
        list.push_back(std::move(t));
    }
    return list;
}

class FuncionarioPrazoDaoTest : public CompanyDatabaseTest {};

TEST_F(FuncionarioPrazoDaoTest, TheTermsOfAnEmployeeGoInWithOneStatement) {
    ASSERT_TRUE(TFuncionarioPrazoDao::incluir(terms({{7, 1}, {7, 2}, {8, 1}})));
    // Three terms give a single logged statement, so the list is inserted as a whole and not row
    // by row.
    EXPECT_EQ(logged("FUNCIONARIO_PRAZO").size(), 1u);
    EXPECT_EQ(count("funcionario_prazo", "fpa_cd_funcionario = 7"), 2);
    // An empty list counts as success, so a caller need not test for it first.
    EXPECT_TRUE(TFuncionarioPrazoDao::incluir(TFuncionarioPrazoDao::List{}));
}

TEST_F(FuncionarioPrazoDaoTest, DeletingByEmployeeLeavesTheOthersTerms) {
    // Employee 17 is there because his number contains a 7: a delete that matched part of the
    // number would take his term too. The two rows left are those of 8 and 17.
    ASSERT_TRUE(TFuncionarioPrazoDao::incluir(terms({{7, 1}, {7, 2}, {8, 1}, {17, 3}})));
    TFuncionarioPrazoDao::excluirListaPorFuncionario(7);
    EXPECT_EQ(count("funcionario_prazo", "fpa_cd_funcionario = 7"), 0);
    EXPECT_EQ(count("funcionario_prazo"), 2);
}

// The role code is text, not a number, so "3" and "03" are different roles.
TFuncionarioCargoGrupo groupLink(int id, const char* cargo, int grupo) {
    TFuncionarioCargoGrupo g;
    g.fcg_cd_funcionario_cargo_grupo = id;
    g.fcg_cd_funcionario_cargo = cargo;
    g.fcg_cd_produto_grupo = grupo;
    return g;
}

class FuncionarioCargoGrupoDaoTest : public CompanyDatabaseTest {};

TEST_F(FuncionarioCargoGrupoDaoTest, ALinkIsFoundByItsCloudIdentifier) {
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::incluir(groupLink(31, "3", 100)));
    EXPECT_TRUE(TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(31));
    EXPECT_FALSE(TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(32));
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::excluir(groupLink(31, "3", 100)));
    EXPECT_FALSE(TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(31));
}

TEST_F(FuncionarioCargoGrupoDaoTest, TheLinksOfARoleMatchItsCodeExactly) {
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::incluir(groupLink(31, "3", 100)));
    // As a number 03 would equal 3. It has to stay out of the list for role "3", which holds links
    // 31 and 33 only.
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::incluir(groupLink(32, "03", 101)));
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::incluir(groupLink(33, "3", 102)));
    std::vector<int> ids;
    for (const auto& g : TFuncionarioCargoGrupoDao::ListarIdsFuncionarioCargo("3")) {
        EXPECT_EQ(g->fcg_cd_funcionario_cargo, "3");
        ids.push_back(g->fcg_cd_funcionario_cargo_grupo);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{31, 33}));
    EXPECT_TRUE(TFuncionarioCargoGrupoDao::ListarIdsFuncionarioCargo("9").empty());
}

TEST_F(FuncionarioCargoGrupoDaoTest, DeletingByEmployeeRemovesTheLinksOfHisRole) {
    TFuncionario f = employee(7, "0007");
    f.fun_cd_cargo = "3";
    ASSERT_TRUE(TFuncionarioDao::incluir(f));
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::incluir(groupLink(31, "3", 100)));
    ASSERT_TRUE(TFuncionarioCargoGrupoDao::incluir(groupLink(32, "4", 100)));
    // A link does not name an employee, so the call has to go from employee 7 to his role "3" and
    // delete that role's links. Link 32 belongs to role "4" and stays.
    TFuncionarioCargoGrupoDao::excluirListaPorFuncionario(7);
    EXPECT_FALSE(TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(31));
    EXPECT_TRUE(TFuncionarioCargoGrupoDao::ConsultarFuncionarioCargoGrupo(32));
    // Employee 404 does not exist, so there is no role to follow and link 32 is still the one row
    // left.
    TFuncionarioCargoGrupoDao::excluirListaPorFuncionario(404);
    EXPECT_EQ(count("funcionario_cargo_grupo"), 1);
}

// Gives employee 7 the terminals 11 to 14 and employee 8 the terminals 11 and 13, as links
// numbered 1 to 6. The shared terminals matter: a delete that looked at the terminal alone would
// also remove links of employee 8.
class FuncionarioVinculoPdvDaoTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        int id = 1;
        for (auto [funcionario, pdv] :
             {std::pair{7, 11}, {7, 12}, {7, 13}, {7, 14}, {8, 11}, {8, 13}}) {
            TFuncionarioVinculoPdv v;
            v.fpv_cd_funcionario_pdv = id++;
            v.fpv_cd_funcionario = funcionario;
            v.fpv_cd_pdv = pdv;
            // A failure here leaves SetUp at once, and GoogleTest then skips the test body, so no
            // test runs on half the links.
            ASSERT_TRUE(TFuncionarioVinculoPdvDao::incluir(v));
        }
    }
    // Reads the table directly, so the check does not lean on the class under test. The ordering
    // lets the result be compared with a plain list.
    std::vector<int> terminalsOf(int funcionario) {
        auto r = conn_.exec(
            "select fpv_cd_pdv from funcionario_vinculo_pdv where fpv_cd_funcionario = $1 "
            "order by 1",
            {std::to_string(funcionario)});
        std::vector<int> v;
        for (int i = 0; i < r.rows(); ++i) v.push_back(r.getInt32(i, 0));
        return v;
    }
};

TEST_F(FuncionarioVinculoPdvDaoTest, ALinkIsFoundByItsCloudIdentifier) {
    EXPECT_TRUE(TFuncionarioVinculoPdvDao::ExisteFuncionarioVinculo("1"));
    EXPECT_FALSE(TFuncionarioVinculoPdvDao::ExisteFuncionarioVinculo("99"));
}

// Pairs the text list of terminals to keep with those employee 7 should have afterwards. The
// refusal tests reuse it and leave kept empty, since they do not read it.
struct KeepCase {
    const char* pdvs;
    std::vector<int> kept;
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << '"' << c.pdvs << '"'; }

class ExcluirNaoVinculadosTest : public FuncionarioVinculoPdvDaoTest,
                                 public ::testing::WithParamInterface<KeepCase> {};

TEST_P(ExcluirNaoVinculadosTest, KeepsTheListedTerminalsOfTheEmployeeOnly) {
    TFuncionarioVinculoPdvDao::ExcluirNaoVinculados(GetParam().pdvs, "7");
    EXPECT_EQ(terminalsOf(7), GetParam().kept);
    EXPECT_EQ(terminalsOf(8), (std::vector<int>{11, 13})) << "other employees keep theirs";
}

// An empty list keeps nothing, so all four links of employee 7 go, and so they do for 99, which is
// not among his terminals. Blanks around the numbers are accepted: " 11 , 14 " keeps 11 and 14.
INSTANTIATE_TEST_SUITE_P(Lists, ExcluirNaoVinculadosTest,
                         ::testing::Values(KeepCase{"", {}}, KeepCase{"11,12", {11, 12}},
                                           KeepCase{"12", {12}}, KeepCase{" 11 , 14 ", {11, 14}},
                                           KeepCase{"99", {}}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so a list such as "11,12" or an empty one cannot be a name as it
                             // stands.
                             return talvery::test::indexedName(info.index, p.pdvs);
                         });

class ExcluirNaoVinculadosRefusesTest : public FuncionarioVinculoPdvDaoTest,
                                        public ::testing::WithParamInterface<KeepCase> {};

TEST_P(ExcluirNaoVinculadosRefusesTest, ListsOfAnythingButIntegersAndRunNothing) {
    EXPECT_THROW(TFuncionarioVinculoPdvDao::ExcluirNaoVinculados(GetParam().pdvs, "7"),
                 IdentificadorInvalidoError);
    // The refusal comes before any delete, so all four links are still there after the exception.
    EXPECT_EQ(terminalsOf(7), (std::vector<int>{11, 12, 13, 14}));
}

// An empty list is valid, but an empty item inside one is not: "11,,12" and "11," are both
// refused. So are a fraction and text that would change the condition of the statement.
INSTANTIATE_TEST_SUITE_P(Lists, ExcluirNaoVinculadosRefusesTest,
                         ::testing::Values(KeepCase{"11) or (1=1", {}}, KeepCase{"11,,12", {}},
                                           KeepCase{"11,", {}}, KeepCase{"1.5", {}}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.pdvs);
                         });

// The employee and the link identifier are passed as text too, and each must be an integer. The
// empty list would otherwise delete links, so the count of 6 shows that nothing ran.
TEST_F(FuncionarioVinculoPdvDaoTest, AnEmployeeThatIsNotAnIntegerIsRefused) {
    EXPECT_THROW(TFuncionarioVinculoPdvDao::ExcluirNaoVinculados("", "7 or 1=1"),
                 IdentificadorInvalidoError);
    EXPECT_THROW(TFuncionarioVinculoPdvDao::ExisteFuncionarioVinculo("1 or true"),
                 IdentificadorInvalidoError);
    EXPECT_EQ(count("funcionario_vinculo_pdv"), 6);
}

}  // namespace
}  // namespace talvery::model::test
