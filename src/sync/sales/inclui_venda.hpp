// IncluiVenda: the pending sales go up in packets that grow by one sale up to the given size,
// each sale the cloud lists in its reply is confirmed, and then the NFC-e of each confirmed sale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "service/dm_principal.hpp"
#include "service/empresa/empresa.hpp"
#include "sync/common/envio.hpp"
#include "sync/sales/leituras_venda.hpp"

namespace talvery::sync {

// The most sales one call takes: it leaves after the packet that brings it above this.
inline constexpr std::size_t kLimiteVendasPorChamada = 400;

// The pending list is read once. Before each sale a stop request of the sales-only run ends the
// call (the open packet is not sent). Each sale's document joins the open packet, which goes as
// "TALVERY_PDV" / "VENDA_INCLUIR_NOVO" when it holds min(step, piPacoteVendas) sales or the
// list's last sale comes; the step grows after each send. Only an accepted reply confirms: each
// of its sales is marked sent, with the signed document of a pre-paid sale it carried and the
// ratings of a cancelled one deleted, while it would still send the document that went up (a
// sale changed on its way keeps the cloud's number and stays pending); only after the whole
// reply was confirmed are their NFC-e sent. A sale whose document cannot be built, or whose
// packet the cloud refuses, waits alone (one line, one report) and the call goes on; any other
// std::exception of one sale goes to the error log (which ends the process outside the
// sales-only run) and the call goes on with the next sale. `dmp` must outlive the step.
std::function<void(int piPacoteVendas)> IncluiVenda(service::Tdmp& dmp);

// The sales upload as the engine runs it: the pending sales (TVendaDao::sqlPendentes, the
// company's contingency flag bound), each waiting while its fiscal issuer or a voucher of the
// site it was paid with has still to go up; each sale's document built (under `empresa` and
// the values `fixos` the run fixed) from what the engine read with it, the child rows of
// `porLeitura` sales at a time (FilhosDaVenda); a registration whose identifier each reply's
// record gives. IncluiVenda runs it; `dmp`, `empresa` and `fixos` must outlive the run.
Envio EnvioDasVendas(service::Tdmp& dmp, const service::TEmpresa& empresa, FixosDoEnvio& fixos,
                     std::size_t porLeitura);

// Marks the sale of code `pVen_ds_referencia` sent under the cloud's identifier `pVen_cd_venda`
// as the sales upload marks an accepted sale, only while it is pending and builds the document
// it would send now; true when it was marked. An identifier below 1 marks nothing: the sale
// would leave the pending list without the cloud's identifier. The cycle does not call it.
bool ConfirmaPedidoExportado(service::Tdmp& dmp, std::string_view pVen_ds_referencia,
                             std::int32_t pVen_cd_venda);

}  // namespace talvery::sync
