// TNotaDao: the loans waiting for upload and their marking.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/nota.hpp"

namespace talvery::model {

class TNotaDao : public persistence::TGenericDAO<TNota> {
  public:
    using Integer = TNota::Integer;

    // Loans (kind "E") not yet sent whose till the cloud already knows (a till of the same
    // date, shift and terminal with a cloud identifier above 0). A loan is listed once however
    // many such till rows there are. Logs "Emprestimo Pendentes:" and their number.
    static List ConsultarEmprestimosPendentes();
    // Marks the loan of that local code as sent, and writes nothing else of the row, which the
    // till program may have changed since the listing.
    static void ConfirmaEmprestimoEnviado(Integer pNotCdReferencia);
    // The selection of those loans, in class words.
    static std::string_view sqlEmprestimosPendentes();
    static constexpr std::string_view kSqlConfirmaEmprestimo =
        "update TNota set TNota.not_fl_enviado = 'S' where TNota.not_cd_referencia = $1";
};

}  // namespace talvery::model
