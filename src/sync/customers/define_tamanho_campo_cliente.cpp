// The customer-code width step.
#include "sync/customers/define_tamanho_campo_cliente.hpp"

#include <cstdint>

#include "model/customers/cliente_bean.hpp"
#include "model/customers/cliente_bean_dao.hpp"

namespace talvery::sync {

namespace {

constexpr std::int32_t kLarguraCinco = 5;
constexpr std::int32_t kLarguraSeis = 6;

}  // namespace

Step DefineTamanhoCampoCliente(service::Tdmp& dmp) {
    return [&dmp] {
        const std::int32_t atual = model::TamanhoCodigoCliente;
        if (atual == kLarguraCinco || atual == kLarguraSeis) return;
        dmp.logRetorno("FormataTamanhoCampoCliente");
        model::TamanhoCodigoCliente = model::TClienteBeanDao::LarguraCodigoCliente();
    };
}

void EsqueceTamanhoCampoCliente() noexcept { model::TamanhoCodigoCliente = 0; }

}  // namespace talvery::sync
