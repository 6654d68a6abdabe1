// Mapping of TDocumentosAssinados onto documentos_assinados; new keys from its serial's sequence.
#include "model/fiscal/documentos_assinados.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs the key, the document's number and kind, and its three Base64 images with columns of the
// same names. The key query spells out the sequence name, so renaming the sequence in the database
// means changing that text too.
TALVERY_DESCRIBE(
    TDocumentosAssinados, TableName("documentos_assinados"), KeyField("doa_cd_documento_assinado"),
    GeneratedQry("select nextval('documentos_assinados_doa_cd_documento_assinado_seq') "))
    TALVERY_PROP(doa_cd_documento_assinado, FieldName("doa_cd_documento_assinado"))
    TALVERY_PROP(doa_cd_documento, FieldName("doa_cd_documento"))
    TALVERY_PROP(doa_cd_tipo_documento, FieldName("doa_cd_tipo_documento"))
    TALVERY_PROP(doa_ds_base64_bmp, FieldName("doa_ds_base64_bmp"))
    TALVERY_PROP(doa_ds_base64_png, FieldName("doa_ds_base64_png"))
    TALVERY_PROP(doa_ds_assinatura_base64_png, FieldName("doa_ds_assinatura_base64_png"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
