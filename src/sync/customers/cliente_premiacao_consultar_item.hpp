// cliente_premiacao_consultar_item: a customer's award factors per product replaced by the list
// the customer reply carries.
#pragma once

#include <string_view>

namespace talvery::sync {

// Deletes every cliente_premiacao row of the customer whose local code is `pcodCli`, then
// inserts the list of the member "PREMIACAO" of `pacote` (the customer reply; either packet
// form, absent: none), each row given the customer's code and the local code of the product
// whose cloud identifier it names (empty when the site has no such product). A reply that is
// not a JSON object throws "O pacote JSON é inválido." before anything is deleted. Like the other
// child replacements of the customer, it runs in the caller's transaction and catches nothing.
// No step of the cycle runs it.
void cliente_premiacao_consultar_item(std::string_view pcodCli, std::string_view pacote);

}  // namespace talvery::sync
