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
// The mark covers the nozzle as it went up: a multiplier changed at the pump meanwhile stays
// pending.
constexpr std::string_view kSqlConfirma =
    "update TBico set TBico.bic_fl_multiplicador_atualizado = 'N' where TBico.bic_cd_bico = $1";

}  // namespace

Step AtualizaMultiplicadorBico(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaMultiplicadorBico");
        EnviaEntidadesLidas<TBico>(
            dmp, kRotina, kFuncao, TBicoDao::linhasMultiplicadorAlterado(), kSqlConfirma,
            [](const TBico& b) { return persistence::SqlParams{b.bic_cd_bico}; });
    };
}

}  // namespace talvery::sync
