// The master records a sales upload looks up by local code (till, customer, employee, product,
// payment term, issuer, registering system), read once per upload while a memo is active.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "model/sales/venda.hpp"

namespace talvery::sync {

// While one lives on this thread, each lookup below reads a code from the database the first
// time only: the hundreds of sales of one upload share a few tills, customers, employees,
// products and terms, and the upload writes none of those tables. Without one, every lookup
// reads. An issuer without a cloud identifier is never kept, so its registration is seen.
class CadastrosDoEnvio {
  public:
    CadastrosDoEnvio();
    ~CadastrosDoEnvio();
    CadastrosDoEnvio(const CadastrosDoEnvio&) = delete;
    CadastrosDoEnvio& operator=(const CadastrosDoEnvio&) = delete;

    // The lookups' maps, and those of the memo this thread has active (null when none).
    struct Memoria;
    static Memoria* ativa();

  private:
    std::unique_ptr<Memoria> memoria_;
    CadastrosDoEnvio* anterior_;
};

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
