// EnviaFechamentoCaixa: the closing of each closed, registered till whose sales, NFC-e and SAT
// receipts are all in the cloud ("CAIXA_FECHAR"), with its pump meter readings and the
// movements and withdrawals not sent one by one; ConfirmaCaixaExportado marks it sent.
#pragma once

#include <functional>
#include <string_view>

#include "core/datetime.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// The local time now, as days since 30/12/1899.
using Relogio = std::function<double()>;

// Marks every till row of that date, shift and terminal sent; true when, afterwards, at least
// one such row is marked sent.
bool ConfirmaCaixaExportado(service::Tdmp& dmp, std::string_view turno, std::string_view pdv,
                            TDate data);

// Logs "Fechamento de Caixa", then for each closed, unsent till with a cloud identifier: holds
// it back (one log entry) while anything of it is pending, else logs that it goes and fills a
// missing closing time (the next till of its terminal opening, else `agora`, stored in the
// row). Then the closings of those tills go up, each marked sent with the till's other rows
// once the cloud accepted it, only while it would still send what went up. A closing whose
// packet does not build, or that the cloud refuses, waits alone. False when no such till was
// found.
bool EnviaFechamentoCaixa(service::Tdmp& dmp, const Relogio& agora);

}  // namespace talvery::sync
