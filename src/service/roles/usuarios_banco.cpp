// Role statements name roles as quoted identifiers and carry SCRAM verifiers, never the clear
// password; the log hears only of a name skipped, never of a password or a statement.
#include "service/roles/usuarios_banco.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/utils_list.hpp"

namespace talvery::service::roles {

namespace {

constexpr std::array<std::string_view, 2> kRolesAdministradores = {"postgres", "root_user"};
// PostgreSQL keeps the names beginning so for its predefined roles.
constexpr std::string_view kPrefixoReservadoServidor = "pg_";
constexpr std::string_view kEsquemas = "public, movimento, audit";
constexpr unsigned char kPrimeiroImprimivel = 0x20;
constexpr unsigned char kDel = 0x7F;
constexpr std::string_view kMsgNomeInvalido =
    "Usuario do banco ignorado: o nome tem caractere de controle: ";

std::string literal(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string fimDoDia(db::Connection& Conect) {
    const db::Result r = Conect.exec("select current_date as data");
    return r.getText(0, "data") + std::string(kFimDoDia);
}

// A name for the log: control characters (and the backslash) written as \xNN, so the line
// stays one line and shows what arrived.
std::string nomeEscapado(std::string_view nome) {
    std::string out;
    for (char c : nome) {
        const auto b = static_cast<unsigned char>(c);
        if (b < kPrimeiroImprimivel || b == kDel || c == '\\') {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", b);
            out += hex.data();
        } else {
            out += c;
        }
    }
    return out;
}

// The read-only tables this database has (a table the schema has not made yet is skipped).
std::vector<std::string> tabelasSomenteLeitura(db::Connection& Conect) {
    std::vector<std::string> out;
    for (std::string_view tabela : kTabelasSomenteLeitura) {
        const db::Result r =
            Conect.exec("select to_regclass($1) is not null as existe", {std::string(tabela)});
        if (r.getBool(0, "existe")) out.emplace_back(tabela);
    }
    return out;
}

void concederDireitos(db::Connection& Conect, const std::string& role,
                      const std::vector<std::string>& somenteLeitura) {
    const std::string para = " TO " + role + ";";
    const std::string esquemas(kEsquemas);
    Conect.exec("GRANT USAGE ON SCHEMA " + esquemas + para);
    Conect.exec("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA " + esquemas + para);
    Conect.exec("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA " + esquemas + para);
    Conect.exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + esquemas + para);
    Conect.exec("REVOKE DELETE, UPDATE ON ALL TABLES IN SCHEMA audit FROM " + role + ";");
    Conect.exec("REVOKE DELETE ON abastecimentos FROM " + role + ";");
    for (const std::string& tabela : somenteLeitura) {
        Conect.exec("REVOKE INSERT, UPDATE, DELETE ON " + tabela + " FROM " + role + ";");
    }
    const db::Result views =
        Conect.exec("SELECT * FROM pg_views WHERE schemaname in('public','movimento'); ");
    for (int i = 0; i < views.rows(); ++i) {
        Conect.exec("GRANT SELECT ON " + Conect.escapeIdentifier(views.getText(i, "schemaname")) +
                    "." + Conect.escapeIdentifier(views.getText(i, "viewname")) + para);
    }
}

}  // namespace

std::string nomeRole(std::string_view usuario) { return text::lowerAscii(usuario); }

bool nomeRoleComControle(std::string_view usuario) {
    return std::any_of(usuario.begin(), usuario.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < kPrimeiroImprimivel || b == kDel;
    });
}

bool roleReservado(std::string_view nomeMinusculo) {
    for (std::string_view admin : kRolesAdministradores) {
        if (nomeMinusculo == admin) return true;
    }
    return nomeMinusculo.starts_with(kPrefixoReservadoServidor);
}

void SincronizarUsuariosBanco(db::Connection& Conect, const PortaIntegracao& porta,
                              const std::string& senhaDia) {
    auto lista = persistence::TUtilsList<TUsuarioBancoLocal>::loadFromJson(porta.EnviaPacote(
        std::string(kRotinaPdv), std::string(kFuncaoUsuarioLocal), json::Value::object(), false));

    std::erase_if(lista, [&porta](const auto& usuario) {
        if (!nomeRoleComControle(usuario->ubl_ds_usuario)) return false;
        if (porta.logRetorno)
            porta.logRetorno(std::string(kMsgNomeInvalido) + nomeEscapado(usuario->ubl_ds_usuario));
        return true;
    });

    auto suporte = std::make_unique<TUsuarioBancoLocal>();
    suporte->ubl_ds_usuario = std::string(kUsuarioSuporte);
    suporte->ubl_ds_senha = senhaDia;
    suporte->ubl_bl_ativo = true;
    lista.push_back(std::move(suporte));

    for (const auto& usuario : lista) CriarAlterarUsuarioBanco(Conect, *usuario);
    const std::vector<std::string> somenteLeitura = tabelasSomenteLeitura(Conect);

    // Superusers are left out with the administrators: the cloud's list never governs them.
    const db::Result roles = Conect.exec(
        "select rolname from pg_roles where rolcanlogin and not rolsuper and rolname not in "
        "('postgres','root_user') ");
    for (int i = 0; i < roles.rows(); ++i) {
        const std::string rolname = roles.getText(i, "rolname");
        if (roleReservado(rolname)) continue;
        bool listado = false;
        for (const auto& usuario : lista) {
            if (nomeRole(usuario->ubl_ds_usuario) == rolname) {
                listado = true;
                break;
            }
        }
        if (listado) {
            concederDireitos(Conect, Conect.escapeIdentifier(rolname), somenteLeitura);
        } else {
            BloquearUsuarioBanco(Conect, rolname);
        }
    }
}

void CriarAlterarUsuarioBanco(db::Connection& Conect, const TUsuarioBancoLocal& usuario) {
    const std::string nome = nomeRole(usuario.ubl_ds_usuario);
    if (roleReservado(nome) || nomeRoleComControle(nome)) return;

    const db::Result existe = Conect.exec(
        "select count(*) = 1 as tem_usuario, coalesce(bool_or(rolsuper), false) as superusuario "
        "from pg_catalog.pg_roles where rolname = $1",
        {nome});
    if (existe.getBool(0, "superusuario")) return;
    const bool temUsuario = existe.getBool(0, "tem_usuario");

    const std::string validade = fimDoDia(Conect);
    const bool ehSuporte = usuario.ubl_ds_usuario == kUsuarioSuporte;
    const std::string role = Conect.escapeIdentifier(nome);
    const std::string limite = " CONNECTION LIMIT " + std::to_string(kLimiteConexoes);
    const std::string clausulaValidade = ehSuporte ? " VALID UNTIL " + literal(validade) : "";
    const std::string senha =
        " PASSWORD " + literal(Conect.encryptPassword(usuario.ubl_ds_senha, nome));

    if (temUsuario) {
        Conect.exec("ALTER ROLE " + role + limite + " LOGIN" + clausulaValidade + senha + ";");
    } else {
        Conect.exec("CREATE ROLE " + role +
                    " WITH LOGIN NOSUPERUSER CREATEDB INHERIT NOREPLICATION" + limite +
                    clausulaValidade + senha + ";");
    }
}

void BloquearUsuarioBanco(db::Connection& Conect, const std::string& usuario) {
    if (roleReservado(usuario)) return;
    Conect.exec("ALTER ROLE " + Conect.escapeIdentifier(usuario) + " CONNECTION LIMIT " +
                std::to_string(kLimiteConexoesBloqueado) + " NOLOGIN;");
}

void VerificarPgHbaTrust(db::Connection& Conect, const PortaIntegracao& porta) {
    // The server's own parse of its host rules: a trust method counts whatever its spelling
    // in the file, its comments or its position.
    const db::Result r = Conect.exec(
        "select count(*) > 0 as tem_trust from pg_catalog.pg_hba_file_rules "
        "where auth_method = 'trust'");
    const bool temTrust = r.getBool(0, "tem_trust");

    json::Value status = json::Value::object();
    status.add("STATUS", json::Value::boolean(temTrust));
    porta.EnviaPacote(std::string(kRotinaPdv), std::string(kFuncaoStatusTrust), status, false);

    if (temTrust) porta.logErroRetorno(std::string(kMsgPgHbaTrust));
}

}  // namespace talvery::service::roles
