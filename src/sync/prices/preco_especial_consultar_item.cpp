// The individual special prices of one customer.
#include "sync/prices/preco_especial_consultar_item.hpp"

#include "model/customers/cliente_bean_dao.hpp"
#include "model/prices/preco_especial_individual_dao.hpp"
#include "sync/common/lista_membro.hpp"

namespace talvery::sync {

namespace {
constexpr std::string_view kMembro = "PRECO_ESPECIAL";
}  // namespace

void preco_especial_consultar_item(std::string_view pcodCli, const std::string& pPacote) {
    using model::TPrecoEspecialIndividual;
    using model::TPrecoEspecialIndividualDao;
    TPrecoEspecialIndividualDao::excluirListaPorCliente(pcodCli);
    const std::int32_t largura = model::TClienteBeanDao::LarguraCodigoClienteDoCiclo();
    auto recebidos = ListaDoMembro<TPrecoEspecialIndividual>(pPacote, kMembro);
    TPrecoEspecialIndividualDao::List individuais;
    for (auto& preco : recebidos) {
        // A price of a price table reaches the tills with its table.
        if (preco->ptp_cd_produto_tabela != 0) continue;
        // The width first: the code's setter cuts by the width it finds.
        preco->tamanho_codigo_cliente = largura;
        preco->setCliDsReferencia(std::string(pcodCli));
        individuais.push_back(std::move(preco));
    }
    // In list order, in one statement.
    TPrecoEspecialIndividualDao::incluir(individuais, false);
}

}  // namespace talvery::sync
