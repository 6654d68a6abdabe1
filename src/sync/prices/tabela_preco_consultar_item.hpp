// tabelaPreco_consultar_item: one price table of the change-detection walk downloaded, rewritten
// or removed with its products, customers and terms; and the removal of one stored table with
// its three lists, which the business unit's clean-up shares.
#pragma once

#include "framework/persistence/entity.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's step for table PRE over `dmp`, which must outlive it. _DELETE removes the stored
// table's customers, terms and products, then the table. _INSERT and _UPDATE ask
// "PRODUTO_TABELA" / "CONSULTAR_VINTORA_V2" with {"PRT_CD_PRODUTO_TABELA": id} (logged), write
// the table, delete its customers, terms and products and insert the reply's "PRODUTOS",
// "CLIENTES" and "PRAZOS", each in one statement. One transaction; any error rolls it back and
// goes to the error log; a reply without a table writes nothing.
DownloadStep tabelaPreco_consultar_item(service::Tdmp& dmp);

// Deletes price table `prt_cd_produto_tabela`: its customers, terms and products, then its row.
void ExcluiTabelaPreco(persistence::TGenericEntity::Integer prt_cd_produto_tabela);

}  // namespace talvery::sync
