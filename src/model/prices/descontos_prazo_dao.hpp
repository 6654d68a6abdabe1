// What the data access of a payment term's special prices shares, whichever of the two classes
// over DESCONTOS wrote them: listing and deleting by the term's local code, and the local codes
// a load puts in place of the cloud's identifiers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

namespace descontos {

// The company record's business unit, read now; 0 when EMPRESA has no row.
std::int32_t unidadeNegocioDoSite();
// "00000" for no product (an identifier of 0 or less), else the local code of the product with
// that cloud identifier, empty when there is none.
std::string codigoProduto(std::int32_t idProduto);
// "000" for no group, else the local code of the group with that identifier, empty when none.
std::string codigoGrupo(std::int32_t idGrupo);
// The customer code that stands for no particular customer, at the site's code width.
std::string codigoClienteZero();
// The local code of the customer whose cloud reference was received: characters 2 to 6 of it
// (at a code width of 5 that is the customer's code); at a width of 6 the reference itself
// brought to the width, so that it matches the customers' own codes. Empty stays empty.
std::string codigoClienteDaReferencia(std::string_view referencia);

}  // namespace descontos

// The list and delete of a term's rows; the statements name T's own class, which the SQL
// translation turns into DESCONTOS and its CODPRA.
template <class T>
class TDescontosPrazoDao : public persistence::TGenericDAO<T> {
    using Base = persistence::TGenericDAO<T>;

  public:
    using typename Base::List;

    // The rows of the term with local code `pPraDsReferencia`, in the order the server gives.
    static List getProgramadoPorPrazo(std::string_view pPraDsReferencia) {
        const std::string& classe = T::staticClass().className();
        return Base::readList("select *   from " + classe + "  where " + classe +
                                  ".pra_ds_referencia = $1",
                              {std::string(pPraDsReferencia)});
    }
    // One generic delete per row read: CODPRA is the only key, so the first takes every row of
    // the term, of either class, and the others find nothing. Other terms are never touched.
    static void excluirListaPorPrazo(std::string_view pPraDsReferencia) {
        for (const auto& row : getProgramadoPorPrazo(pPraDsReferencia)) Base::excluir(*row);
    }
};

}  // namespace talvery::model
