// TClienteBeanDao: the generic data access over TClienteBean, with the lookups that turn a
// customer's local code or tax document into its record and back, and its invoice terms.
// Comparisons are exact: a code of another width is formatted (FormataCodigoCliente) first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "model/customers/cliente_bean.hpp"

namespace talvery::model {

class TClienteBeanDao : public persistence::TGenericDAO<TClienteBean> {
  public:
    // The record lookups are logged and give a new object when no row matches: cli_cd_cliente
    // is then 0 and cli_codigo empty. The open queries are not logged.

    // By cloud identifier (IDT).
    static std::unique_ptr<TClienteBean> RetornaClienteIdt(std::int32_t codigo);
    // By local code (cli_cod_a).
    static std::unique_ptr<TClienteBean> readReferencia(std::string_view pCodigo);
    static std::unique_ptr<TClienteBean> RetornaClienteObj(std::string_view codigo);
    // Every column of the customer with that local code.
    static persistence::Query RetornaClienteCodigo(std::string_view codigo);
    // Every customer whose cgc or cpf is the document.
    static persistence::Query RetornaClienteCgcCpf(std::string_view cgccpf);
    // The first of those in descending order of ativo (a null ativo first, then "S", "N").
    static std::unique_ptr<TClienteBean> RetornaObjClienteCgcCpf(std::string_view cgccpf);
    // codpra, nompra and pradias of the customer's "NOTAS" terms, in codpra order.
    static persistence::Query RetornaPrazosCliente(std::string_view codigo);

    // The customer-code width: the declared character length of clientes.cli_cod_a in the
    // connected database's catalogue; 0 when the column has none or is missing. Not logged.
    static std::int32_t LarguraCodigoCliente();
    // The same width for a step that converts codes record by record: the one the cycle read
    // from this database at its start (TamanhoCodigoCliente) once that is a site's width, so
    // that a walk does not ask the catalogue again per record; until then the catalogue's.
    static std::int32_t LarguraCodigoClienteDoCiclo();
    // Another customer's hold on the local code: of the rows holding it that are not customer
    // `idt`'s own row, the cloud identifier of one a cloud customer holds, else 0 (a customer of
    // the site the cloud has not linked); none when no other row holds the code. Not logged.
    static std::optional<std::int32_t> outroDonoDoCodigo(std::string_view codigo,
                                                         std::int32_t idt);
    // Gives the cloud identifier to the rows holding that local code without one (IDT null or
    // 0), so that a customer the site created before the cloud knew it is found by the
    // identifier from then on; a row another cloud customer holds is never taken. True when a
    // row was linked. Logged.
    static bool vinculaIdtPorCodigo(std::string_view codigo, std::int32_t idt);
};

}  // namespace talvery::model
