// The nozzle multipliers changed at the site going up, each nozzle whole.
#include <string_view>

#include "model/fuel/bico.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBico;
using model::TBicoDao;

constexpr std::string_view kRotina = "BICO";
constexpr std::string_view kFuncao = "ATUALIZAR_MULTIPLICADOR_BICO";

}  // namespace

Step AtualizaMultiplicadorBico(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaMultiplicadorBico");
        EnviaEntidades(dmp, kRotina, kFuncao, TBicoDao::getBicoMultiplicadorAlterado(),
                       [](const TBico& b) { TBicoDao::ConfirmaMultiplicadorEnviado(b); });
    };
}

}  // namespace talvery::sync
