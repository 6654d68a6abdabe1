// TNotaDao: the selection of the loans waiting for upload, and the note images of sales the
// cloud already holds and their marking.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "model/tills/nota.hpp"

namespace talvery::model {

class TNotaDao : public persistence::TGenericDAO<TNota> {
  public:
    using Integer = TNota::Integer;

    // Loans (kind "E") not yet sent whose till the cloud already knows (a till of the same
    // date, shift and terminal with a cloud identifier above 0), in class words, for their
    // upload. A loan is selected once however many such till rows there are.
    static std::string_view sqlEmprestimosPendentes();

    // At most 100 notes with an image, a signature or a plate photo not yet sent, of sales the
    // cloud accepted and that are not cancelled: codi, ven_cd_venda, nota_base64,
    // not_ds_assinatura_base64 and not_ds_foto_placa (the photo's bytes as Base64 text, in
    // lines of 76). An open query on its first row; not logged, since it carries the images.
    static persistence::Query ConsultarAssinaturasPendentes();
    // Marks the images of the note of that code as sent; an unknown code changes nothing.
    static void ConfirmaEnvioAssinatura(std::string_view pCodi);
    // That mark up to its key condition (code $1), for the upload that conditions it on what
    // it read.
    static constexpr std::string_view kSqlConfirmaEnvioAssinatura =
        "update FINANCEIRO set not_bl_assinatura_enviada = true where CODI = $1";
};

}  // namespace talvery::model
