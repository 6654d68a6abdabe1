// TChequeDao: the cheques that paid one voucher, one pre-paid credit or one value exchange. The
// service only reads cheques, and the generic writes are withheld besides: two of the class's
// properties share one column, which a generic statement would name twice.
#pragma once

#include <string_view>

#include "model/tills/cheque.hpp"
#include "model/tills/read_only_dao.hpp"

namespace talvery::model {

class TChequeDao : public ReadOnlyDao<TCheque> {
  public:
    // The "V" cheques of the voucher whose number `pDsReferencia` gives in decimal digits,
    // compared as a 64-bit number (leading zeros do not matter). A text that is no such number
    // raises ConversionError before any statement runs.
    static List ConsultaChequesPorVale(std::string_view pDsReferencia);
    // The "E" cheques of the pre-paid credit whose code `pDsReferencia` gives in decimal digits,
    // a 32-bit number; raises like ConsultaChequesPorVale.
    static List ConsultaChequesPorPrePago(std::string_view pDsReferencia);
    // The "T" cheques of the exchange of that document, of a value above 0.
    static List ConsultaChequesPorTrocaValores(std::string_view pDsReferencia);
};

}  // namespace talvery::model
