// The customer-code width step.
#include "sync/customers/define_tamanho_campo_cliente.hpp"

#include <cstdint>

#include "model/customers/cliente_bean.hpp"
#include "model/customers/cliente_bean_dao.hpp"

namespace talvery::sync {

// Keeps the customer-code width in a global both functions share; once the guard accepts the held
// width, later runs return before logging or querying.
Step DefineTamanhoCampoCliente(service::Tdmp& dmp) {
    return [&dmp] {
        if (model::LarguraCodigoClienteDeSite(model::TamanhoCodigoCliente)) return;
        dmp.logRetorno("FormataTamanhoCampoCliente");
        model::TamanhoCodigoCliente = model::TClienteBeanDao::LarguraCodigoCliente();
    };
}

// Zero fails the step's guard, so its next run reads again.
void EsqueceTamanhoCampoCliente() noexcept { model::TamanhoCodigoCliente = 0; }

}  // namespace talvery::sync
