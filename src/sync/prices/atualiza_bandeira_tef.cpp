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
        EnviaEntidades(dmp, kRotina, kFuncao,
                       model::TAdministradoraDao::getBandeiraTefConfigurada(),
                       [](const model::TAdministradora& administradora) {
                           model::TAdministradoraDao::ConfirmaBandeiraTefEnviada(
                               administradora.adm_cd_administradora);
                       });
    };
}

}  // namespace talvery::sync
