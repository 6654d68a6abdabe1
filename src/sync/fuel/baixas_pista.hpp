// The forecourt master data coming down: nozzles with their terminal links and tanks from the
// change-detection walk, the calibration cards rebuilt on every run, and the tank gauge and the
// concentrator filled while their tables are empty. Each in one frame begun first.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

// The walk's step for table BIC ("BICO_CONSULTAR_ITEM"): local references from the cloud
// identifiers, the meter flag inverted, the pump reference asked of `bombas`, the payment terms
// as local references, and the terminal links of a non-empty lista_pdv replacing the stored
// ones. A lista_pdv that is not a list of terminal identifiers fails the record. An inserted
// nozzle is in step (bic_fl_integracaoweb "S"); an update keeps the stored flag and a pending
// multiplier.
DownloadStep bico_consultar_item(service::Tdmp& dmp, cloud::TJsonClientDataSet& bombas);

// The walk's step for table TAN (GET "TANQUE/{id}/PDV"): without the fuel movement book, no
// book product and stock 0; with it, the open litres taken off the book stock.
DownloadStep tanque_consultar_item(service::Tdmp& dmp);

// What names a tank by its code: the rows that move with a new code (TrocaCodigo).
const Referencias& ReferenciasDoCodigoDoTanque();

// The calibration cards ("CARTAO_IDENTIFID_COMBOBOX", type "A") written over the emptied table,
// only after a request the cloud answered with success.
Step AtualizaCartaoAfericao(service::Tdmp& dmp);

// While medidor_tanque has no row (or owes gauges, Devidos): the gauges of
// "MEDIDOR_TANQUE"/"CONSULTAR" inserted record by record and marked registered under their own
// number.
Step AtualizaMedidorTanque(service::Tdmp& dmp);

// While concentrador has no row (or owes concentrators, Devidos): the concentrators of
// "CONCENTRADOR"/"CONSULTAR" inserted record by record and marked registered under their own
// code.
Step AtualizaConcentrador(service::Tdmp& dmp);

}  // namespace talvery::sync
