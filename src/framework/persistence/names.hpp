// Name conversions between the snake-case property names and the camel-case member names of
// the REST calls.
#pragma once

#include <string>
#include <string_view>

namespace talvery::persistence {

// cid_cd_cidade -> cidCdCidade; a name without "_" is lower-cased whole; "_" is dropped and
// the character after it upper-cased, every other character lower-cased.
std::string SnakeParaCamel(std::string_view name);
// cliCdCliente -> cli_cd_cliente; each upper-case letter becomes "_" and the letter in lower
// case (ID -> _i_d).
std::string CamelParaSnake(std::string_view name);

}  // namespace talvery::persistence
