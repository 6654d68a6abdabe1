// The nozzle multipliers changed at the site going up, each nozzle whole.
#include <array>
#include <string_view>

#include "model/fuel/bico.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBico;
using model::TBicoDao;

constexpr std::string_view kRotina = "BICO";
constexpr std::string_view kFuncao = "ATUALIZAR_MULTIPLICADOR_BICO";
// The mark covers the multiplier that went up: one changed at the pump meanwhile stays pending.
constexpr std::string_view kSqlConfirma =
    "update bombas set bic_fl_multiplicador_atualizado = 'N' where idt = $1";

}  // namespace

Step AtualizaMultiplicadorBico(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaMultiplicadorBico");
        EnviaEntidades(dmp, kRotina, kFuncao, TBicoDao::getBicoMultiplicadorAlterado(),
                       [&dmp](const TBico& b) {
                           ConfirmaComoEnviado(
                               dmp, kSqlConfirma, {b.bic_cd_bico},
                               std::array{ValorEnviado{"multiplicador", b.bic_cd_multiplicador}});
                       });
    };
}

}  // namespace talvery::sync
