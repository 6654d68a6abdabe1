// One CFOP record for the change-detection walk: read from the cloud by its identifier and
// inserted or updated under it, or deleted, in one transaction.
#include "model/fiscal/cfop.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

DownloadStep consultar_cfop(service::Tdmp& dmp) {
    return [&dmp](int cfo_cd_cfop, Tmd5 Tipo) {
        const Baixa<model::TCfop> baixa{
            "CFOP",
            &model::TCfop::cfo_cd_cfop,
            [&dmp](int id) { return BuscaPorId(dmp, "CFOP", "CONSULTAR_ITEM", "CFO_CD_CFOP", id); },
            {},
            {},
            {}};
        return BaixaRegistro<model::TCfop, model::TCfopDao>(dmp, cfo_cd_cfop, Tipo, baixa);
    };
}

}  // namespace talvery::sync
