// The loyalty-partner settings download: one programme's addresses and credentials, no
// children. The request names its identifier in lower case, as the cloud's routine reads it.
#include "model/loyalty/fidelidade_dao.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/pedido_registro.hpp"

namespace talvery::sync {

DownloadStep consultar_fidelidade(service::Tdmp& dmp) {
    using model::TFidelidade;
    // Logged: the log's one masking rule hides fdf_ds_senha and fdf_ds_token_fixo of the reply.
    return loyalty::baixaSemFilhos<TFidelidade, model::TFidelidadeDao>(
        dmp, "fidelidade", &TFidelidade::fdf_cd_fidelidade_filial,
        {"TALVERY_PDV", "CONSULTAR_FIDELIDADE", "fdf_cd_descricao_fidelidade", true});
}

}  // namespace talvery::sync
