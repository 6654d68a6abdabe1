// The administrators' own queries.
#include "model/prices/administradora_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

constexpr std::string_view kSqlBandeiraTefConfigurada =
    "select *   from TAdministradora  where "
    "TAdministradora.adm_fl_bandeira_tef_configurada = $1"
    "   and TAdministradora.adm_cd_administradora is not null "
    "   and TAdministradora.adm_ds_bandeira_tef <> $2";

}  // namespace

TAdministradoraDao::List TAdministradoraDao::getBandeiraTefConfigurada() {
    return readList(kSqlBandeiraTefConfigurada, {std::string("S"), std::string()});
}

persistence::Query TAdministradoraDao::linhasBandeiraTefConfigurada() {
    return persistence::GenericDaoEngine::executaSqlRegistrado(
        kSqlBandeiraTefConfigurada, {std::string("S"), std::string()});
}

std::unique_ptr<TAdministradora> TAdministradoraDao::readReferencia(
    std::string_view pAdmDsReferencia) {
    return ReadObject(
        "select *   from TAdministradora  where TAdministradora.adm_ds_referencia = $1",
        {std::string(pAdmDsReferencia)});
}

void TAdministradoraDao::ConfirmaBandeiraTefEnviada(TAdministradora::Integer pAdmCdAdministradora) {
    executaUpdateInsert(kSqlConfirmaBandeiraTef, {pAdmCdAdministradora});
}

}  // namespace talvery::model
