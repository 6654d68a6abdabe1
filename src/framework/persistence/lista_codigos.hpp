// The codes of a pruning list ("3,17,20"), each read as a 32-bit integer and bound as one
// parameter of the statement's NOT IN list, so that the list text never becomes SQL.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "framework/persistence/query.hpp"

namespace talvery::persistence {

// A list that is not made of whole decimal codes joined by commas; no statement ran.
class ListaCodigosInvalidaError : public Error {
  public:
    using Error::Error;
};

// The placeholders "$1,$2,..." of a NOT IN list and the values bound to them, in list order.
struct ListaCodigos {
    std::string marcadores;
    SqlParams valores;
};

// Reads `psLista`, codes in decimal joined by commas. An empty list, an empty item, blanks, or
// an item that is not a 32-bit integer raise ListaCodigosInvalidaError naming `tabela`: a
// garbled list must never become a delete of every row.
ListaCodigos lerListaCodigos(std::string_view psLista, std::string_view tabela);

// The class-word statement that deletes every row of `classe` whose `propriedade` is not in
// `psLista`, with the list's codes as its values; refused as lerListaCodigos refuses.
struct ExclusaoForaDaLista {
    std::string sql;
    SqlParams valores;
};
ExclusaoForaDaLista exclusaoForaDaLista(std::string_view classe, std::string_view propriedade,
                                        std::string_view psLista);

}  // namespace talvery::persistence
