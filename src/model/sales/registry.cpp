// The list of this directory's entity classes.
#include "model/sales/registry.hpp"

#include "model/sales/comanda.hpp"
#include "model/sales/complementos.hpp"
#include "model/sales/observacoes_preparo.hpp"
#include "model/sales/produto_complementos.hpp"
#include "model/sales/produto_observacoes_preparo.hpp"
#include "model/sales/venda.hpp"
#include "model/sales/venda_centro_custo.hpp"
#include "model/sales/venda_item.hpp"
#include "model/sales/venda_motorista.hpp"
#include "model/sales/venda_prazo.hpp"

namespace talvery::model {

void registerSalesEntities(persistence::EntityRegistry& registry) {
    registry.add(TComanda::staticClass());
    registry.add(TComplementos::staticClass());
    registry.add(TObservacoesPreparo::staticClass());
    registry.add(TProdutoComplementos::staticClass());
    registry.add(TProdutoObservacoesPreparo::staticClass());
    registry.add(TVenda::staticClass());
    registry.add(TVendaCentroCusto::staticClass());
    registry.add(TVendaItem::staticClass());
    registry.add(TVendaMotorista::staticClass());
    registry.add(TVendaPrazo::staticClass());
}

}  // namespace talvery::model
