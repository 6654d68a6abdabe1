// The list of this directory's entity classes.
#include "model/company/registry.hpp"

#include "model/company/cidade.hpp"
#include "model/company/controle_estacionamento.hpp"
#include "model/company/controle_estacionamento_tempo.hpp"
#include "model/company/funcionario.hpp"
#include "model/company/funcionario_cargo.hpp"
#include "model/company/funcionario_cargo_grupo.hpp"
#include "model/company/funcionario_prazo.hpp"
#include "model/company/funcionario_vinculo_pdv.hpp"
#include "model/company/impressora_disparo.hpp"
#include "model/company/pdv.hpp"
#include "model/company/pdv_configuracao.hpp"
#include "model/company/produto_impressora.hpp"
#include "model/company/sistema_registro.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"
#include "model/company/tela_espelho_descanso.hpp"
#include "model/company/tela_espelho_imagem.hpp"
#include "model/company/tela_espelho_produto.hpp"
#include "model/company/unidade_negocio.hpp"

namespace talvery::model {

// Adds the descriptors of the 18 entity classes included above to the registry the caller passes
// in. The function discovers nothing by itself, so a new entity class in this directory needs both
// its include and its own add call here.
void registerCompanyEntities(persistence::EntityRegistry& registry) {
    registry.add(TPdv::staticClass());
    registry.add(TPdvConfiguracao::staticClass());
    registry.add(TFuncionario::staticClass());
    registry.add(TFuncionarioPrazo::staticClass());
    registry.add(TFuncionarioCargo::staticClass());
    registry.add(TFuncionarioCargoGrupo::staticClass());
    registry.add(TFuncionarioVinculoPdv::staticClass());
    registry.add(TCidade::staticClass());
    // Registered like the others although its objects are only read from the cloud and not stored.
    registry.add(TTabelaProgressivaComissaoItem::staticClass());
    // The three mirror-screen classes share TTelaEspelhoDao, which builds its delete statement
    // from the className() of these same descriptors, so the class name is part of the SQL.
    registry.add(TTelaEspelhoProduto::staticClass());
    registry.add(TTelaEspelhoImagem::staticClass());
    registry.add(TTelaEspelhoDescanso::staticClass());
    // The trigger comes with its product links, whose pmd_cd_impressora holds the trigger's
    // imd_cd_impressora.
    registry.add(TImpressoraDisparo::staticClass());
    registry.add(TProdutoImpressora::staticClass());
    registry.add(TControleEstacionamento::staticClass());
    registry.add(TControleEstacionamentoTempo::staticClass());
    registry.add(TUnidadeNegocio::staticClass());
    registry.add(TSistemaRegistro::staticClass());
}

}  // namespace talvery::model
