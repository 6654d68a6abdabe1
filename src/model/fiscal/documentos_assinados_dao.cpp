// The signed-document reads in class words (the unmapped doa_bl_integrado by its column), every
// value bound. A sale is found by its uuid compared as text, so a reference that is no uuid
// matches nothing instead of failing.
#include "model/fiscal/documentos_assinados_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

std::int32_t ordinal(TTipoDoc t) { return static_cast<std::int32_t>(t); }

// The document number of the sale whose uuid is $2: its CODI when that is all digits; another
// CODI gives no number rather than a failed cast.
constexpr std::string_view kDocumentoDaVenda =
    " TDocumentosAssinados.doa_cd_documento in ( select case when TVenda.ven_ds_referencia ~"
    " '^[0-9]{1,9}$' then cast( TVenda.ven_ds_referencia as integer) end"
    " from TVenda where cast( TVenda.ven_ds_uuid as text) = $2 )";

constexpr std::string_view kLeitura =
    "select * from TDocumentosAssinados where documentos_assinados.doa_bl_integrado = false"
    " and TDocumentosAssinados.doa_cd_tipo_documento = $1 and";

const std::string& sqlTipoDocumento() {
    static const std::string sql =
        std::string(kLeitura) + " TDocumentosAssinados.doa_cd_documento = $2";
    return sql;
}

const std::string& sqlTipoVenda() {
    static const std::string sql = std::string(kLeitura) + std::string(kDocumentoDaVenda);
    return sql;
}

}  // namespace

std::unique_ptr<TDocumentosAssinados> TDocumentosAssinadosDao::ReadTipoDocumento(
    TTipoDoc pTipo, Integer pDocumento) {
    return ReadObject(sqlTipoDocumento(), {ordinal(pTipo), pDocumento});
}

// An empty uuid would match every sale stored without one, and attach another sale's document:
// it reads nothing.
std::unique_ptr<TDocumentosAssinados> TDocumentosAssinadosDao::ReadTipoVenda(
    TTipoDoc pTipo, std::string_view pReferencia) {
    if (pReferencia.empty()) return CreateInstance();
    return ReadObject(sqlTipoVenda(), {ordinal(pTipo), pReferencia});
}

}  // namespace talvery::model
