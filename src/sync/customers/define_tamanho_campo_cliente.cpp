// The customer-code width step.
#include "sync/customers/define_tamanho_campo_cliente.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/persistence/query.hpp"
#include "model/customers/cliente_bean.hpp"

namespace talvery::sync {

namespace {

constexpr std::int32_t kLarguraCinco = 5;
constexpr std::int32_t kLarguraSeis = 6;

constexpr std::string_view kColunaLargura = "character_maximum_length";
const std::string kSqlLargura =
    "SELECT character_maximum_length FROM information_schema.columns WHERE table_name = "
    "'clientes' AND column_name = 'cli_cod_a'";

}  // namespace

Step DefineTamanhoCampoCliente(service::Tdmp& dmp) {
    return [&dmp] {
        const std::int32_t atual = model::TamanhoCodigoCliente;
        if (atual == kLarguraCinco || atual == kLarguraSeis) return;
        dmp.logRetorno("FormataTamanhoCampoCliente");
        persistence::Query qry;
        dmp.CriaQuery(qry, kSqlLargura);
        model::TamanhoCodigoCliente = qry.eof() ? 0 : qry.asInteger(kColunaLargura);
    };
}

void EsqueceTamanhoCampoCliente() noexcept { model::TamanhoCodigoCliente = 0; }

}  // namespace talvery::sync
