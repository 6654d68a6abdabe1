// TCartaoDao: the card rows each upload reads.
#pragma once

#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/cartao.hpp"

namespace talvery::model {

class TCartaoDao : public persistence::TGenericDAO<TCartao> {
  public:
    // Every card of the sale with local code `pVenDsReferencia`, whatever its flag or amount.
    static List ConsultaCartoes(std::string_view pVenDsReferencia);
    // The stand-alone card entries not yet sent, in class words; a null flag counts as not
    // sent. One whose till waits for its registration (TCaixaDao::sqlCaixaNaoRegistrado) waits
    // with it.
    static std::string sqlAvulsos();
    // ConsultaCartoes as an open query.
    static persistence::Query linhasDaVenda(std::string_view pVenDsReferencia);
    // The cards that paid voucher number `pVenDsReferencia`.
    static List ConsultaCartoesPorVale(std::string_view pVenDsReferencia);
    // The cards that paid the pre-paid credit with code `pVenDsReferencia`.
    static List ConsultaCartoesPorPrePago(std::string_view pVenDsReferencia);
    // The cards of the till movement with control code `pCmoCdControle`.
    static List ConsultaCartoesPorServico(std::string_view pCmoCdControle);
    // The cards of the value exchange with document `pDsReferencia`, each carrying the cloud
    // identifier of the administrator its code names (0 when none).
    static List ConsultaCartoesPorTrocaValores(std::string_view pDsReferencia);
};

}  // namespace talvery::model
