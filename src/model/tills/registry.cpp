// The list of this directory's entity classes.
#include "model/tills/registry.hpp"

#include "model/tills/caixa.hpp"
#include "model/tills/nota.hpp"
#include "model/tills/plano_conta_gerencial.hpp"
#include "model/tills/plano_conta_transacao.hpp"
#include "model/tills/suprimento.hpp"
#include "model/tills/cheque.hpp"
#include "model/tills/cheque_troco.hpp"
#include "model/tills/cheque_troco_caixa.hpp"
#include "model/tills/troca_valores.hpp"
#include "model/tills/caixa_movimento.hpp"
#include "model/tills/carta.hpp"
#include "model/tills/vale.hpp"
#include "model/tills/banco.hpp"
#include "model/tills/conta.hpp"
#include "model/tills/transferencia_bancaria.hpp"

namespace talvery::model {

// Hands the registry the class descriptor of each entity listed here, one add call per class. It
// keeps no state of its own; what it registers lives in the registry the caller passes in.
// TSuprimento is on the list although it is never filled or stored, because a query names its
// table and columns in class words. A new entity of this directory needs both its header above and
// an add line here.
void registerTillsEntities(persistence::EntityRegistry& registry) {
    registry.add(TCaixa::staticClass());
    registry.add(TNota::staticClass());
    registry.add(TPlanoContaGerencial::staticClass());
    registry.add(TPlanoContaTransacao::staticClass());
    registry.add(TSuprimento::staticClass());
    registry.add(TCheque::staticClass());
    registry.add(TChequeTroco::staticClass());
    registry.add(TChequeTrocoCaixa::staticClass());
    registry.add(TTrocaValores::staticClass());
    registry.add(TCaixaMovimento::staticClass());
    registry.add(TCarta::staticClass());
    registry.add(TVale::staticClass());
    registry.add(TBanco::staticClass());
    registry.add(TConta::staticClass());
    registry.add(TTransferenciaBancaria::staticClass());
}

}  // namespace talvery::model
