// The registration request of new forecourt equipment.
#include "sync/fuel/registro_equipamento.hpp"

#include <string>
#include <utility>

#include "sync/common/aceite.hpp"

namespace talvery::sync {

int RegistraEquipamento(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                        json::Value pacote, cloud::TJsonClientDataSet& dataset,
                        std::string_view campo) {
    const RespostaEnvio resposta = EnviaAceito(dmp, rotina, funcao, std::move(pacote));
    const std::string& retorno = resposta.retorno.texto;
    if (!resposta || retorno.empty()) return 0;
    dataset.LoadFromJson(retorno, true);
    if (dataset.IsEmpty()) return 0;
    return dataset.FieldByName(campo).AsInteger();
}

}  // namespace talvery::sync
