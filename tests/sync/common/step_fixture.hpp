// The fixture of the direct step tests: the site database of the model tests (base schema, the
// script lists, the company row), a main data module on it whose cloud client talks to the
// stand-in (default routines installed), and every domain's entity classes registered.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "service/service_fixture.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"

namespace talvery::sync::test {

// A reply that is not an acceptance, and whether it also stops the step (the error log ends the
// process, or the transport error reaches the cycle's handler): `terminaOPasso` for a send of
// its own, `terminaNoMotor` for an upload run by the upload engine, where the cloud's refusal of
// a row (its envelope's RET above 0) leaves that row waiting and the step going on.
struct CasoRecusa {
    const char* nome;
    standin::Reply resposta;
    bool terminaOPasso;
    bool terminaNoMotor;
};

inline void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

// Refused, refused with an error, failed (500, connection closed) and unreadable replies.
inline std::vector<CasoRecusa> casosDeRecusa() {
    using standin::Fault;
    using standin::Reply;
    return {
        {"Recusada", Reply::json(R"({"RET":2})"), false, false},
        {"RecusadaComErro", Reply::json(R"({"RET":1,"DET":"negado"})"), true, false},
        {"Status500", Reply::text("falhou", 500), true, true},
        {"ConexaoFechada", Reply::json(R"({"RET":0})").failing(Fault::CloseWithoutReply), true,
         true},
        {"CorpoQueNaoEJson", Reply::json(R"({"RET":0})").failing(Fault::NotJson), false, false},
    };
}

// The test name of a refusal case.
inline std::string nomeDaRecusa(const ::testing::TestParamInfo<CasoRecusa>& info) {
    return info.param.nome;
}

// Where the error report of the main data module goes.
inline constexpr std::string_view kRelatoErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";

// Runs a step that may end the process through the error log; true when it did.
inline bool terminou(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const service::ProcessEnded&) {
        return true;
    }
    return false;
}

// Runs a step as the cycle does: whatever stops it (the end of the process, a transport error,
// a broken reply) is caught, as the cycle's handler catches it.
inline void interrompido(const std::function<void()>& passo) {
    try {
        terminou(passo);
    } catch (const std::exception&) {
    }
}

class StepTest : public model::test::CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        app::registrarEntidades(persistence::EntityRegistry::global());
        app::registrarRegrasDoSite();
        conn_.exec("insert into empresa (idt) values (1)");
        standin::installCloudRoutines(standin_);
        service::test::ligarDmp(h_.dmp, params_, standin_.baseUrl());
        // The data access works on the main data module's connection and writes to its log, as
        // in the service; its statements are kept for logged() too.
        contexto_.emplace(h_.dmp.Conect, [this](std::string_view t) {
            log_.emplace_back(t);
            h_.dmp.logRetorno(t);
        });
    }

    void TearDown() override {
        contexto_.reset();
        h_.dmp.Conect.close();
        CompanyDatabaseTest::TearDown();
    }

    // The main data module's log, one message per entry, without time stamps.
    std::vector<std::string> mensagens() const { return h_.logMessages(); }
    // How many log messages hold `trecho`.
    std::size_t contaLog(std::string_view trecho) const {
        std::size_t n = 0;
        for (const auto& m : h_.logMessages()) n += m.find(trecho) != std::string::npos ? 1 : 0;
        return n;
    }
    // The error reports sent to the cloud.
    std::size_t relatosDeErro() const { return standin_.count("POST", kRelatoErro); }
    // The records left out because the site database refused them (or they did not load).
    std::size_t recusasLogadas() const {
        return contaLog("Registro recusado pelo banco do site, deixado de fora: ");
    }
    // The single value of a one-row query, "<null>" for null or no row.
    std::string valor(const std::string& sql) {
        const db::Result r = conn_.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

    standin::CloudStandin standin_;
    service::test::ServiceHarness h_;

  private:
    std::optional<persistence::ScopedLocalContext> contexto_;
};

// A step test whose step reads a dataset of the web data module: `web_`, bound to the main data
// module's cloud client, its errors going to the main data module's error log.
class WebStepTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    void TearDown() override {
        web_.reset();
        StepTest::TearDown();
    }

    std::optional<service::Tdm_web> web_;
};

}  // namespace talvery::sync::test
