// The login roles follow the cloud's list: listed roles altered or created and granted, others
// locked, `suporte` valid until the day's end, reserved roles untouched, no password logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/database/errors.hpp"
#include "roles_fixture.hpp"
#include "support/case_name.hpp"

namespace talvery::service::roles::test {
namespace {

// Runs SincronizarUsuariosBanco on a real PostgreSQL server and reads the outcome back from
// pg_roles, pg_authid and the server's privilege functions. A test sets the list the cloud will
// answer with through listaNuvem, joining the JSON objects built here with commas, then runs the
// synchronisation over conn_ and checks the roles. Roles that must exist beforehand are created
// before the run, and the list has to be set before it too. Several tests also open a second
// connection from a copy of params_, so that the server itself decides whether a password works.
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

// The starting limits differ from the expected ones, so a run that left a role alone would show.
// caixa01 goes from 2 to 10 and volta from 0 to 10, while avulso starts at PostgreSQL's default of
// -1 and ends at 0. The cloud's "Caixa01" must reach the lower-case role caixa01.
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
        // The options are spliced in as SQL, giving for instance CREATE ROLE caixa01 LOGIN
        // CONNECTION LIMIT 2 PASSWORD 'antiga'. The old password differs from the listed one, so
        // the login further down succeeds only if the run replaced it.
        conn_.exec("CREATE ROLE " + std::string(c.role) + " " + c.antes + " PASSWORD 'antiga'");
    }
    const std::string senha = std::string("nova-") + c.role;
    listaNuvem(c.naNuvem != nullptr ? entrada(c.naNuvem, senha) : "");

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = $1", {c.role}),
              c.podeEntrar ? "t" : "f");
    EXPECT_EQ(scalar("select rolconnlimit from pg_roles where rolname = $1", {c.role}),
              std::to_string(c.limite));
    // The schema and table privilege functions take the same three arguments, role, object and
    // privilege, so one helper serves both and only the function's name is spliced into the SQL.
    const auto direito = [&](const std::string& fn, const std::string& obj,
                             const std::string& priv) {
        return scalar("select " + fn + "($1, $2, $3)", {c.role, obj, priv});
    };
    const std::string sim = c.temDireitos ? "t" : "f";
    EXPECT_EQ(direito("has_schema_privilege", "movimento", "USAGE"), sim);
    // For a comma list the server answers true when at least one of the privileges is held, so the
    // "f" expected of the locked role rules out all four.
    EXPECT_EQ(direito("has_table_privilege", "public.produtos", "SELECT,INSERT,UPDATE,DELETE"),
              sim);
    EXPECT_EQ(direito("has_table_privilege", "audit.registro", "SELECT"), sim);
    EXPECT_EQ(direito("has_table_privilege", "movimento.v_caixa", "SELECT"), sim);
    // These two rights are refused whether the role is listed or not, hence the literal "f" in
    // place of sim.
    EXPECT_EQ(direito("has_table_privilege", "audit.registro", "UPDATE"), "f");
    EXPECT_EQ(direito("has_table_privilege", "public.abastecimentos", "DELETE"), "f");
    // The versions the cloud published are read by the site's programs, written by no one else.
    EXPECT_EQ(direito("has_table_privilege", "public.sistema_versao", "SELECT"), sim);
    for (const char* escrita : {"INSERT", "UPDATE", "DELETE"}) {
        EXPECT_EQ(direito("has_table_privilege", "public.sistema_versao", escrita), "f") << escrita;
    }

    // The catalogue only tells what was granted. Logging in as the role shows that the new
    // password is accepted and that the rights hold for real statements.
    if (c.podeEntrar) {
        db::ConnectionParams p = params_;
        p.user = c.role;
        p.password = senha;
        db::Connection comoRole(p);
        EXPECT_EQ(comoRole.exec("select current_user").getText(0, 0), c.role);
        EXPECT_NO_THROW(comoRole.exec("select count(*) from sistema_versao"));
        for (const char* escrita :
             {"insert into sistema_versao values ('VintoraWebService', 'http://x/')",
              "update sistema_versao set siv_ds_link = 'http://x/'",
              "delete from sistema_versao"}) {
            // The SQLSTATE 42501 means insufficient privilege. Checking it matters because a
            // misspelt column or a missing table would also throw, and would pass for a refusal.
            // ADD_FAILURE records the failure without throwing, so the catch below doesn't swallow
            // it.
            try {
                comoRole.exec(escrita);
                ADD_FAILURE() << "a listed role wrote: " << escrita;
            } catch (const db::DatabaseError& e) {
                EXPECT_EQ(e.sqlState(), "42501") << escrita;
            }
        }
        // The prefix "SCRAM-SHA-256$" is exactly 14 characters long, so left(..., 14) compares the
        // hash method and leaves out the salt and keys, which differ from run to run. Reading
        // pg_authid needs a superuser connection.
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

    // The server builds the expected instant from its own current_date, so the test doesn't depend
    // on the client's clock. 23:59:59 at offset -03:00 is 02:59:59 UTC of the following day.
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
    // The cloud's entry and the support entry lead to the same role, suporte, with different
    // passwords. The login with the day's password fails if the cloud's "da-nuvem" wins, and the
    // expiry check shows that the support entry's time limit was applied as well.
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
    // This superuser is left out of the list, so it covers the locking of unlisted roles, while
    // chefe covers the altering of listed ones.
    conn_.exec("CREATE ROLE chefe_fora SUPERUSER LOGIN PASSWORD 'fora'");
    listaNuvem(entrada("postgres", "tomada") + "," + entrada("ROOT_USER", "tomada") + "," +
               entrada("chefe", "tomada"));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    for (const char* role : {"postgres", "root_user", "chefe", "chefe_fora"}) {
        SCOPED_TRACE(role);
        // CREATE ROLE without a limit stores -1, meaning unlimited. The run gives 10 to listed
        // roles and 0 to locked ones, so a change of either kind turns this false.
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
    // The original password still opens a session, so the listed "tomada" didn't replace it.
    EXPECT_NO_THROW(db::Connection{chefe});
}

class RoleNameTest : public RolesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoleNameTest, QuotesAndSemicolonsStayPartOfOneRoleName) {
    const std::string nome = GetParam();
    // The password carries a single quote, a double quote and a semicolon too, so both values have
    // to be quoted on their way into the role statement.
    listaNuvem(entrada(nome, "s3nha'\";x"));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    // The name goes in as a parameter, so the test compares it byte for byte and depends on no
    // quoting of its own.
    EXPECT_EQ(scalar("select count(*) from pg_roles where rolname = $1", {nome}), "1");
    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = $1", {nome}), "t");
    // Two of the names contain statements that would drop postgres or take away its login, which
    // this would reveal.
    EXPECT_EQ(scalar("select rolsuper and rolcanlogin from pg_roles where rolname = 'postgres'"),
              "t");
    EXPECT_EQ(scalar("select has_table_privilege($1, 'public.produtos', 'SELECT')", {nome}), "t");
}

INSTANTIATE_TEST_SUITE_P(Roles, RoleNameTest,
                         ::testing::Values("o'brien", "x\"; drop role postgres; --", "a;b",
                                           "z' ; alter role postgres nologin; --"),
                         talvery::test::valueName<const char*>);

TEST_F(RolesTest, ADatabaseWithoutTheVersionTableStillGetsItsRoles) {
    // A grant on the absent table can't succeed, so the right on produtos below shows that its
    // absence doesn't cost the role its other grants.
    conn_.exec("drop table public.sistema_versao");
    listaNuvem(entrada("frentista", "s3nha"));
    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));
    EXPECT_EQ(scalar("select has_table_privilege('frentista', 'public.produtos', 'INSERT')"), "t");
}

struct NomeControle {
    const char* label;
    std::string nome;   // as the cloud lists it
    const char* noLog;  // how the log shows it
};

class RoleNameControl : public RolesTest, public ::testing::WithParamInterface<NomeControle> {};

// The server cuts a name at its NUL: unchecked, the entry would govern the role named by what
// comes before it. Any control character makes the entry count as not listed.
TEST_P(RoleNameControl, AnEntryWithAControlCharacterIsSkippedAndLogged) {
    // All the bad names begin with caixa. As the entry counts as not listed, this role must be
    // locked like any unlisted one, and the count of names like 'caixa%' staying at 1 shows that
    // no second role was made from the rest of the name.
    conn_.exec("CREATE ROLE caixa LOGIN PASSWORD 'antiga'");
    listaNuvem(entrada(GetParam().nome, "tomada") + "," + entrada("frentista", "s3nha"));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    EXPECT_EQ(scalar("select count(*) from pg_roles where rolname like 'caixa%'"), "1");
    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = 'caixa'"), "f");
    EXPECT_EQ(scalar("select has_table_privilege('caixa', 'public.produtos', 'SELECT')"), "f");
    // The entry after the bad one is still handled, so one unusable name doesn't end the run.
    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = 'frentista'"), "t");
    const std::string linha =
        std::string("Usuario do banco ignorado: o nome tem caractere de controle: ") +
        GetParam().noLog;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), linha), 1)
        << ::testing::PrintToString(logged);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Roles, RoleNameControl,
    ::testing::Values(NomeControle{"nul", std::string("caixa\0gerente", 13), "caixa\\x00gerente"},
                      NomeControle{"lineBreak", "caixa\nx", "caixa\\x0Ax"},
                      NomeControle{"escape", "caixa\x1b[31m", "caixa\\x1B[31m"},
                      NomeControle{"delete", "caixa\x7f", "caixa\\x7F"},
                      NomeControle{"tab", "caixa\t", "caixa\\x09"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RolesTest, NoPasswordReachesAnyLogLine) {
    // One role exists and the other doesn't, so the log of both the altering and the creating path
    // is searched.
    conn_.exec("CREATE ROLE caixa77 LOGIN");
    const std::vector<std::string> senhas = {"segredo-caixa-77", "segredo-gerente-12"};
    listaNuvem(entrada("caixa77", senhas[0]) + "," + entrada("gerente12", senhas[1]));

    SincronizarUsuariosBanco(conn_, porta, std::string(kSenhaDia));

    // This proves that the list was requested. Without it the searches below could pass simply
    // because nothing had run.
    ASSERT_EQ(standin.count("POST", "TALVERY_PDV/USUARIO_LOCAL"), 1U);
    for (const auto& line : logged) {
        for (const auto& s : senhas) EXPECT_EQ(line.find(s), std::string::npos) << line;
        EXPECT_EQ(line.find(kSenhaDia), std::string::npos) << line;
    }
    EXPECT_EQ(scalar("select count(*) from pg_authid where rolpassword like 'segredo%'"), "0");
}

}  // namespace
}  // namespace talvery::service::roles::test
