// The concentrators filled from the cloud while the site has none.
#include "model/fuel/concentrador.hpp"
#include "sync/fuel/baixas_pista.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/tabela_vazia.hpp"

namespace talvery::sync {

Step AtualizaConcentrador(service::Tdmp& dmp) {
    return [&dmp] {
        PreencheTabelaVazia<model::TConcentrador>(
            dmp, "concentrador", "CONCENTRADOR", [](const model::TConcentrador& concentrador) {
                // Without a local code: registered under the cloud's code it came with.
                ConfirmaConcentrador(concentrador.CON_CD_CONCENTRADOR, 0);
            });
    };
}

}  // namespace talvery::sync
