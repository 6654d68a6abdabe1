// TDocumentosAssinadosDao: the not yet uploaded images of one signed document, by kind and
// number or by the uuid of its sale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/fiscal/documentos_assinados.hpp"

namespace talvery::model {

// The kind of a signed document; its ordinal is doa_cd_tipo_documento.
enum class TTipoDoc : std::uint8_t {
    tpNenhum,        // no document
    tpPrePago,       // a pre-paid order
    tpPrePagoVenda,  // a sale tied to a pre-paid order
};

class TDocumentosAssinadosDao : public persistence::TGenericDAO<TDocumentosAssinados> {
  public:
    using Integer = TDocumentosAssinados::Integer;

    // The document of that kind and number not yet uploaded; found when its
    // doa_cd_tipo_documento is above 0.
    static std::unique_ptr<TDocumentosAssinados> ReadTipoDocumento(TTipoDoc pTipo,
                                                                   Integer pDocumento);
    // As ReadTipoDocumento, the number being the CODI of the sale whose uuid is pReferencia. No
    // sale of that uuid, a CODI that is no number, or an empty uuid finds nothing.
    static std::unique_ptr<TDocumentosAssinados> ReadTipoVenda(TTipoDoc pTipo,
                                                               std::string_view pReferencia);
};

}  // namespace talvery::model
