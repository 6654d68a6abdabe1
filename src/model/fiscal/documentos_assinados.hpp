// TDocumentosAssinados: the images of a signed document (a pre-paid order, or a sale tied to
// one) that the till stores in documentos_assinados, one document per kind and number. The
// table's doa_bl_integrado (true once the cloud took the images) is not mapped.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TDocumentosAssinados : public persistence::TGenericEntity {
    TALVERY_ENTITY(TDocumentosAssinados)

    Integer doa_cd_documento_assinado = 0;  // local key
    Integer doa_cd_documento = 0;       // the pre-paid order's code, or the sale's CODI as a number
    Integer doa_cd_tipo_documento = 0;  // the ordinal of TTipoDoc
    String doa_ds_base64_bmp;           // the document as a BMP, in Base64
    String doa_ds_base64_png;           // the document as a PNG, in Base64
    String doa_ds_assinatura_base64_png;  // the signature as a PNG, in Base64
};

}  // namespace talvery::model
