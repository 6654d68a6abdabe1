// Which failures leave one record out, and what the site and the cloud are told of it.
#include "sync/common/registro_recusado.hpp"

#include "core/error.hpp"
#include "framework/cloud/dataset/field.hpp"
#include "framework/persistence/entity.hpp"
#include "platform/database/errors.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRecusado = "Registro recusado pelo banco do site, deixado de fora: ";

}  // namespace

bool RecusaDoRegistro(const std::exception& erro) {
    if (const auto* banco = dynamic_cast<const db::DatabaseError*>(&erro)) {
        return banco->connectionUsable() && db::refusesValues(banco->sqlState());
    }
    return dynamic_cast<const RegistroSemCodigo*>(&erro) != nullptr ||
           dynamic_cast<const persistence::MemberLoadError*>(&erro) != nullptr ||
           dynamic_cast<const dataset::FieldConversionError*>(&erro) != nullptr;
}

bool DeixaDeForaRecusado(service::Tdmp& dmp, const std::exception& erro,
                         const RegistroBaixado& registro) {
    if (dynamic_cast<const RegistroEmEspera*>(&erro) != nullptr) {
        dmp.logRetorno(std::string(erro.what()) + ". Tabela: " + registro.tabela +
                       " chave: " + registro.chave);
        return true;
    }
    if (!RecusaDoRegistro(erro)) return false;
    const std::string linha = std::string(kRecusado) + erro.what() +
                              ". Tabela: " + registro.tabela + " chave: " + registro.chave;
    // The same record refused for the same reason is reported once; a new version from the
    // cloud (another digest) is reported again.
    const std::string relato =
        registro.tabela + '\n' + registro.chave + '\n' + registro.md5.value_or(erro.what());
    dmp.relataErroUmaVez(relato, linha);
    return true;
}

}  // namespace talvery::sync
