// TTransferenciaBancariaDao: the transfers of one till movement, pre-paid credit, value exchange
// or voucher, as the upload steps send them inside their parent record, and those of one sale or
// one document number. Each read asks the cloud for the bank of every row with a bank code,
// through `consulta`, installed only for the read's duration; a failed lookup leaves the read by
// its exception and no list is returned.
#pragma once

#include <string_view>

#include "core/error.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/tills/transferencia_bancaria.hpp"

namespace talvery::model {

// A key given as text that is not a whole decimal number of its width; no statement ran.
class ChaveTransferenciaInvalidaError : public Error {
  public:
    using Error::Error;
};

class TTransferenciaBancariaDao : public persistence::TGenericDAO<TTransferenciaBancaria> {
  public:
    using Integer = TTransferenciaBancaria::Integer;

    // The transfers of the till movement whose cmo_cd_controle `pCmoCdControle` holds (a
    // 32-bit integer as text).
    static List ConsultaTransferenciaPorServico(std::string_view pCmoCdControle,
                                                const ConsultaBanco& consulta);
    // The transfers of the sale of that local code (ven_ds_referencia).
    static List consultarPorVenda(std::string_view venDsReferencia, const ConsultaBanco& consulta);
    // The transfers of that document number.
    static List consultarTransfDocumento(std::string_view Documento, const ConsultaBanco& consulta);
    // The transfers of that pre-paid credit that have a till-employee link, each with the
    // link's employee in trb_cd_funcionario and the company's cloud identifier (EMPRESA.IDT) in
    // trb_cd_unidade_negocio, in place of the transfer's own columns of those names.
    static List ConsultaRegistrosPorPrePago(Integer piReferencia, const ConsultaBanco& consulta);
    // The transfers of the value exchange of that local key.
    static List ConsultaRegistrosPorTrocaValores(Integer piReferencia,
                                                 const ConsultaBanco& consulta);
    // The transfers of the voucher whose number `piReferencia` holds (a 64-bit integer as
    // text; leading zeros do not matter).
    static List ConsultaRegistrosPorVale(std::string_view piReferencia,
                                         const ConsultaBanco& consulta);
};

}  // namespace talvery::model
