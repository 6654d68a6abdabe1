// The employee download against PostgreSQL and the stand-in: the row with its derived values,
// the role's discount and groups, the terminal links, fingerprints and payment terms, all in
// one transaction, and the password kept out of the log.
#include "sync/company/funcionario_consultar_item.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// Checks the employee step one call at a time: SetUp stores groups, links, fingerprints and terms
// and prepares default replies, a test overrides the reply it is about, and baixar runs the step.
// The results are read back as text through the shared queries and compared with the constants for
// the stored state. Four parameterised suites cover the row's rules, the role code, the two REST
// lists and the rollback. A test that changes a reply must do so before baixar, and after SetUp,
// whose defaults it replaces.
constexpr const char* kRotaFuncionario = "TALVERY_PDV/CONSULTAR_ITEM_PDV";
constexpr const char* kRotaCargo = "FUNCIONARIO_CARGO/CONSULTAR_ITEM";
constexpr const char* kRotaGrupos = "FUNCIONARIO_CARGO/GRUPOS_VINCULADOS";
constexpr const char* kRotaVinculos = "FUNCIONARIO_VINCULO_PDV/VINCULO_PDV";
// The reply sends this with xyz behind it, and the row is expected to hold just these eight
// characters. Searching the log for the short form finds the long one as well.
constexpr const char* kSenha = "Segr3do!";

// Employee 5 as the cloud sends it: the record under OBJ, with `membros` and the defaults they
// do not name (role "3", active), and the lists (`extra`) beside it.
std::string funcionario(const std::string& membros = "", const std::string& extra = "") {
    std::string registro = std::string(R"({"FUN_CD_FUNCIONARIO":5,"FUN_DS_FUNCIONARIO":"Ana",)") +
                           R"("FUN_DS_REFERENCIA":"0005","FUP_DS_SENHA":")" + kSenha +
                           R"(xyz","FUN_DS_MD5":"m5")";
    // A default is added only when membros does not name that member, so the record never carries
    // the same name twice. With "FUN_FL_ATIVO":"N" in membros, just the role 3 is added.
    for (const auto& [nome, padrao] :
         {std::pair{"FUN_CD_CARGO", R"("3")"}, std::pair{"FUN_FL_ATIVO", R"("S")"}}) {
        // The search text is the quoted name directly followed by the colon, so membros must be
        // written without a space between them or the default is added as well.
        const std::string membro = std::string("\"") + nome + "\":";
        if (membros.find(membro) == std::string::npos) registro += "," + membro + padrao;
    }
    if (!membros.empty()) registro += "," + membros;
    // The comma belongs to extra and appears only with it; an empty extra gives a reply of RET and
    // OBJ alone.
    return R"({"RET":0,"OBJ":)" + registro + "}" + (extra.empty() ? "" : ",") + extra + "}";
}

// A column-and-row reply of the REST resources.
std::string colunas(const char* nomes, const std::string& linhas) {
    // An empty linhas gives "DAD":[], a valid list without rows, which the step has to treat
    // differently from a reply that is no list.
    return std::string(R"({"CAM":[)") + nomes + R"(],"DAD":[)" + linhas + "]}";
}
// A row is the group's number and its product group; the role is absent because the request
// already names it.
std::string grupos(const std::string& linhas) {
    return colunas(R"("FCG_CD_FUNCIONARIO_CARGO_GRUPO","FCG_CD_PRODUTO_GRUPO")", linhas);
}
// A row is the link's number, the employee and the terminal, so [2,5,12] links employee 5 to
// terminal 12.
std::string vinculos(const std::string& linhas) {
    return colunas(R"("FPV_CD_FUNCIONARIO_PDV","FPV_CD_FUNCIONARIO","FPV_CD_PDV")", linhas);
}

// Role 3's groups 11 and 12 and role 4's group 13; employee 5's links (2, 12) and (3, 13) and
// employee 6's (4, 13); employee 5's fingerprint and term, and a driver's fingerprint under
// the same number.
constexpr const char* kArmazenados =
    "insert into funcionario_cargo_grupo values (11, '3', 110), (12, '3', 120), (13, '4', 130);"
    "insert into funcionario_vinculo_pdv (fpv_cd_funcionario_pdv, fpv_cd_funcionario, "
    "fpv_cd_pdv) values (2, 5, 12), (3, 5, 13), (4, 6, 13);"
    "insert into biometria (bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo, "
    "bio_cd_registro) values (70, 'velha', 1, 2, 5), (71, 'motorista', 1, 1, 5);"
    "insert into funcionario_prazo values (5, 30);";
// The N marks a password waiting for its upload, which blocks a deletion. The text ends with a
// semicolon so that a case can append a further statement.
constexpr const char* kFuncionario5 =
    "insert into funcionarios (idt, nome, matr, func, senha, inativo, fun_ds_integracaoweb) "
    "values (5, 'Antiga', '0005', '3', 'velha', 'N', 'N');";

constexpr const char* kGrupos =
    "select string_agg(fcg_cd_funcionario_cargo_grupo || ':' || fcg_cd_funcionario_cargo || ':' "
    "|| fcg_cd_produto_grupo, ',' order by fcg_cd_funcionario_cargo_grupo) from "
    "funcionario_cargo_grupo";
constexpr const char* kVinculos =
    "select string_agg(fpv_cd_funcionario_pdv || ':' || fpv_cd_funcionario || ':' || fpv_cd_pdv, "
    "',' order by fpv_cd_funcionario_pdv) from funcionario_vinculo_pdv";
// The type is shown because the employee's fingerprint (type 2) and the driver's (type 1) share
// the number 5, and a deletion by number alone would take both. An empty table reads as a dash.
constexpr const char* kBiometria =
    "select coalesce(string_agg(bio_cd_biometria || ':' || bio_cd_tipo || ':' || bio_cd_registro"
    ", ',' order by bio_cd_biometria), '-') from biometria";
constexpr const char* kPrazos =
    "select coalesce(string_agg(fpa_cd_funcionario || ':' || fpa_cd_prazo, ',' order by "
    "fpa_cd_prazo), '-') from funcionario_prazo";
// What kGrupos returns for the rows of kArmazenados. Expecting it means that no group was added,
// changed or removed.
constexpr const char* kGruposArmazenados = "11:3:110,12:3:120,13:4:130";
constexpr const char* kVinculosArmazenados = "2:5:12,3:5:13,4:6:13";

class FuncionarioDownload : public StepTest {
  protected:
    // The default lists repeat what is stored for role 3 and employee 5, so a test that does not
    // replace them should see groups and links unchanged. The role's discount of 7.5 differs from
    // the discounts the tests put in the record, which shows where the stored value came from.
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kArmazenados);
        standin_.routine("FUNCIONARIO_CARGO", "CONSULTAR_ITEM",
                         Reply::json(R"({"RET":0,"OBJ":{"FUC_CD_FUNCIONARIO_CARGO":3,)"
                                     R"("FUC_VL_PR_DESCONTO":7.5}})"));
        standin_.route("GET", kRotaGrupos, Reply::json(grupos("[11,110],[12,120]")));
        standin_.route("GET", kRotaVinculos, Reply::json(vinculos("[2,5,12],[3,5,13]")));
    }
    bool baixar(int id, Tmd5 tipo) { return funcionario_consultar_item(h_.dmp)(id, tipo); }
    // The step run to its end, or to the end of the process its error log ordered.
    bool terminou(int id, Tmd5 tipo) {
        // Only the ordered end of the process becomes a result. Another exception passes through
        // and fails the test instead of counting as an end.
        try {
            baixar(id, tipo);
        } catch (const service::ProcessEnded&) {
            return true;
        }
        return false;
    }
    // Takes a select list, not a single name: several columns can be joined into one text. A null
    // among them would make the whole text null.
    std::string campos(const std::string& colunasSql) {
        return valor("select " + colunasSql + " from funcionarios where idt = 5");
    }
};

using Verificacoes = std::vector<std::pair<std::string, std::string>>;

// What one reply stores: the row's derived values, the lists, what is kept.
struct CasoFuncionario {
    const char* nome;
    // SQL run after SetUp and before the step; empty means that the stored state is used as it is.
    std::string preparo;
    Tmd5 tipo;
    // Deletions give {} here, since they are expected to ask the cloud for nothing.
    std::string resposta;
    // Pairs of a query and the text it must return, checked in turn after the step.
    Verificacoes depois;
};

void PrintTo(const CasoFuncionario& c, std::ostream* os) { *os << c.nome; }

class RegrasDoFuncionario : public FuncionarioDownload,
                            public ::testing::WithParamInterface<CasoFuncionario> {};

TEST_P(RegrasDoFuncionario, StoresTheEmployeeByItsRules) {
    if (!GetParam().preparo.empty()) conn_.exec(GetParam().preparo);
    standin_.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV", Reply::json(GetParam().resposta));

    EXPECT_TRUE(baixar(5, GetParam().tipo));

    // A failed pair does not stop the loop, so one run shows all wrong values of a case, each with
    // its query and the log.
    for (const auto& [sql, esperado] : GetParam().depois) {
        EXPECT_EQ(valor(sql), esperado) << sql << "\n" << h_.logText();
    }
    EXPECT_EQ(relatosDeErro(), 0u);
    EXPECT_EQ(contaLog(kSenha), 0u) << h_.logText();
    // A deletion works from the local rows alone, also when the pending password holds it back, so
    // not one request may arrive on whatever route.
    if (GetParam().tipo == Tmd5::_DELETE) {
        EXPECT_EQ(standin_.received().size(), 0u);
    } else {
        const auto pedidos = standin_.received("POST", kRotaFuncionario);
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].body, R"({"FUN_CD_FUNCIONARIO":5})");
        // The reply is in the log, its password masked.
        EXPECT_EQ(contaLog(R"("FUP_DS_SENHA":"*****")"), 1u) << h_.logText();
    }
}

// The bars keep neighbouring values apart. For the first case the result is Ana|0005|3|, the
// eight-character password, then |N|m5|7.5000.
constexpr const char* kLinha =
    "select nome || '|' || matr || '|' || func || '|' || senha || '|' || inativo || '|' || "
    "fun_ds_md5 || '|' || fun_vl_desconto_cargo from funcionarios where idt = 5";
constexpr const char* kLimite =
    "select fun_vl_limite_reais_disponivel || ':' || fun_fl_limite_vale from funcionarios";

// In the first case the record says discount 1 but the role says 7.5, and the role wins.
// Fingerprint 70 gives way to 80 while the driver's 71 stays, and term 30 gives way to 31 and 32.
// An employee is active only if neither FUN_FL_ATIVO nor FUN_FL_USA_PDV says N. With the role's
// profile in force, ABC and 12.5 are taken over the employee's own X and 99. The two deletions
// differ in the upload mark: N keeps the row, S lets it go, and the lists remain either way.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegrasDoFuncionario,
    ::testing::Values(
        CasoFuncionario{
            "NovoComDoisVinculosEDoisPrazos",
            "delete from funcionario_vinculo_pdv where fpv_cd_funcionario = 5",
            Tmd5::_INSERT,
            funcionario(R"("FUN_VL_DESCONTO_CARGO":1)",
                        R"("BIOMETRIA":[{"BIO_CD_BIOMETRIA":80,"BIO_DS_DIGITAL":"d1",)"
                        R"("BIO_CD_DEDO":2}],"PRAZO":[{"FPR_CD_FUNCIONARIO":5,"FPR_CD_PRAZO":31},)"
                        R"({"FPR_CD_FUNCIONARIO":5,"FPR_CD_PRAZO":32}])"),
            {{kLinha, std::string("Ana|0005|3|") + kSenha + "|N|m5|7.5000"},
             {"select count(*) from funcionarios", "1"},
             {kVinculos, "2:5:12,3:5:13,4:6:13"},
             {kBiometria, "71:1:5,80:2:5"},
             {kPrazos, "5:31,5:32"}}},
        CasoFuncionario{"NaoUsaPdvFicaInativo",
                        "",
                        Tmd5::_INSERT,
                        funcionario(R"("FUN_FL_USA_PDV":"N")"),
                        {{"select inativo from funcionarios", "S"}}},
        CasoFuncionario{"InativoNaNuvem",
                        "",
                        Tmd5::_INSERT,
                        funcionario(R"("FUN_FL_ATIVO":"N","FUN_FL_USA_PDV":"S")"),
                        {{"select inativo from funcionarios", "S"}}},
        CasoFuncionario{
            "SemLimiteDeValeZeraOLimite",
            "",
            Tmd5::_INSERT,
            funcionario(R"("FUN_BL_LIMITE_VALE":false,"FUN_VL_LIMITE_REAIS_DISPONIVEL":150)"),
            {{kLimite, "0.0000:N"}}},
        CasoFuncionario{
            "ComLimiteDeValeGuardaOLimite",
            "",
            Tmd5::_INSERT,
            funcionario(R"("FUN_BL_LIMITE_VALE":true,"FUN_VL_LIMITE_REAIS_DISPONIVEL":150)"),
            {{kLimite, "150.0000:S"}}},
        CasoFuncionario{
            "PermissoesEDescontoDoPerfil",
            "",
            Tmd5::_INSERT,
            funcionario(R"("FUP_BL_PERMISSAO_PERFIL":true,"FUC_DS_PERMISSAO_ACESSO":"ABC",)"
                        R"("FUP_DS_PERMISSAO_ACESSO":"X","FUN_VL_PR_DESCONTO_DUPLICATA":12.5,)"
                        R"("FUP_VL_DESCONTO_MAXIMO":99,"FUP_BL_EXPIRA_SENHA":true)"),
            {{"select rotinaspdv || ':' || fun_vl_desconto_maximo || ':' || fun_fl_expira_senha "
              "from funcionarios",
              "ABC:12.5000:S"}}},
        CasoFuncionario{
            "PermissoesProprias",
            "",
            Tmd5::_INSERT,
            funcionario(R"("FUC_DS_PERMISSAO_ACESSO":"ABC","FUP_DS_PERMISSAO_ACESSO":"X")"),
            {{"select rotinaspdv || ':' || fun_fl_expira_senha from funcionarios", "X:N"}}},
        CasoFuncionario{"SemBiometriaApagaAsDigitaisDoFuncionario",
                        "",
                        Tmd5::_INSERT,
                        funcionario(),
                        {{kBiometria, "71:1:5"}, {kPrazos, "-"}}},
        CasoFuncionario{"AtualizaSemMexerNoEnvioDaSenha",
                        kFuncionario5,
                        Tmd5::_UPDATE,
                        funcionario(),
                        {{"select count(*) || nome || fun_ds_integracaoweb from funcionarios "
                          "group by nome, fun_ds_integracaoweb",
                          "1AnaN"}}},
        // The password changed at a till waits for its upload: the employee stays as it is.
        CasoFuncionario{"ExclusaoEsperaASenhaPendente",
                        kFuncionario5,
                        Tmd5::_DELETE,
                        "{}",
                        {{"select count(*) || nome || senha || fun_ds_integracaoweb from"
                          " funcionarios group by nome, senha, fun_ds_integracaoweb",
                          "1AntigavelhaN"}}},
        CasoFuncionario{"ExcluiSoOFuncionario",
                        std::string(kFuncionario5) +
                            "update funcionarios set fun_ds_integracaoweb = 'S';",
                        Tmd5::_DELETE,
                        "{}",
                        {{"select count(*) from funcionarios", "0"},
                         {kGrupos, kGruposArmazenados},
                         {kVinculos, kVinculosArmazenados},
                         {kBiometria, "70:2:5,71:1:5"},
                         {kPrazos, "5:30"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A role code that is no positive number asks for no role and touches no group.
struct CasoCargo {
    const char* nome;
    const char* cargo;  // the FUN_CD_CARGO member as JSON
    // Whether the role and its groups must be requested. If false, both requests have to be
    // absent, not merely without effect.
    bool pedeCargo;
    const char* cdFuncao;  // the query parameter of the groups request
    // 2.5000 is the record's own discount, kept when no role is asked for; 7.5000 is the role's,
    // which replaces it.
    const char* desconto;
    const char* grupos;
};

void PrintTo(const CasoCargo& c, std::ostream* os) { *os << c.nome; }

// The stored groups plus 14 and 15, which the test adds under the codes 0 and abc.
constexpr const char* kTodosOsGrupos = "11:3:110,12:3:120,13:4:130,14:0:140,15:abc:150";

class CargoDoFuncionario : public FuncionarioDownload,
                           public ::testing::WithParamInterface<CasoCargo> {};

TEST_P(CargoDoFuncionario, AsksForTheRoleOnlyWhenItsCodeIsAPositiveNumber) {
    // These rows sit under the very codes the step must not act on. If it cleared groups by an
    // invalid code, 14 or 15 would disappear and the comparison with kTodosOsGrupos would fail.
    conn_.exec("insert into funcionario_cargo_grupo values (14, '0', 140), (15, 'abc', 150)");
    // Naming FUN_CD_CARGO here keeps funcionario from adding its default role 3, so the case's
    // code is the one in the record.
    standin_.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV",
                     Reply::json(funcionario(std::string("\"FUN_CD_CARGO\":") + GetParam().cargo +
                                             R"(,"FUN_VL_DESCONTO_CARGO":2.5)")));

    EXPECT_TRUE(baixar(5, Tmd5::_INSERT));

    EXPECT_EQ(campos("fun_vl_desconto_cargo"), GetParam().desconto);
    EXPECT_EQ(valor(kGrupos), GetParam().grupos);
    const auto cargo = standin_.received("POST", kRotaCargo);
    const auto pedidosGrupos = standin_.received("GET", kRotaGrupos);
    if (GetParam().pedeCargo) {
        ASSERT_EQ(cargo.size(), 1u);
        // The code 03 is sent as the number 3, without quotes or leading zero.
        EXPECT_EQ(cargo[0].body, R"({"FUC_CD_FUNCIONARIO_CARGO":3})");
        ASSERT_EQ(pedidosGrupos.size(), 1u);
        // Here the code keeps its zero. The answer lists groups 11 and 12, which are already
        // stored under role 3, and they stay there: a known group is not moved to the code 03.
        EXPECT_EQ(pedidosGrupos[0].field("cdFuncao"), GetParam().cdFuncao)
            << pedidosGrupos[0].query;
    } else {
        EXPECT_EQ(cargo.size(), 0u);
        EXPECT_EQ(pedidosGrupos.size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CargoDoFuncionario,
    ::testing::Values(CasoCargo{"Zero", R"("0")", false, "", "2.5000", kTodosOsGrupos},
                      CasoCargo{"Vazio", R"("")", false, "", "2.5000", kTodosOsGrupos},
                      CasoCargo{"NaoNumerico", R"("abc")", false, "", "2.5000", kTodosOsGrupos},
                      // The role is asked as a number, its groups under the code as downloaded.
                      CasoCargo{"ComZeroAEsquerda", R"("03")", true, "03", "7.5000",
                                kTodosOsGrupos}),
    [](const auto& info) { return std::string(info.param.nome); });

// The role's groups and the employee's links after one reply of each resource; a reply that
// is not a list leaves the rows as they were.
struct CasoListas {
    const char* nome;
    // The replies are whole Reply values, not JSON text, so that a case can also choose a status
    // or a broken body.
    Reply grupos;
    Reply vinculos;
    const char* gruposDepois;
    const char* vinculosDepois;
};

void PrintTo(const CasoListas& c, std::ostream* os) { *os << c.nome; }

class ListasDoFuncionario : public FuncionarioDownload,
                            public ::testing::WithParamInterface<CasoListas> {};

TEST_P(ListasDoFuncionario, FollowTheCloudOnlyWhenItAnsweredWithAList) {
    standin_.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV", Reply::json(funcionario()));
    // Replaces the default set in SetUp, so it has to come before baixar.
    standin_.route("GET", kRotaGrupos, GetParam().grupos);
    standin_.route("GET", kRotaVinculos, GetParam().vinculos);

    // The step succeeds in every case of this suite, including those where a list could not be
    // read: an unusable list does not hold back the employee's own row.
    EXPECT_TRUE(baixar(5, Tmd5::_INSERT));

    EXPECT_EQ(valor(kGrupos), GetParam().gruposDepois);
    EXPECT_EQ(valor(kVinculos), GetParam().vinculosDepois);
    EXPECT_EQ(campos("nome"), "Ana");
    EXPECT_EQ(relatosDeErro(), 0u);
    const auto pedidos = standin_.received("GET", kRotaVinculos);
    // Stops the test before the first element is read; it asks for at least one request and leaves
    // their number open.
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos[0].query, "funcionario=5");
    // at(0) throws if the groups were never requested, which fails the test instead of reading
    // past the end.
    EXPECT_EQ(standin_.received("GET", kRotaGrupos).at(0).query, "cdFuncao=3");
}

// A 500 whose body the cloud client takes for no error message (RET 2): no report, no list.
const Reply k500 = Reply::json(R"({"RET":2,"MEN":"indisponivel"})", 500);

// An empty list and an unusable reply must not be confused. The empty one removes groups 11 and 12
// and links 2 and 3, leaving 13:4:130 and 4:6:13, which belong to role 4 and employee 6. The
// status 500, the body that is not JSON and the refusal with RET 2 leave the stored rows whole,
// since they say nothing about what is linked.
INSTANTIATE_TEST_SUITE_P(
    Casos, ListasDoFuncionario,
    ::testing::Values(
        // Group 10 inserted, 11 kept as stored (never updated), 12 deleted, role 4's kept.
        // Link 3 (terminal 13) removed, 1 inserted, 2 kept.
        CasoListas{"NovosMantidosERemovidos", Reply::json(grupos("[10,100],[11,111]")),
                   Reply::json(vinculos("[1,5,11],[2,5,12]")), "10:3:100,11:3:110,13:4:130",
                   "1:5:11,2:5:12,4:6:13"},
        // The link the cloud moved to terminal 14 follows it.
        CasoListas{"VinculoMovidoParaOutroPdv", Reply::json(grupos("[11,110],[12,120]")),
                   Reply::json(vinculos("[2,5,14]")), kGruposArmazenados, "2:5:14,4:6:13"},
        CasoListas{"ListasVaziasApagamOsDoCargoEDoFuncionario", Reply::json(grupos("")),
                   Reply::json(vinculos("")), "13:4:130", "4:6:13"},
        CasoListas{"Status500Mantem", k500, k500, kGruposArmazenados, kVinculosArmazenados},
        CasoListas{"CorpoQueNaoEJsonMantem", Reply::json("{}").failing(Fault::NotJson),
                   Reply::json("{}").failing(Fault::NotJson), kGruposArmazenados,
                   kVinculosArmazenados},
        CasoListas{"RecusaMantem", Reply::json(R"({"RET":2})"), Reply::json(R"({"RET":2})"),
                   kGruposArmazenados, kVinculosArmazenados}),
    [](const auto& info) { return std::string(info.param.nome); });

// Any failure inside the employee's work rolls all of it back and reports once; the process
// ends, but for rows the site refuses, which leave the employee out.
struct CasoFalha {
    const char* nome;
    // The employee's own reply; the cases vary either this or one of the two lists, so the failure
    // comes at a different stage of the work.
    std::string resposta;
    Reply grupos;
    Reply vinculos;
    // The site refuses the employee's rows: it is left out, and the process goes on.
    bool deixadoDeFora = false;
};

void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class FalhaDoFuncionario : public FuncionarioDownload,
                           public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaDoFuncionario, RollsBackEverythingAndReportsOnce) {
    // An older row with other values makes the rollback visible: the name Ana would show that the
    // update had survived.
    conn_.exec(kFuncionario5);
    standin_.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV", Reply::json(GetParam().resposta));
    standin_.route("GET", kRotaGrupos, GetParam().grupos);
    standin_.route("GET", kRotaVinculos, GetParam().vinculos);

    // terminou is true when the step ended the process. A case left out must return normally and
    // be logged as one refusal instead.
    EXPECT_EQ(terminou(5, Tmd5::_UPDATE), !GetParam().deixadoDeFora);
    EXPECT_EQ(recusasLogadas(), GetParam().deixadoDeFora ? 1u : 0u);

    // Name and password joined, Antiga and velha, as stored before the step.
    EXPECT_EQ(campos("nome || senha"), "Antigavelha");
    EXPECT_EQ(valor(kGrupos), kGruposArmazenados);
    EXPECT_EQ(valor(kVinculos), kVinculosArmazenados);
    EXPECT_EQ(valor(kBiometria), "70:2:5,71:1:5");
    EXPECT_EQ(valor(kPrazos), "5:30");
    // Reported once in both outcomes, also when the employee is left out and the process goes on.
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(h_.endedWith.has_value(), !GetParam().deixadoDeFora);
    // The rollback must close the transaction; left open, it would take in whatever the same
    // connection does next.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
    // The text 1=1 comes from the terminal value of the first case, which must not turn up in the
    // log.
    EXPECT_TRUE(logged("1=1").empty());
    EXPECT_EQ(contaLog(kSenha), 0u) << h_.logText();
}

// The first case puts a valid link before the one whose terminal is text, so a step that stored
// rows as it read them would leave link 1 behind. The second does the same for a group with a null
// product. In the last one both lists are good and the new group and link are written, and still
// the refused fingerprint has to undo them along with the row.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDoFuncionario,
    ::testing::Values(
        CasoFalha{"PdvQueNaoEInteiro", funcionario(), Reply::json(grupos("[10,100]")),
                  Reply::json(vinculos(R"([1,5,11],[9,5,"12) or (1=1"])"))},
        CasoFalha{"GrupoSemProduto", funcionario(), Reply::json(grupos("[10,null]")),
                  Reply::json(vinculos("[1,5,11]"))},
        // A 500 with a body the client hands to the error log.
        CasoFalha{"Status500ComErro", funcionario(), Reply::text("falhou", 500),
                  Reply::json(vinculos("[1,5,11]"))},
        // The last statement fails after the row, the groups and the links were written.
        CasoFalha{"DigitalQueNaoCabe",
                  funcionario("", R"("BIOMETRIA":[{"BIO_CD_BIOMETRIA":80,"BIO_DS_DIGITAL":")" +
                                      std::string(3001, 'd') + R"(","BIO_CD_DEDO":1}])"),
                  Reply::json(grupos("[10,100]")), Reply::json(vinculos("[1,5,11]")), true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The cloud answers with success, but OBJ is an empty array. The step returns true and goes no
// further: it does not ask for the links, so those of employee 5 stay even though no employee was
// stored.
TEST_F(FuncionarioDownload, AReplyWithoutAnEmployeeWritesNothingAndSaysWhich) {
    standin_.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV", Reply::json(R"({"RET":0,"OBJ":[]})"));

    EXPECT_TRUE(baixar(5, Tmd5::_INSERT));

    EXPECT_EQ(count("funcionarios"), 0);
    EXPECT_EQ(valor(kVinculos), kVinculosArmazenados);
    EXPECT_EQ(standin_.count("GET", kRotaVinculos), 0u);
    EXPECT_EQ(contaLog("Registro não encontrado na resposta da nuvem. Tabela: FUNCIONARIOS id: 5"),
              1u);
}

}  // namespace
}  // namespace talvery::sync::test
