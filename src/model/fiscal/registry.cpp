// The list of this directory's entity classes.
#include "model/fiscal/registry.hpp"

#include "model/fiscal/documentos_assinados.hpp"
#include "model/fiscal/ecf.hpp"
#include "model/fiscal/ecf_analitico.hpp"
#include "model/fiscal/ecf_mestre.hpp"
#include "model/fiscal/nfce.hpp"
#include "model/fiscal/sat.hpp"
#include "model/fiscal/sat_equipamento.hpp"

namespace talvery::model {

void registerFiscalEntities(persistence::EntityRegistry& registry) {
    registry.add(TNfce::staticClass());
    registry.add(TSat::staticClass());
    registry.add(TEcf::staticClass());
    registry.add(TEcfMestre::staticClass());
    registry.add(TEcfAnalitico::staticClass());
    registry.add(TSatEquipamento::staticClass());
    registry.add(TDocumentosAssinados::staticClass());
}

}  // namespace talvery::model
