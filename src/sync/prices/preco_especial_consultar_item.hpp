// preco_especial_consultar_item: a customer's individual special prices replaced from the
// customer record the customer download has just fetched, inside that download's transaction.
#pragma once

#include <string>
#include <string_view>

namespace talvery::sync {

// Deletes the customer's PRECO_ESPECIAL_INDIVIDUAL rows (local code `pcodCli`), then inserts
// the rows of the reply's "PRECO_ESPECIAL" member (either list form) that come from no price
// table, each given the customer code at the width the connected database declares, in one
// statement. Catches nothing.
void preco_especial_consultar_item(std::string_view pcodCli, const std::string& pPacote);

}  // namespace talvery::sync
