// What the site still owns of the tills' tables: each rule is the one its upload selects by,
// and every download of the table leaves those rows alone (RegistraDoSite).
#pragma once

#include <span>
#include <string_view>

#include "sync/common/do_site.hpp"

namespace talvery::sync {

// A voucher a till issued or changed waits for the voucher upload (IncluirVale), which sets the
// flag back; that upload selects it by the same columns under its own alias.
inline constexpr Regra kValeDoSite{"creditoscliente", "val_fl_tipo = 'P' and INTEGRACAOWEB = 'N'"};
// A change cheque a sale used goes up with that sale, as the sale's upload reads it, until the
// sale is sent (the sales' data access selects them by the same states).
inline constexpr Regra kChequeTrocoDoSite{
    "chequesd",
    "docu is not null and exists (select 1 from pedido v where v.codi = chequesd.docu"
    " and v.integracaoweb in ('N', 'P'))"};

// The tills' rules, registered by the composition root.
std::span<const Regra> DoSiteCaixas();

}  // namespace talvery::sync
