// A per-test database with the three schemas the grants name, and the roles' way to the cloud
// through a real cloud client talking to the stand-in; every log line and error is captured.
#pragma once

#include <string>
#include <vector>

#include "framework/cloud/json_connection.hpp"
#include "framework/cloud/json_pacote.hpp"
#include "service/roles/usuarios_banco.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "support/database_test.hpp"

namespace talvery::service::roles::test {

class RolesTest : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The base set-up has to run first, since it provides conn_. Tables, and a view in
        // movimento, give grants by schema something to act on.
        conn_.exec(
            "create schema if not exists movimento; create schema if not exists audit;"
            "create table public.abastecimentos (id integer);"
            "create table public.produtos (id integer);"
            "create table movimento.caixa (id integer);"
            "create table audit.registro (id integer);"
            "create table public.sistema_versao (siv_ds_referencia varchar(100),"
            " siv_ds_link varchar(250));"
            "create view movimento.v_caixa as select id from movimento.caixa;");
        standin::installCloudRoutines(standin);
        cloud.Servidor = standin.baseUrl();
        cloud.Local = standin.baseUrl();
        cloud.PermitirHttp = true;  // the stand-in speaks http
        // Waits asked of the client return at once, so retries do not slow the tests.
        cloud.sleeper = [](std::chrono::milliseconds) {};
        pacote.JsonConnection = &cloud;
        // Sends through the one shared pacote: each call overwrites routine, function and body
        // before Enviar, so nothing of the previous call remains. The request and the reply are
        // logged only when vlog is set, the request before sending, so it is recorded even if
        // sending throws.
        porta.EnviaPacote = [this](const std::string& rotina, const std::string& funcao,
                                   const json::Value& dados, bool vlog) {
            pacote.Rotina = rotina;
            pacote.Funcao = funcao;
            pacote.Pacote = json::write(dados);
            if (vlog) logged.push_back("Pacote:" + pacote.Pacote);
            std::string retorno = pacote.Enviar(true).texto;
            if (vlog) logged.push_back("Retorno" + retorno);
            return retorno;
        };
        porta.logRetorno = [this](const std::string& m) { logged.push_back(m); };
        porta.logErroRetorno = [this](const std::string& m) { errors.push_back(m); };
    }

    // The cloud's role list for the next "USUARIO_LOCAL".
    void listaNuvem(const std::string& objetos) {
        // objetos is the inside of a JSON array, that is, objects separated by commas; an empty
        // string gives an empty list with "RET" still 0.
        standin.routine("TALVERY_PDV", "USUARIO_LOCAL",
                        standin::Reply::json(R"({"RET":0,"OBJ":[)" + objetos + "]}"));
    }

    std::string scalar(const std::string& sql, const std::vector<db::Param>& params = {}) {
        auto r = conn_.exec(sql, params);
        // The row count is tested first because cell (0, 0) exists only if there is a row. No row
        // and a null value both give "<null>", so a test cannot tell them apart by this result.
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

    standin::CloudStandin standin;
    std::vector<std::string> logged;
    std::vector<std::string> errors;
    cloud::TJsonConnection cloud{[this](std::string_view line) { logged.emplace_back(line); }};
    cloud::TPacoteJson pacote{"pjDados"};
    PortaIntegracao porta;
};

}  // namespace talvery::service::roles::test
