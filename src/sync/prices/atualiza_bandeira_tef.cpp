// The TEF-brand upload.
#include "sync/prices/atualiza_bandeira_tef.hpp"

#include <string_view>

#include "model/prices/administradora_dao.hpp"
#include "sync/common/aceite.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "ADMINISTRADORA";
constexpr std::string_view kFuncao = "CONFIGURAR_BANDEIRA_TEF";

}  // namespace

Step AtualizaBandeiraTef(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaBandeiraTef");
        EnviaEntidadesLidas<model::TAdministradora>(
            dmp, kRotina, kFuncao, model::TAdministradoraDao::linhasBandeiraTefConfigurada(),
            model::TAdministradoraDao::kSqlConfirmaBandeiraTef,
            [](const model::TAdministradora& administradora) {
                return persistence::SqlParams{administradora.adm_cd_administradora};
            });
    };
}

}  // namespace talvery::sync
