// The list of this directory's entity classes.
#include "model/fuel/registry.hpp"

#include "model/fuel/abastecimento.hpp"
#include "model/fuel/anp.hpp"
#include "model/fuel/bico.hpp"
#include "model/fuel/bomba_substituicao.hpp"
#include "model/fuel/caixa_tanque_medida.hpp"
#include "model/fuel/cartao_afericao.hpp"
#include "model/fuel/concentrador.hpp"
#include "model/fuel/descontinuidade_encerrante.hpp"
#include "model/fuel/fecha_bomba.hpp"
#include "model/fuel/medidor_tanque.hpp"
#include "model/fuel/pdv_bico.hpp"
#include "model/fuel/tanque.hpp"

namespace talvery::model {

// Adds the class description of each fuel entity to the registry it is given, one call per class.
// The function keeps nothing itself and is meant to run at start-up. A new entity of this
// directory needs both its header included above and a line here; the mapping in its own source
// file doesn't enter it in this list. TAnp and TAbastecimento are registered just like the rest.
void registerFuelEntities(persistence::EntityRegistry& registry) {
    registry.add(TAbastecimento::staticClass());
    registry.add(TTanque::staticClass());
    registry.add(TMedidorTanque::staticClass());
    registry.add(TBico::staticClass());
    registry.add(TPdvBico::staticClass());
    registry.add(TBombaSubstituicao::staticClass());
    registry.add(TFechaBomba::staticClass());
    registry.add(TConcentrador::staticClass());
    registry.add(TDescontinuidadeEncerrante::staticClass());
    registry.add(TCaixaTanqueMedida::staticClass());
    registry.add(TCartaoAfericao::staticClass());
    registry.add(TAnp::staticClass());
}

}  // namespace talvery::model
