// The replies an upload test puts a row through: the cloud's acceptance, its refusal, a 2xx
// body that is no JSON and a failed call, with what each means for the row and for the step.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::sync::test {

struct RespostaEnvio {
    const char* nome;
    standin::Reply resposta;
    bool aceita;      // the row counts as sent
    bool fimDoPasso;  // the failed call ends the step (and the process)
};

inline const RespostaEnvio kRespostasEnvio[] = {
    {"Accepted", standin::Reply::json(R"({"RET":0})"), true, false},
    {"Refused", standin::Reply::json(R"({"RET":2,"MEN":"recusado"})"), false, false},
    {"NotJson", standin::Reply::json(R"({"RET":0})").failing(standin::Fault::NotJson), false,
     false},
    {"Failed", standin::Reply::text("falhou", 500), false, true},
};

inline void PrintTo(const RespostaEnvio& r, std::ostream* os) { *os << r.nome; }

// Runs the step as the reply has it end: by ProcessEnded after a failed call, else normally.
template <class Passo>
void executaConforme(const RespostaEnvio& r, Passo&& passo) {
    if (r.fimDoPasso) {
        EXPECT_THROW(passo(), service::ProcessEnded);
    } else {
        passo();
    }
}

inline std::string nomeResposta(const ::testing::TestParamInfo<RespostaEnvio>& info) {
    return info.param.nome;
}

}  // namespace talvery::sync::test
