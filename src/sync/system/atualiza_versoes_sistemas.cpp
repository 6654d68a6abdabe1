// The first step of the cycle: the versions, then the update check.
#include "sync/system/atualiza_versoes_sistemas.hpp"

#include <utility>

namespace talvery::sync {

Step AtualizaVersoesSistemas(Step espelhar, service::AtualizadorVersao& atualizador) {
    return [espelhar = std::move(espelhar), &atualizador] {
        espelhar();
        // The check runs on every cycle, after the table it reads was brought up to date.
        if (atualizador.VerificarAtualizacao()) atualizador.AtualizarVersao();
    };
}

}  // namespace talvery::sync
