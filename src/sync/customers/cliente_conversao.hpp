// The customer record as the cloud's customer dataset holds it, converted into the local
// CLIENTES row: one line per field of the mapping, then the rules that combine fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "json/json.hpp"
#include "model/customers/cliente_bean.hpp"

namespace talvery::sync {

// The suspension date a newly suspended customer gets.
inline constexpr int kAnoSuspensao = 2014;
inline constexpr int kMesSuspensao = 6;
inline constexpr int kDiaSuspensao = 20;

// Converts the current record of `jcds` (the customer dataset) into `cliente`, which holds the
// local row as it was read, so that the properties the mapping does not name keep their local
// values. `largura` is the customer-code width of the connected database. Every field of the
// mapping must be declared in the dataset. The pre-paid balance is stored as received: the
// unsent pre-paid sales are the caller's to subtract, once the code is known.
void ConverteCliente(const cloud::TJsonClientDataSet& jcds, model::TClienteBean& cliente,
                     std::int32_t largura);

// Each line of the mapping as the cloud's field and the property it fills, in the
// conversion's order: the names a customer record carries its members by.
std::vector<std::pair<std::string_view, std::string_view>> CamposDoCliente();

// The accumulated points the reply holds in SALDO_PREMIACAO.PCL_VL_PONTUACAO: a JSON number as
// it is, a text read with the decimal comma whatever the locale. A reply without it, or with a
// value of any other form, throws talvery::Error.
double PontuacaoAcumulada(const json::Value& pacote);

}  // namespace talvery::sync
