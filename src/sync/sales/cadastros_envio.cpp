// The master-record look-ups of a sale document, one read each.
#include "sync/sales/cadastros_envio.hpp"

#include "model/company/funcionario_dao.hpp"
#include "model/company/sistema_registro_dao.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/tills/caixa_dao.hpp"

namespace talvery::sync {

// Resolves the references a sale carries into the keys its document needs. Each function makes one
// DAO read and returns a field or two of the row object it gets back, so nothing is cached here
// and a repeated call reads again. The sale document calls these when it holds no readings taken
// beforehand for that sale.
int cdCaixa(TDate movimento, std::string_view pdv, std::string_view turno) {
    return model::TCaixaDao::readReferencia(movimento, pdv, turno)->cai_cd_caixa;
}

int cdCliente(std::string_view codigo) {
    return model::TClienteBeanDao::RetornaClienteObj(codigo)->cli_cd_cliente;
}

int cdFuncionario(std::string_view matricula) {
    return model::TFuncionarioDao::ReadReferencia(matricula)->fun_cd_funcionario;
}

int cdProduto(std::string_view codigo) {
    return model::TProdutoDao::ReadReferencia(codigo)->pro_cd_produto;
}

int cdPrazo(std::string_view codigo) {
    return model::TPrazoDao::readReferencia(codigo)->pra_cd_prazo;
}

// Goes from the local key to the cloud identifier; the result of referenciaDaSerie is such a local
// key.
int cdEcfDaReferencia(int ecfCdReferencia) {
    return model::TEcfDao::readReferencia(ecfCdReferencia)->ecf_cd_ecf;
}

int referenciaDaSerie(std::string_view serie) {
    return model::TEcfDao::readSerie(serie)->ecf_cd_referencia;
}

// Both keys come from one read, so they belong to the same row.
EmissorDoModelo emissorDoModelo(model::TModeloVenda modelo) {
    const auto ecf = model::TEcfDao::readEcf(modelo);
    return EmissorDoModelo{ecf->ecf_cd_ecf, ecf->ecf_cd_referencia};
}

SistemaDaVenda sistemaDaVenda(int registro) {
    const auto r = model::TSistemaRegistroDao::readPorPedido(registro);
    return SistemaDaVenda{r->ven_ds_registro_app, r->ven_ds_registro_versao};
}

}  // namespace talvery::sync
