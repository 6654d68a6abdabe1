// TNotaDao: the selection of the loans waiting for upload.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/nota.hpp"

namespace talvery::model {

class TNotaDao : public persistence::TGenericDAO<TNota> {
  public:
    using Integer = TNota::Integer;

    // Loans (kind "E") not yet sent whose till the cloud already knows (a till of the same
    // date, shift and terminal with a cloud identifier above 0), in class words, for their
    // upload. A loan is selected once however many such till rows there are.
    static std::string_view sqlEmprestimosPendentes();
};

}  // namespace talvery::model
