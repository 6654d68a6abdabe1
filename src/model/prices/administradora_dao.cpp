// The administrators' own queries.
#include "model/prices/administradora_dao.hpp"

#include <string>

namespace talvery::model {

TAdministradoraDao::List TAdministradoraDao::getBandeiraTefConfigurada() {
    return readList(
        "select *   from TAdministradora  where "
        "TAdministradora.adm_fl_bandeira_tef_configurada = $1"
        "   and TAdministradora.adm_cd_administradora is not null "
        "   and TAdministradora.adm_ds_bandeira_tef <> $2",
        {std::string("S"), std::string()});
}

std::unique_ptr<TAdministradora> TAdministradoraDao::readReferencia(
    std::string_view pAdmDsReferencia) {
    return ReadObject(
        "select *   from TAdministradora  where TAdministradora.adm_ds_referencia = $1",
        {std::string(pAdmDsReferencia)});
}

void TAdministradoraDao::ConfirmaBandeiraTefEnviada(TAdministradora::Integer pAdmCdAdministradora) {
    executaUpdateInsert(
        "update TAdministradora set TAdministradora.adm_fl_bandeira_tef_configurada = 'N'"
        " where TAdministradora.adm_cd_administradora = $1",
        {pAdmCdAdministradora});
}

}  // namespace talvery::model
