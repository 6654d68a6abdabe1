// The four mapping functions of the loyalty payment-term mapping: the cloud's numeric codes of a
// programme item turned into the local vocabulary the tills read from integracao_prazo.
#pragma once

#include <string>
#include <string_view>

#include "platform/database/connection.hpp"

namespace talvery::sync {

// Transaction kind: "0".."5" give "T", "C", "D", "V", "L", "P"; any other text comes back as it
// is.
std::string DePara_TipoTransacao(std::string_view pstipo);

// Payment kind: "0" gives the empty text, "1".."8" "CARTA", "CARTÃO", "CHEQUE", "DINHEIRO",
// "NOTAS", "PRE", "TRANSF", "VALE"; any other text comes back as it is.
std::string DePara_TipoPrazo(std::string_view pstipo);

// Description: the payment kind's name ("0": empty; "1".."8": "Carta Frete" .. "Vale"; any other
// text: itself), then, when `psDebCred` is not empty, a blank and the transaction kind's name
// ("1".."5": "Crédito", "Débito", "Vale", "Carteira Digital", "PIX"; "0" or any other: empty).
std::string DePara_TipoPrazoDescricao(std::string_view pstipo, std::string_view psDebCred);

// The local codes (codpra) of the prazos rows whose idt is in `pstipo`, a list of cloud term
// identifiers separated by ",", joined by "," in the order the database returns them. Empty for
// an empty list, for a list holding anything but integers (refused before any statement) and
// when the query fails. Inside a transaction the query runs under a savepoint, so that its
// failure leaves the caller's transaction usable.
std::string DePara_CodigoPrazo(db::Connection& conexao, std::string_view pstipo);

}  // namespace talvery::sync
