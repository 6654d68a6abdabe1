// The one entry point of the till documents upload, and the packet its row uploads share.
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

Pacote PacoteDaLinha(const Linha& linha) { return linha.json(); }

Step EnviaDocumentosPista(service::Tdmp& dmp) {
    return [&dmp] {
        EnviaSangria(dmp);
        EnviaSuprimento(dmp);
        EnviaDespesas(dmp);
        EnviaCaixaMovimento(dmp);
        ExcluiSangriaWeb(dmp);
    };
}

}  // namespace talvery::sync
