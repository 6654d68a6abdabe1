// Binds a cloud-bound dataset of a data module to its routine, function and connection, with
// its persistent fields in declaration order.
#pragma once

#include <initializer_list>

#include "framework/cloud/dataset/json_client_dataset.hpp"

namespace talvery::service {

inline void declarar(cloud::TJsonClientDataSet& ds, const char* rotina, const char* funcao,
                     cloud::TJsonConnection* conexao,
                     std::initializer_list<dataset::FieldDef> campos) {
    ds.Rotina = rotina;
    ds.Funcao = funcao;
    ds.JsonConnection = conexao;
    ds.AddFields(campos);
}

}  // namespace talvery::service
