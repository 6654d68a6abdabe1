// TProdutoGrupoDao: the generic data access over TProdutoGrupo; the group download reads,
// inserts, updates and deletes one group at a time by its cloud identifier.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_grupo.hpp"

namespace talvery::model {

class TProdutoGrupoDao : public persistence::TGenericDAO<TProdutoGrupo> {};

}  // namespace talvery::model
