// The pump substitutions going up as stored.
#include <string_view>

#include "model/fuel/bomba_substituicao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TBombaSubstituicao;
using model::TBombaSubstituicaoDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_BOMBA_SUBSTITUICAO";

}  // namespace

Step SincronizaSubstituicoes(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Sincroniza Substituição");
        EnviaEntidadesLidas<TBombaSubstituicao>(
            dmp, kRotina, kFuncao, TBombaSubstituicaoDao::linhasPendentes(),
            TBombaSubstituicaoDao::kSqlConfirmaEnviada,
            [](const TBombaSubstituicao& s) { return persistence::SqlParams{s.boi_cd_numero}; });
    };
}

}  // namespace talvery::sync
