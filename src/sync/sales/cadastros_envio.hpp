// The master records a sale document names by local code (till, customer, employee, product,
// payment term, issuer, registering system), each looked up by its cloud identifier.
#pragma once

#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "model/sales/venda.hpp"

namespace talvery::sync {

// The issuer row of an electronic model: its local key and its cloud identifier (0 when the
// row is missing or not registered).
struct EmissorDoModelo {
    int ecf_cd_ecf = 0;
    int ecf_cd_referencia = 0;
};

// The registering system of a sale: its app and version texts (empty when none).
struct SistemaDaVenda {
    std::string app;
    std::string versao;
};

int cdCaixa(TDate movimento, std::string_view pdv, std::string_view turno);
int cdCliente(std::string_view codigo);
int cdFuncionario(std::string_view matricula);
int cdProduto(std::string_view codigo);
int cdPrazo(std::string_view codigo);
int cdEcfDaReferencia(int ecfCdReferencia);
int referenciaDaSerie(std::string_view serie);  // the issuer's local key (IDECF) by its series
EmissorDoModelo emissorDoModelo(model::TModeloVenda modelo);
SistemaDaVenda sistemaDaVenda(int registro);

}  // namespace talvery::sync
