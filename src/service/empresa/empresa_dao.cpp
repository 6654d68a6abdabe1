// The registry list of the company record.
#include "service/empresa/empresa_dao.hpp"

namespace talvery::service {

void registerEmpresaEntities(persistence::EntityRegistry& registry) {
    registry.add(TEmpresa::staticClass());
}

}  // namespace talvery::service
