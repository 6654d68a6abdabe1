// The mark of an accepted row that covers only what was sent: a change made at the site while
// the row was on its way stays pending for the next upload.
#pragma once

#include <span>
#include <string_view>

#include "framework/persistence/query.hpp"
#include "platform/database/result.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// One value the packet carried: the table's column and the selection's column that read it.
struct ColunaEnviada {
    std::string_view tabela;
    std::string_view selecao;
};

// Runs `marca` (the confirmation's UPDATE or DELETE up to its key condition, the key's values in
// `chave` as $1..$n) with " and <column> is not distinct from $k" added for each of `enviados`,
// bound to what the selection's row `row` of `linhas` read (null as null, credentials bound as
// secrets). A row changed since its selection matches nothing: it stays pending, the line
// "Registro alterado durante o envio; fica pendente: <marca with its key>" is logged, and the result is false.
bool ConfirmaComoEnviado(service::Tdmp& dmp, std::string_view marca,
                         persistence::SqlParams chave, const db::Result& linhas, int row,
                         std::span<const ColunaEnviada> enviados);

// One value the packet carried, as the entity that was sent holds it, and the table's column.
struct ValorEnviado {
    std::string_view tabela;
    persistence::SqlParam valor;
};

// The same for an upload whose packet is an entity rather than a selection's row.
bool ConfirmaComoEnviado(service::Tdmp& dmp, std::string_view marca,
                         persistence::SqlParams chave, std::span<const ValorEnviado> enviados);

}  // namespace talvery::sync
