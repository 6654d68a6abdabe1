// The login roles follow the cloud's list: listed roles altered or created and granted, others
// locked, `suporte` valid until the day's end, reserved roles untouched, no password logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roles_fixture.hpp"
#include "support/case_name.hpp"

namespace talvery::service::roles::test {
namespace {

std::string entrada(const std::string& usuario, const std::string& senha) {
    json::Value o = json::Value::object();
    o.add("ubl_ds_usuario", json::Value::string(usuario));
    o.add("ubl_ds_senha", json::Value::string(senha));
    o.add("ubl_bl_ativo", json::Value::boolean(true));
    return json::write(o);
}

constexpr std::string_view kSenhaDia = "senha-do-dia-9f3";

struct RoleCase {
    const char* label;
    const char* role;     // the role as the database holds it
    const char* antes;    // options of the role before the run; nullptr: no role yet
    const char* naNuvem;  // the name the cloud lists; nullptr: not listed
    bool podeEntrar;      // rolcanlogin after the run
    int limite;           // rolconnlimit after the run
    bool temDireitos;     // granted its rights in the run
};

const RoleCase kRoleCases[] = {
    {"listed_existing_role_altered", "caixa01", "LOGIN CONNECTION LIMIT 2", "Caixa01", true, 10,
     true},
    {"listed_new_role_created", "frentista", nullptr, "frentista", true, 10, true},
    {"unlisted_login_role_locked", "avulso", "LOGIN", nullptr, false, 0, false},
    {"relisted_locked_role_unlocked", "volta", "NOLOGIN CONNECTION LIMIT 0", "volta", true, 10,
     true},
};

class RoleStateTest : public RolesTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(RoleStateTest, FollowsTheCloudsList) {
    const RoleCase& c = GetParam();
    if (c.antes != nullptr) {
        conn_.exec("CREATE ROLE " + std::string(c.role) + " " + c.antes + " PASSWORD 'antiga'");
    }
    const std::string senha = std::string("nova-") + c.role;
    listaNuvem(c.naNuvem != nullptr ? entrada(c.naNuvem, senha) : "");

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = $1", {c.role}),
              c.podeEntrar ? "t" : "f");
    EXPECT_EQ(scalar("select rolconnlimit from pg_roles where rolname = $1", {c.role}),
              std::to_string(c.limite));
    const auto direito = [&](const std::string& fn, const std::string& obj,
                             const std::string& priv) {
        return scalar("select " + fn + "($1, $2, $3)", {c.role, obj, priv});
    };
    const std::string sim = c.temDireitos ? "t" : "f";
    EXPECT_EQ(direito("has_schema_privilege", "movimento", "USAGE"), sim);
    EXPECT_EQ(direito("has_table_privilege", "public.produtos", "SELECT,INSERT,UPDATE,DELETE"),
              sim);
    EXPECT_EQ(direito("has_table_privilege", "audit.registro", "SELECT"), sim);
    EXPECT_EQ(direito("has_table_privilege", "movimento.v_caixa", "SELECT"), sim);
    EXPECT_EQ(direito("has_table_privilege", "audit.registro", "UPDATE"), "f");
    EXPECT_EQ(direito("has_table_privilege", "public.abastecimentos", "DELETE"), "f");

    if (c.podeEntrar) {
        db::ConnectionParams p = params_;
        p.user = c.role;
        p.password = senha;
        db::Connection comoRole(p);
        EXPECT_EQ(comoRole.exec("select current_user").getText(0, 0), c.role);
        EXPECT_EQ(
            scalar("select left(rolpassword, 14) from pg_authid where rolname = $1", {c.role}),
            "SCRAM-SHA-256$");
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, RoleStateTest, ::testing::ValuesIn(kRoleCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RolesTest, SuporteLogsInWithTheDayPasswordUntilTheServerDaysEndAtUtcMinusThree) {
    listaNuvem("");
    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    EXPECT_EQ(scalar("select rolvaliduntil = (current_date::text || 'T23:59:59-03:00')::timestamptz"
                     " from pg_roles where rolname = 'suporte'"),
              "t");
    db::ConnectionParams p = params_;
    p.user = "suporte";
    p.password = std::string(kSenhaDia);
    db::Connection comoSuporte(p);
    EXPECT_TRUE(comoSuporte.isAlive());
}

TEST_F(RolesTest, CapitalisedSuporteFromTheCloudIsOverriddenByTheSupportEntry) {
    listaNuvem(entrada("Suporte", "da-nuvem"));
    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    db::ConnectionParams p = params_;
    p.user = "suporte";
    p.password = std::string(kSenhaDia);
    EXPECT_NO_THROW(db::Connection{p});
    EXPECT_EQ(scalar("select rolvaliduntil is not null from pg_roles where rolname = 'suporte'"),
              "t");
}

TEST_F(RolesTest, ReservedAndSuperuserRolesAreNeverAlteredOrLocked) {
    conn_.exec("CREATE ROLE root_user LOGIN PASSWORD 'raiz'");
    conn_.exec("CREATE ROLE chefe SUPERUSER LOGIN PASSWORD 'do-chefe'");
    conn_.exec("CREATE ROLE chefe_fora SUPERUSER LOGIN PASSWORD 'fora'");
    listaNuvem(entrada("postgres", "tomada") + "," + entrada("ROOT_USER", "tomada") + "," +
               entrada("chefe", "tomada"));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    for (const char* role : {"postgres", "root_user", "chefe", "chefe_fora"}) {
        SCOPED_TRACE(role);
        EXPECT_EQ(
            scalar("select rolcanlogin and rolconnlimit = -1 from pg_roles where rolname = $1",
                   {role}),
            "t");
    }
    EXPECT_EQ(scalar("select rolsuper from pg_roles where rolname = 'postgres'"), "t");
    EXPECT_EQ(scalar("select has_table_privilege('root_user', 'public.produtos', 'SELECT')"), "f");
    db::Connection admin(cluster().params(dbname_));
    EXPECT_TRUE(admin.isAlive());
    db::ConnectionParams chefe = params_;
    chefe.user = "chefe";
    chefe.password = "do-chefe";
    EXPECT_NO_THROW(db::Connection{chefe});
}

class RoleNameTest : public RolesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoleNameTest, QuotesAndSemicolonsStayPartOfOneRoleName) {
    const std::string nome = GetParam();
    listaNuvem(entrada(nome, "s3nha'\";x"));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    EXPECT_EQ(scalar("select count(*) from pg_roles where rolname = $1", {nome}), "1");
    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = $1", {nome}), "t");
    EXPECT_EQ(scalar("select rolsuper and rolcanlogin from pg_roles where rolname = 'postgres'"),
              "t");
    EXPECT_EQ(scalar("select has_table_privilege($1, 'public.produtos', 'SELECT')", {nome}), "t");
}

INSTANTIATE_TEST_SUITE_P(Roles, RoleNameTest,
                         ::testing::Values("o'brien", "x\"; drop role postgres; --", "a;b",
                                           "z' ; alter role postgres nologin; --"),
                         talvery::test::valueName<const char*>);

TEST_F(RolesTest, NoPasswordReachesAnyLogLine) {
    conn_.exec("CREATE ROLE caixa77 LOGIN");
    const std::vector<std::string> senhas = {"segredo-caixa-77", "segredo-gerente-12"};
    listaNuvem(entrada("caixa77", senhas[0]) + "," + entrada("gerente12", senhas[1]));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    ASSERT_EQ(standin.count("POST", "TALVERY_PDV/USUARIO_LOCAL"), 1U);
    for (const auto& line : logged) {
        for (const auto& s : senhas) EXPECT_EQ(line.find(s), std::string::npos) << line;
        EXPECT_EQ(line.find(kSenhaDia), std::string::npos) << line;
    }
    EXPECT_EQ(scalar("select count(*) from pg_authid where rolpassword like 'segredo%'"), "0");
}

}  // namespace
}  // namespace talvery::service::roles::test
