// The concentrator codes of the changed, registered nozzles going up.
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/fuel/do_site.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "ALTERAR_BICO";

// The nozzle download keeps a code by the same rule while it waits here.
const std::string kSqlBicos =
    "select codbom as bic_ds_referencia, bic_cd_concentrador, idt as bic_cd_bico from bombas"
    " where " + std::string(kBicoAlteradoDoSite) + " order by idt";
constexpr const char* kSqlConfirma = "update bombas set bic_fl_integracaoweb = 'S' where idt = $1";

}  // namespace

Step EnviarBicoAlteracao(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Concentrador");
        // A concentrator code changed again while this one was on its way stays pending.
        const db::Result bicos = dmp.Conect.exec(kSqlBicos);
        EnviaLinhasLidas(dmp, kRotina, kFuncao,
                         LinhasLidas(dmp, bicos, "bombas", {}, std::string(kBicoAlteradoDoSite)),
                         kSqlConfirma, "bic_cd_bico");
    };
}

}  // namespace talvery::sync
