// The item part of a sale document: the ITENS array, one object per item with its product, kit
// and employee cloud identifiers, its recomputed discount and surcharge, its vouchers, variable
// components, restaurant table and fueling.
//
// What a caller gets: getJsonArrayItens(dmp, pVenda) returns a new array (empty for a sale
// without items); the recomputed values live only in it, nothing is written to the database.
// Database errors and a missing integrity salt propagate, so the caller can skip the sale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/sales/venda.hpp"
#include "model/sales/venda_item.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// Recomputes vei_vl_desconto, vei_vl_acrescimo, vei_vl_desconto_bruto and
// vei_vl_acrescimo_bruto of the item in memory, in double precision.
void CalculaDescontoAcrescimoItem(model::TVendaItem& pVendaItem);

// Each adds its key to the item object when the item has rows: a JSON string holding the text
// of the array of those rows, which also goes to the hourly log ("ITEM_VOUCHER:" + the text).
// A voucher object carries VIV_DS_CODIGO_EXTERNO a second time, last, with the sale's external
// voucher code when that is not empty.
void addJsonArrayItemVoucher(service::Tdmp& dmp, json::Value& vJsonVendaItem,
                             std::int32_t piVendaItem, std::string_view pCodigoExterno);
void addJsonArrayItemVariavel(service::Tdmp& dmp, json::Value& vJsonVendaItem,
                              std::int32_t piVendaItem);
void addJsonArrayItemRestaurante(service::Tdmp& dmp, json::Value& vJsonVendaItem,
                                 std::int32_t piVendaItem);

// The JSON text of the array of the item's preparation notes (their rows' JSON forms) into
// `pTexto`, empty when it has none; the item object gets nothing. The cycle does not call it.
void addJsonArrayItemObservacoes(const json::Value& vJsonVendaItem, std::int32_t piVendaItem,
                                 std::string& pTexto);

// Adds ABASTECIMENTO, the fueling of that key with its attendant, nozzle and tank cloud
// identifiers and its integrity test. A key no fueling row has adds nothing and is logged.
void setAbastecimento(service::Tdmp& dmp, json::Value& pVendaItem,
                      std::int32_t pVeiCdAbastecimento);

// The ITENS array of the sale, items in the order the database returns them.
json::Value getJsonArrayItens(service::Tdmp& dmp, const model::TVenda& pVenda);

}  // namespace talvery::sync
