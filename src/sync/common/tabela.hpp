// The statements a step runs on a whole local table: the empty-table probe of the bootstraps
// and the whole-table delete, both fixed texts over a table name of the step's own.
#pragma once

#include <string>
#include <string_view>

#include "service/dm_principal.hpp"

namespace talvery::sync {

// "select EXISTS (select 1 from <tabela>)" on the main data module's connection: true when the
// table holds at least one row.
bool TabelaTemLinhas(service::Tdmp& dmp, std::string_view tabela);

// "DELETE FROM <tabela>" on the same connection, inside whatever transaction is open. The
// generic data access never deletes without a WHERE; this is the one statement a step writes
// for the steps that empty a table whole. A table whose rows the site may still own
// (RegraDoSite) keeps those: "DELETE FROM <tabela> WHERE not coalesce((<regra>), false)".
void LimpaTabela(service::Tdmp& dmp, std::string_view tabela);

// Both take only a plain name (letters, digits, "_", one optional schema "."), written in the
// step's code; anything else throws before a statement is built.

// That check for any statement a step builds over names of its own: the name, or a throw.
std::string NomeSimples(std::string_view nome);

}  // namespace talvery::sync
