// A cloud client pointed at a fresh stand-in, with its sleeps, clock, log and error events
// captured so tests can read them and never wait.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/cloud/json_connection.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"

namespace talvery::cloud::testing {

using namespace std::chrono_literals;
using standin::CloudStandin;
using standin::Reply;

// 2026-03-10 10:00:00 UTC.
inline TimePoint tenOClock() {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + 10h;
}

class CloudClientTest : public ::testing::Test {
  protected:
    CloudClientTest() {
        conn.Servidor = standin.baseUrl();
        conn.Local = standin.baseUrl();
        conn.Servico = TServidor::servicoRemoto;
        // The stand-in speaks http on loopback.
        conn.PermitirHttp = true;
        conn.sleeper = [this](std::chrono::milliseconds wait) { waits.push_back(wait); };
        conn.clock = [this] { return now; };
        conn.OnSetErro = [this](const std::string& mensagem, int retorno) {
            errors.push_back(ErrorEvent{mensagem, retorno});
        };
        standin::installCloudRoutines(standin);
    }

    // A packet call of routine "R", function "F" with the packet "{}".
    bool sendPacket(std::string packet = "{}") {
        return conn.Requisitar(packet, "R", "F", retorno);
    }

    CloudStandin standin;
    std::vector<std::string> logged;
    std::vector<std::chrono::milliseconds> waits;
    std::vector<ErrorEvent> errors;
    TimePoint now = tenOClock();
    std::string retorno;
    TJsonConnection conn{[this](std::string_view line) { logged.emplace_back(line); }};
};

}  // namespace talvery::cloud::testing
