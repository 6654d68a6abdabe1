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
// A concentrator code changed again while this one was on its way stays pending.
constexpr ColunaEnviada kEnviados[] = {{"codbom", "bic_ds_referencia"},
                                       {"bic_cd_concentrador", "bic_cd_concentrador"}};

}  // namespace

Step EnviarBicoAlteracao(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Concentrador");
        EnviaLinhasQry(dmp, kRotina, kFuncao, dmp.Conect.exec(kSqlBicos),
                       [&dmp](const db::Result& r, int row) {
                           ConfirmaComoEnviado(dmp, kSqlConfirma,
                                               {r.getInt32(row, r.column("bic_cd_bico"))}, r, row,
                                               kEnviados);
                       });
    };
}

}  // namespace talvery::sync
