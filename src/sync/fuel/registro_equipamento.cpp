// The registration reply of new forecourt equipment.
#include "sync/fuel/registro_equipamento.hpp"

#include <string>

namespace talvery::sync {

// The returned function reads one registration reply each time it is called. It keeps `dmp` and
// `dataset` by reference and the three texts as views, so all of them must outlive it.
std::function<std::int64_t(const RespostaEnvio&, const Linha&)> IdentificadorDoEquipamento(
    service::Tdmp& dmp, cloud::TJsonClientDataSet& dataset, std::string_view campo,
    std::string_view aviso, std::string_view colunaLocal) {
    return [&dmp, &dataset, campo, aviso, colunaLocal](const RespostaEnvio& resposta,
                                                       const Linha& linha) -> std::int64_t {
        std::int64_t id = 0;
        const std::string& retorno = resposta.retorno.texto;
        // An empty reply is not loaded, so `id` stays 0.
        if (!retorno.empty()) {
            dataset.LoadFromJson(retorno, true);
            if (!dataset.IsEmpty()) id = dataset.FieldByName(campo).AsInteger();
        }
        // An identifier of 0 or below is logged and returned as read.
        if (id <= 0) dmp.logRetorno(std::string(aviso) + linha.texto(colunaLocal));
        return id;
    };
}

}  // namespace talvery::sync
