// The one entry point of the till documents upload.
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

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
