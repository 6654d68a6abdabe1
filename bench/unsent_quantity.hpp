// What the benchmarks around the unsent-quantity sum share: the classes its class words name,
// the indexes it looks up by, and the sum as a hand-written libpq program sends it.
#pragma once

#include "framework/persistence/registry.hpp"
#include "model/fiscal/registry.hpp"
#include "model/products/registry.hpp"
#include "model/sales/registry.hpp"
#include "platform/database/connection.hpp"

namespace talvery::bench {

// Registers the product, sale and fiscal classes and indexes the product and sale-item codes
// and the sale code. The site schema indexes none of them; without these every sum scans the
// three tables and the figure measures the scans.
inline void prepareUnsentQuantity(db::Connection& conn) {
    conn.exec("create index if not exists produtos_codpro_bench on produtos (codpro)");
    conn.exec("create index if not exists itemped_codpec_bench on itemped (codpec)");
    conn.exec("create index if not exists pedido_codi_bench on pedido (codi)");
    auto& registry = persistence::EntityRegistry::global();
    model::registerProductEntities(registry);
    model::registerSalesEntities(registry);
    model::registerFiscalEntities(registry);
}

// The sum over the site's own table and column names: $1 the product's local code, and with
// the location form $2 the stock location.
inline constexpr const char* kRawUnsentQuantity =
    "select sum(case when coalesce(pedido.situ, '') = 'X' then itemped.quant"
    " when coalesce(pedido.situ, '') = '' then itemped.quant * -1 else 0 end)"
    " as quantidade from itemped inner join pedido on itemped.pedido = pedido.codi"
    " inner join produtos on itemped.codpec = produtos.codpro"
    " left outer join nfce on nfce.nfc_cd_pedido = pedido.codi"
    " where itemped.codpec = $1 and coalesce(pedido.ven_cd_venda, 0) = 0"
    " and pedido.ven_fl_pedido_finalizado = 'S'"
    " and (nfce.nfc_fl_status <> 'I' or nfce.nfc_fl_status is null)"
    " and ven_ds_modelo <> '55'";
inline constexpr const char* kRawUnsentQuantityAtLocation = " and itemped.vei_cd_estoque = $2";

}  // namespace talvery::bench
