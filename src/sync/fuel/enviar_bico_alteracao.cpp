// The concentrator codes of the changed, registered nozzles going up.
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "ALTERAR_BICO";

const std::string kSqlBicos =
    "select codbom as bic_ds_referencia, bic_cd_concentrador, idt as bic_cd_bico from bombas"
    " where idt is not null and bic_fl_integracaoweb = 'N' order by idt";
const std::string kSqlConfirma = "update bombas set bic_fl_integracaoweb = 'S' where idt = $1";

}  // namespace

Step EnviarBicoAlteracao(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Concentrador");
        EnviaLinhasQry(dmp, kRotina, kFuncao, dmp.Conect.exec(kSqlBicos),
                       [](const db::Result& r, int row) {
                           persistence::GenericDaoEngine::executaUpdateInsert(
                               kSqlConfirma, {r.getInt32(row, r.column("bic_cd_bico"))});
                       });
    };
}

}  // namespace talvery::sync
