// The list of this directory's entity classes.
#include "model/sales/registry.hpp"

#include "model/sales/venda.hpp"
#include "model/sales/venda_item.hpp"

namespace talvery::model {

void registerSalesEntities(persistence::EntityRegistry& registry) {
    registry.add(TVenda::staticClass());
    registry.add(TVendaItem::staticClass());
}

}  // namespace talvery::model
