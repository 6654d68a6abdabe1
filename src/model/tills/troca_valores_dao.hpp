// TTrocaValoresDao: the exchanges waiting for upload, an exchange by its document number, and
// the marking of an exchange the cloud accepted.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/troca_valores.hpp"

namespace talvery::model {

class TTrocaValoresDao : public persistence::TGenericDAO<TTrocaValores> {
  public:
    using Integer = TTrocaValores::Integer;

    // Every exchange whose sent flag is "N", whole, in the order the server returns them.
    static List ConsultaTrocasPendentes();
    // That selection, in class words.
    static std::string_view sqlPendentes();
    // The exchange of that document number; an exchange with every property at its default
    // (an empty sent flag) when no exchange has it.
    static std::unique_ptr<TTrocaValores> ReadDocumento(std::string_view pOrdDsDocumento);

    // Stores the cloud's identifier in the exchange of that local key and marks it sent, and
    // writes nothing else: a save of the whole row would put the zero date into an empty
    // cancellation. An identifier below 1 is no acceptance (a reply without an exchange record):
    // nothing is written, the exchange stays pending, and the result is false.
    static bool ConfirmaTrocaEnviada(Integer pTrvCdTrocaValores, Integer pTrvCdIdt);
};

}  // namespace talvery::model
