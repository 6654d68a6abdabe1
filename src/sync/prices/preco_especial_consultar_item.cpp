// The individual special prices of one customer.
#include "sync/prices/preco_especial_consultar_item.hpp"

#include "framework/persistence/utils_list.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/prices/preco_especial_individual_dao.hpp"

namespace talvery::sync {

namespace {
constexpr std::string_view kMembro = "PRECO_ESPECIAL";
}  // namespace

void preco_especial_consultar_item(std::string_view pcodCli, const std::string& pPacote) {
    using model::TPrecoEspecialIndividual;
    using model::TPrecoEspecialIndividualDao;
    TPrecoEspecialIndividualDao::excluirListaPorCliente(pcodCli);
    const std::int32_t largura = model::TClienteBeanDao::LarguraCodigoCliente();
    auto lista =
        persistence::TUtilsList<TPrecoEspecialIndividual>::loadFromJsonByTag(pPacote, kMembro);
    for (const auto& preco : lista) {
        if (preco->ptp_cd_produto_tabela != 0) continue;
        // The width first: the code's setter cuts by the width it finds.
        preco->tamanho_codigo_cliente = largura;
        preco->setCliDsReferencia(std::string(pcodCli));
        TPrecoEspecialIndividualDao::incluir(*preco, false);
    }
}

}  // namespace talvery::sync
