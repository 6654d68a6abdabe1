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
#include "model/sales/venda_cupom.hpp"
#include "model/sales/venda_item_observacao.hpp"
#include "model/sales/venda_item_restaurante.hpp"
#include "model/sales/venda_item_variavel.hpp"
#include "model/sales/venda_item_voucher.hpp"
#include "model/sales/venda_kit.hpp"
#include "model/sales/venda_valor.hpp"
#include "model/sales/pre_pago.hpp"
#include "model/sales/venda_avaliacao.hpp"
#include "model/sales/venda_endereco.hpp"

namespace talvery::model {

// Hands the descriptor of each sales entity class, taken from its staticClass(), to the registry
// the caller passes in. The function keeps no state of its own and only adds, so the registry
// belongs to the caller throughout. The list is written by hand: a new entity class in this
// directory needs both its include and a line here.
void registerSalesEntities(persistence::EntityRegistry& registry) {
    registry.add(TComanda::staticClass());
    registry.add(TComplementos::staticClass());
    registry.add(TObservacoesPreparo::staticClass());
    // The two link classes refer to entities added above: pcm_cd_complemento holds a
    // cpm_cd_complemento, and pop_cd_observacao an obp_cd_observacao.
    registry.add(TProdutoComplementos::staticClass());
    registry.add(TProdutoObservacoesPreparo::staticClass());
    registry.add(TVenda::staticClass());
    registry.add(TVendaCentroCusto::staticClass());
    registry.add(TVendaItem::staticClass());
    registry.add(TVendaMotorista::staticClass());
    registry.add(TVendaPrazo::staticClass());
    registry.add(TVendaCupom::staticClass());
    registry.add(TVendaItemObservacao::staticClass());
    registry.add(TVendaItemRestaurante::staticClass());
    registry.add(TVendaItemVariavel::staticClass());
    registry.add(TVendaItemVoucher::staticClass());
    registry.add(TVendaKit::staticClass());
    registry.add(TVendaValor::staticClass());
    registry.add(TPrePago::staticClass());
    // The rating's key is the code of its sale, the value TVenda maps from CODI, so a sale has at
    // most one rating under that key.
    registry.add(TVendaAvaliacao::staticClass());
    registry.add(TVendaEndereco::staticClass());
}

}  // namespace talvery::model
