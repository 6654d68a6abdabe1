// The sale document: the JSON object one pending sale travels in inside the sales packet. Its
// own form with every local reference replaced by a cloud identifier, then the items, the
// payments and the fixed series of sub-records, in the order the cloud reads them.
//
// What a caller gets: MontaDocumentoVenda(dmp, pVenda, empresa) returns the whole document, and
// leaves in pVenda the looked-up identifiers, the coupon number and the fueling order as sent.
// The database is not written, except the pseudo-series row of an electronic model that has
// none: that row is created and "Cadastrando ECF" goes to the error log (which ends the process
// outside the sales-only run; the restart lets the issuer registration send it first). Any
// failure - a query, a fueling-order lookup left with a server error or no reply - throws, and
// the sale stays pending as it was. Under the sales upload's reading (LeiturasDaVenda) each part
// takes the sale's rows and looked-up identifiers from what the upload read with the sale, and
// runs no statement; a document built alone reads them itself, the same values.
#pragma once

#include <string_view>

#include "json/json.hpp"
#include "model/sales/venda.hpp"
#include "service/dm_principal.hpp"
#include "service/empresa/empresa.hpp"

namespace talvery::sync {

// The local key (IDECF) of the fiscal issuer the sale's document names; 0 for none: an
// electronic model's own issuer, for a SAT receipt the issuer whose series is the device's
// serial (else the sale's own), the sale's own otherwise. Reads the SAT receipt of a SAT sale.
int EmissorDaVenda(const model::TVenda& venda);

// Part 1 of the document: the sale's JSON form after the issuer, coupon, till, customer,
// employee and fueling-order lookups; VEN_CD_VENDA never present; under
// `unn_bl_integra_por_pdv` VEN_DS_REFERENCIA last, holding the uuid.
json::Value getJsonVenda(service::Tdmp& dmp, model::TVenda& pVenda,
                         const service::TEmpresa& empresa);

// The sale's NFC-e form with XML_CANCELAMENTO when it has a cancellation XML, and its SAT form
// with the sale's cancellation reason.
json::Value getJsonObjectNfce(const model::TVenda& pVenda);
json::Value getJsonObjectSat(const model::TVenda& pVenda);

// NFCE for a cancelled sale of model exactly "65" that has an NFC-e row; SAT the same with "59".
void InsereNfceJson(json::Value& vVenda, const model::TVenda& pVenda);
void InsereSatJson(json::Value& vVenda, const model::TVenda& pVenda);

// Each adds its key only when its source has a value: CD_NOTA_EMPENHO, CCC_CD_CLIENTE_CENTRO_CUSTO,
// VMO_DS_MOTORISTA, VENDA_ENDERECO, and the registration's ven_ds_registro_app and
// ven_ds_registro_versao.
void InsereEmpenho(json::Value& vVenda, const model::TVenda& pVenda);
void InsereVendaCentroCusto(json::Value& vVenda, const model::TVenda& pVenda);
void InsereVendaMotorista(json::Value& vVenda, const model::TVenda& pVenda);
void InsereVendaEndereco(json::Value& vVenda, const model::TVenda& pVenda);
void InsereSistemaRegistro(json::Value& vVenda, const model::TVenda& pVenda);

// VENDA_VALOR, VENDA_CUPOM and VENDA_KIT, always present; rows also go to the hourly log.
void addJsonArrayVendaValor(service::Tdmp& dmp, json::Value& vJson, std::string_view psVenda);
void addJsonArrayVendaCupom(service::Tdmp& dmp, json::Value& vJson, std::string_view psVenda);
void addJsonArrayVendaKit(service::Tdmp& dmp, json::Value& vJson, std::string_view psVenda);
// VEN_JS_ABASTECE_AI when the sale has a fuel-app transaction row.
void addJsonVendaAbasteceAI(json::Value& vJson, std::string_view psVenda);
// VENDA_EMBARCACAO when a note of the sale names a boat customer.
void addJsonArrayVendaEmbarcacao(json::Value& vJson, std::string_view psVenda);

// The whole document of one sale, its 18 parts in order. `empresa` is the company record the
// upload read once for all its sales.
json::Value MontaDocumentoVenda(service::Tdmp& dmp, model::TVenda& pVenda,
                                const service::TEmpresa& empresa);

}  // namespace talvery::sync
