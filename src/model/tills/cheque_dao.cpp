// The three by-link reads of the cheques. The numeric links are converted here and bound as
// numbers, so a malformed argument fails with a clear message and never reaches the server.
#include "model/tills/cheque_dao.hpp"

#include <string>

#include "core/error.hpp"
#include "core/text.hpp"

namespace talvery::model {

namespace {

// The server accepts blanks around a number; so do we.
template <class Parse>
auto numeroDecimal(std::string_view text, Parse parse, const char* what) {
    const auto value = parse(text::trim(text));
    if (!value) {
        throw ConversionError(std::string(what) + " não é um número inteiro válido: '" +
                              std::string(text) + "'");
    }
    return *value;
}

}  // namespace

TChequeDao::List TChequeDao::ConsultaChequesPorVale(std::string_view pDsReferencia) {
    const auto numero = numeroDecimal(pDsReferencia, text::tryParseInt64, "Número do vale");
    return readList(
        "select TCheque.* from TCheque where TCheque.chq_cd_numero_vale = $1"
        " and TCheque.chq_fl_tipo_inclusao = 'V'",
        {numero});
}

TChequeDao::List TChequeDao::ConsultaChequesPorPrePago(std::string_view pDsReferencia) {
    const auto codigo = numeroDecimal(pDsReferencia, text::tryParseInt32, "Código do pré-pago");
    return readList(
        "select TCheque.* from TCheque where TCheque.chq_cd_prepago = $1"
        " and TCheque.chq_fl_tipo_inclusao = 'E'",
        {codigo});
}

TChequeDao::List TChequeDao::ConsultaChequesPorTrocaValores(std::string_view pDsReferencia) {
    return readList(
        "select TCheque.* from TCheque where TCheque.chq_ds_doc_troca_valores = $1"
        " and TCheque.chq_fl_tipo_inclusao = 'T' and TCheque.chq_vl_cheque > 0",
        {std::string(pDsReferencia)});
}

}  // namespace talvery::model
