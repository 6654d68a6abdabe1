// The bank lookup by code against the cloud.
#include "sync/tills/consulta_banco.hpp"

#include <map>
#include <memory>
#include <string_view>

#include "json/json.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotinaBanco = "BANCO";
constexpr std::string_view kFuncaoConsultar = "CONSULTAR";
constexpr std::string_view kCampoCodigo = "BAN_DS_CODIGO_BANCO";

}  // namespace

model::TBanco::Integer ConsultaCodigoBanco(service::Tdmp& dmp, const std::string& codigo) {
    json::Value dados = json::Value::object();
    dados.add(std::string(kCampoCodigo), json::Value::string(codigo));
    const std::string retorno =
        service::TwsTalvery::EnviaPacote(dmp, kRotinaBanco, kFuncaoConsultar, dados, true, true);
    model::TBanco banco;
    banco.loadJSONString(retorno);
    return banco.ban_cd_banco;
}

model::ConsultaBanco ConsultaBancoNuvem(service::Tdmp& dmp) {
    return [&dmp](const std::string& codigo) { return ConsultaCodigoBanco(dmp, codigo); };
}

model::ConsultaBanco ConsultaBancoDoEnvio(service::Tdmp& dmp) {
    // The map sits behind a shared_ptr so that copies of the returned lookup fill and read the
    // same answers, and so that the lambda, whose captures are const, can still add to it.
    auto lidos = std::make_shared<std::map<std::string, model::TBanco::Integer>>();
    return [&dmp, lidos](const std::string& codigo) {
        const auto lido = lidos->find(codigo);
        if (lido != lidos->end()) return lido->second;
        // When this call throws, nothing is stored and the next call with that code asks the cloud
        // again.
        const model::TBanco::Integer banco = ConsultaCodigoBanco(dmp, codigo);
        // An answer of 0 is kept like any other: a bank the cloud gains later stays 0 here until a
        // new lookup is made.
        lidos->emplace(codigo, banco);
        return banco;
    };
}

}  // namespace talvery::sync
