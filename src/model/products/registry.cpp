// The list of this directory's entity classes.
#include "model/products/registry.hpp"

#include "model/products/estoque.hpp"
#include "model/products/produto.hpp"
#include "model/products/fornecedor.hpp"
#include "model/products/produto_codigo_barra.hpp"
#include "model/products/produto_grupo.hpp"
#include "model/products/produto_imagem.hpp"
#include "model/products/produto_integracao.hpp"
#include "model/products/produto_kit.hpp"
#include "model/products/produto_localizacao.hpp"
#include "model/products/produto_localizacao_item.hpp"
#include "model/products/saldo_estoque.hpp"
#include "model/products/scanntech.hpp"
#include "model/products/sub_grupo.hpp"
#include "model/products/ticketlog_produto.hpp"
#include "model/products/venda_abasteceai.hpp"

namespace talvery::model {

// Hands the class description of each product entity to the registry the caller passes in, and
// keeps no state of its own. It does not check whether a class is already there, so a second call
// on the same registry would add them all again.
void registerProductEntities(persistence::EntityRegistry& registry) {
    // An entity class added to this directory needs its header included above and its own line
    // here, since the list is written by hand and nothing in this function finds classes by
    // itself.
    registry.add(TProduto::staticClass());
    registry.add(TProdutoGrupo::staticClass());
    registry.add(TSubGrupo::staticClass());
    registry.add(TProdutoCodigoBarra::staticClass());
    registry.add(TProdutoKit::staticClass());
    registry.add(TSaldoEstoque::staticClass());
    registry.add(TEstoque::staticClass());
    registry.add(TProdutoLocalizacao::staticClass());
    registry.add(TProdutoLocalizacaoItem::staticClass());
    registry.add(TFornecedor::staticClass());
    registry.add(TProdutoImagem::staticClass());
    registry.add(TProdutoIntegracao::staticClass());
    registry.add(TVendaAbasteceai::staticClass());
    registry.add(TTicketlogProduto::staticClass());
    registry.add(TScanntech::staticClass());
}

}  // namespace talvery::model
