// TTrocaValoresDao: the selection of the exchanges waiting for upload, and an exchange by its
// document number.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/troca_valores.hpp"

namespace talvery::model {

class TTrocaValoresDao : public persistence::TGenericDAO<TTrocaValores> {
  public:
    using Integer = TTrocaValores::Integer;

    // Every exchange whose sent flag is "N", whole, in class words, for their upload.
    static std::string_view sqlPendentes();
    // The exchange of that document number; an exchange with every property at its default
    // (an empty sent flag) when no exchange has it.
    static std::unique_ptr<TTrocaValores> ReadDocumento(std::string_view pOrdDsDocumento);
};

}  // namespace talvery::model
