// The till tank measures going up, each with its till's and its tank's cloud identifiers.
#include <string_view>

#include "model/fuel/caixa_tanque_medida.hpp"
#include "model/fuel/tanque_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

using model::TCaixaTanqueMedida;
using model::TCaixaTanqueMedidaDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_CAIXA_TANQUE_MEDIDA";

}  // namespace

Step SincronizaCaixaTanqueMedida(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Sincroniza Caixa Tanque Medida");
        EnviaEntidadesLidas<TCaixaTanqueMedida>(
            dmp, kRotina, kFuncao, TCaixaTanqueMedidaDao::linhasPendentes(),
            TCaixaTanqueMedidaDao::kSqlConfirmaEnviada,
            [](const TCaixaTanqueMedida& m) { return persistence::SqlParams{m.ctm_cd_referencia}; },
            [](TCaixaTanqueMedida& medida) {
                medida.ctm_cd_caixa =
                    model::TCaixaDao::Read(medida.ctm_cd_caixa_referencia)->cai_cd_caixa;
                // A tank the site does not know gives 0, which the packet leaves out.
                medida.ctm_cd_tanque =
                    model::TTanqueDao::readReferencia(medida.ctm_ds_tanque_referencia)
                        ->tan_cd_tanque;
            });
    };
}

}  // namespace talvery::sync
