// The tank gauges filled from the cloud while the site has none.
#include "model/fuel/medidor_tanque.hpp"
#include "sync/fuel/baixas_pista.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/tabela_vazia.hpp"

namespace talvery::sync {

Step AtualizaMedidorTanque(service::Tdmp& dmp) {
    return [&dmp] {
        PreencheTabelaVazia<model::TMedidorTanque>(
            dmp, "medidor_tanque", "MEDIDOR_TANQUE", [](const model::TMedidorTanque& medidor) {
                // The cloud's number is the key: the gauge is registered under it.
                ConfirmaTrevonWeb(medidor.med_cd_medidor, medidor.med_cd_medidor);
            });
    };
}

}  // namespace talvery::sync
