// The list of this directory's entity classes.
#include "model/fiscal/registry.hpp"

#include "model/fiscal/cbs_ibs_classificacao_tributaria.hpp"
#include "model/fiscal/cfop.hpp"
#include "model/fiscal/documentos_assinados.hpp"
#include "model/fiscal/ecf.hpp"
#include "model/fiscal/ecf_analitico.hpp"
#include "model/fiscal/ecf_mestre.hpp"
#include "model/fiscal/imposto_ncm.hpp"
#include "model/fiscal/nfce.hpp"
#include "model/fiscal/parametros_sefaz.hpp"
#include "model/fiscal/produto_aliq_efetiva.hpp"
#include "model/fiscal/registro_paf.hpp"
#include "model/fiscal/sat.hpp"
#include "model/fiscal/sat_equipamento.hpp"
#include "model/fiscal/tribut_icms_aliq_efetiva.hpp"
#include "model/fiscal/tribut_icms_inf_comp.hpp"
#include "model/fiscal/tributo_cfop.hpp"

namespace talvery::model {

// Fills the registry the caller passes in with the class description of each fiscal entity, and
// keeps no state of its own. An entity added to this directory needs both its header included
// above and its own add call here, because nothing in this function discovers classes by itself.
void registerFiscalEntities(persistence::EntityRegistry& registry) {
    // staticClass() is called on the class, so registering creates no entity object and reads no
    // row.
    registry.add(TNfce::staticClass());
    registry.add(TSat::staticClass());
    registry.add(TEcf::staticClass());
    registry.add(TEcfMestre::staticClass());
    registry.add(TEcfAnalitico::staticClass());
    registry.add(TSatEquipamento::staticClass());
    registry.add(TDocumentosAssinados::staticClass());
    registry.add(TRegistroPaf::staticClass());
    // The tax tables the cloud keeps and the tills read.
    registry.add(TImpostoNcm::staticClass());
    registry.add(TCfop::staticClass());
    registry.add(TTributoCfop::staticClass());
    registry.add(TCbsIbsClassificacaoTributaria::staticClass());
    registry.add(TParametrosSefaz::staticClass());
    // Only the entity is registered. Its DAO, TProdutoAliqEfetivaDao, has static methods and no
    // mapping of its own, so it needs no entry.
    registry.add(TProdutoAliqEfetiva::staticClass());
    registry.add(TTributIcmsAliqEfetiva::staticClass());
    registry.add(TTributIcmsInfComp::staticClass());
}

}  // namespace talvery::model
