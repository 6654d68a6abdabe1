// TChequeDao: the cheques that paid one voucher, one pre-paid credit or one value exchange. The
// service only reads cheques: the class has no write of its own, and the generic ones are
// withheld, since two of its properties share one column and a statement would name it twice.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/cheque.hpp"

namespace talvery::model {

class TChequeDao : public persistence::TGenericDAO<TCheque> {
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


    static bool incluir(const TCheque&, bool = false) = delete;
    static bool incluir(const List&, bool = false) = delete;
    static bool alterar(const TCheque&, bool = false) = delete;
    static bool excluir(const TCheque&) = delete;
    static bool excluir(const List&) = delete;
};

}  // namespace talvery::model
