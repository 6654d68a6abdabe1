// The change-detection walk: the cloud's identifiers and digests against the local ones, every
// new, changed or vanished record handed to its table's download step.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "service/dm_principal.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/steps/steps.hpp"

namespace talvery::service::TwsTalvery {

using sync::Tmd5;

// The walked tables in their fixed order; the member's name is the table's name in the log.
enum class TTabela {
    ADM,   // card administrators
    BIC,   // nozzles
    CLI,   // customers (incremental form)
    ECF,   // fiscal printers: no local query, no download step
    FUN,   // employees
    GRU,   // product groups
    PDV,   // terminals
    PRA,   // payment terms
    PRO,   // products
    TAN,   // tanks
    PRE,   // price tables
    CCU,   // cost centres
    EST,   // stock locations
    PLG,   // management accounts
    PAC,   // accumulated awards
    CPA,   // customers' award balances
    PAI,   // award items
    POSS,  // card terminals
    PLO,   // product locations
    PLI,   // product location items
    CFO,   // CFOP codes
    CMD,   // comandas: never stopped early
    COM,   // complements
    OBS,   // preparation notes
    IMD,   // printer triggers
    CUD,   // discount coupons
    PRM,   // promotions
    FDF,   // loyalty-programme settings
    FRN,   // suppliers
    CRE,   // parking control
};
inline constexpr std::size_t kTabelaCount = 30;

// "PRO" for TTabela::PRO.
std::string_view NomeTabela(TTabela tabela);

// The early stop of the full-list walk: once this many changes are applied and those applied
// before the current row exceed this whole percentage of the pending ones.
inline constexpr int kMinimoAlteracoesReset = 200;
inline constexpr int kPercentualReset = 15;

// The local query of the table: key then digest (a null digest reads "1"). Empty for ECF.
std::string getQryMd5(TTabela tabela);

// Calls the table's download step with the identifier and the operation and hands its result
// on; ECF has no step (false).
bool atualizabancolocal(const sync::Steps& steps, TTabela tabela, int id, Tmd5 Tipo);

// The full-list walk of one table; `jcds` has its routine and function set. Errors (the local
// query, the cloud request, an identifier listed twice) reach the caller.
void ComparaMD5(Tdmp& dmp, const sync::Steps& steps, TTabela tabela,
                cloud::TJsonClientDataSet& jcds, bool fRemocao);

// The incremental walk: posts the time of the last integration and every local identifier to
// the resource `rotinaFuncao`; the records changed since then land in `jcds`, the identifiers the
// cloud deleted in `jcdsExclusao`.
void ComparaMd5UltimaIntegracao(Tdmp& dmp, const sync::Steps& steps, std::string_view rotinaFuncao,
                                cloud::TJsonClientDataSet& jcds,
                                cloud::TJsonClientDataSet& jcdsExclusao, TTabela tabela,
                                TDateTime UltimaIntegracao);

// The time as the incremental request writes it: ISO 8601 with milliseconds and "Z", the stored
// time unchanged.
std::string UltimaIntegracaoIso(TDateTime UltimaIntegracao);

}  // namespace talvery::service::TwsTalvery
