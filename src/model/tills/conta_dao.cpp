// The account pruning, its codes bound one by one as the list's parameters.
#include "model/tills/conta_dao.hpp"

#include <string>

#include "framework/persistence/lista_codigos.hpp"

namespace talvery::model {

void TContaDao::limpaTabela() { executaUpdateInsert("delete from TConta "); }

void TContaDao::limpaListaTabela(std::string_view psLista) {
    const auto exclusao = persistence::exclusaoForaDaLista("TConta", "con_cd_conta", psLista);
    executaUpdateInsert(exclusao.sql, exclusao.valores);
}

}  // namespace talvery::model
