// The customer-award download: one customer's settings in an award, no children.
#include "model/loyalty/cliente_premiacao_acumulada_dao.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/pedido_registro.hpp"

namespace talvery::sync {

// The walk's identifier becomes the value of the body member CPA_CD_CLIENTE_PREMIACAO_ACUM. The
// request gives no fourth value, so `log` keeps its default of false and neither the packet nor
// its reply is logged.
DownloadStep cliente_premiacao_acumulada_consultar_item(service::Tdmp& dmp) {
    using model::TClientePremiacaoAcumulada;
    return loyalty::baixaSemFilhos<TClientePremiacaoAcumulada,
                                   model::TClientePremiacaoAcumuladaDao>(
        dmp, "cliente_premiacao_acumulada",
        &TClientePremiacaoAcumulada::cpa_cd_cliente_premiacao_acum,
        {"CLIENTE_PREMIACAO_ACUMULADA", "CONSULTAR_ITEM", "CPA_CD_CLIENTE_PREMIACAO_ACUM"});
}

}  // namespace talvery::sync
