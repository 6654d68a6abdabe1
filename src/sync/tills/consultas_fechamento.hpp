// The three local selections a till's closing carries, each over the till's business date,
// shift and terminal (bound): its pump meter readings, its expenses and supplies not sent one
// by one, and its withdrawals not sent one by one.
#pragma once

#include <string_view>

#include "core/datetime.hpp"
#include "framework/persistence/query.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// Every column of the FECHABOMBA rows of that date, shift and terminal (CODPDV).
persistence::Query cdsEncerrantes(service::Tdmp& dmp, TDate DTMOV, std::string_view TURNO,
                                  std::string_view PDV);

// The expenses of despesa_pista and the supplies of SUPRIMENTO of that date, shift and
// terminal whose integracaoweb is null, one row each: frentista (the employee's code),
// historico (cut to 50 characters; a supply without one reads "SUPRIMENTO DE CAIXA"), valor,
// cupom ("000000" for a supply), tipo ("D" expense, "C" supply) and the row's own controle.
persistence::Query cds_movcaixa(service::Tdmp& dmp, TDate DATA, std::string_view TURNO,
                                std::string_view PDV);

// Every column of the SANGRIA_CAIXA rows of that date, shift and terminal (CODPDV) whose
// integracaoweb is null.
persistence::Query cds_Sangria(service::Tdmp& dmp, TDate DATA, std::string_view TURNO,
                               std::string_view PDV);

}  // namespace talvery::sync
