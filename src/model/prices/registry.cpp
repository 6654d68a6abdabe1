// The list of this directory's entity classes.
#include "model/prices/registry.hpp"

#include "model/prices/administradora.hpp"
#include "model/prices/administradora_parcelamento.hpp"
#include "model/prices/administradora_programado.hpp"
#include "model/prices/altera_preco.hpp"
#include "model/prices/altera_preco_produto.hpp"
#include "model/prices/cartao.hpp"
#include "model/prices/cartao_preco.hpp"
#include "model/prices/pos.hpp"
#include "model/prices/prazo.hpp"
#include "model/prices/prazo_administradora.hpp"
#include "model/prices/prazo_parcelamento.hpp"
#include "model/prices/prazo_programado.hpp"
#include "model/prices/preco_especial_individual.hpp"
#include "model/prices/preco_programado.hpp"
#include "model/prices/prazo_preco_especial.hpp"
#include "model/prices/prazo_tabela_preco.hpp"
#include "model/prices/prazo_tabela_preco_item.hpp"
#include "model/prices/produto_tabela.hpp"
#include "model/prices/tabela_preco_cliente.hpp"
#include "model/prices/tabela_preco_prazo.hpp"
#include "model/prices/tabela_preco_produto.hpp"
#include "model/prices/troca_preco.hpp"
#include "model/prices/vinculo_prazo_produto_grupo.hpp"

namespace talvery::model {

// Hands the class descriptor of each entity listed here to the registry the caller passes in. A
// new entity of this directory needs both its include above and a line here.
void registerPricesEntities(persistence::EntityRegistry& registry) {
    registry.add(TPrazo::staticClass());
    registry.add(TPrazoProgramado::staticClass());
    registry.add(TVinculoPrazoProdutoGrupo::staticClass());
    registry.add(TPrazoAdministradora::staticClass());
    registry.add(TAdministradora::staticClass());
    registry.add(TAdministradoraProgramado::staticClass());
    registry.add(TAdministradoraParcelamento::staticClass());
    registry.add(TPos::staticClass());
    registry.add(TCartao::staticClass());
    registry.add(TProdutoTabela::staticClass());
    // The three child lists of a price table follow their parent; their mappings declare no key,
    // so they are reached by the table's identifier.
    registry.add(TTabelaPrecoProduto::staticClass());
    registry.add(TTabelaPrecoPrazo::staticClass());
    registry.add(TTabelaPrecoCliente::staticClass());
    registry.add(TCartaoPreco::staticClass());
    registry.add(TPrecoEspecialIndividual::staticClass());
    // Shares its table with TTrocaPreco, registered last: this class carries the whole scheduled
    // change, the other the few columns needed to confirm it at a nozzle.
    registry.add(TPrecoProgramado::staticClass());
    registry.add(TAlteraPreco::staticClass());
    registry.add(TAlteraPrecoProduto::staticClass());
    registry.add(TPrazoPrecoEspecial::staticClass());
    // Stored in DESCONTOS like TPrazoPrecoEspecial above it, so two registered classes stand for
    // rows of one table.
    registry.add(TPrazoTabelaPrecoItem::staticClass());
    // The header is registered apart from its items, which are stored under a payment term's code
    // and hold no identifier of this table.
    registry.add(TPrazoTabelaPreco::staticClass());
    registry.add(TPrazoParcelamento::staticClass());
    registry.add(TTrocaPreco::staticClass());
}

}  // namespace talvery::model
