// The list of this directory's entity classes.
#include "model/company/registry.hpp"

#include "model/company/cidade.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"

namespace talvery::model {

void registerCompanyEntities(persistence::EntityRegistry& registry) {
    registry.add(TCidade::staticClass());
    registry.add(TTabelaProgressivaComissaoItem::staticClass());
}

}  // namespace talvery::model
