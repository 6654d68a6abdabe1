// TAdministradoraDao: the administrators whose TEF brand awaits upload and the marking of a sent
// brand, and the lookup of an administrator by its local code.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/administradora.hpp"

namespace talvery::model {

class TAdministradoraDao : public persistence::TGenericDAO<TAdministradora> {
  public:
    // Rows flagged "S" that have a cloud identifier and a brand that is neither empty nor null.
    static List getBandeiraTefConfigurada();
    // The administrator with local code `pAdmDsReferencia`; with none, a fresh object whose
    // identifier is 0.
    static std::unique_ptr<TAdministradora> readReferencia(std::string_view pAdmDsReferencia);
    // The brand of administrator `pAdmCdAdministradora` reached the cloud: its flag set to "N"
    // by one statement, and nothing else written, so what the site changed meanwhile stays.
    static void ConfirmaBandeiraTefEnviada(TAdministradora::Integer pAdmCdAdministradora);
    // The same selection read as rows (logged), and the mark in class words (key $1), for the
    // upload that conditions the mark on what it read.
    static persistence::Query linhasBandeiraTefConfigurada();
    static constexpr std::string_view kSqlConfirmaBandeiraTef =
        "update TAdministradora set TAdministradora.adm_fl_bandeira_tef_configurada = 'N'"
        " where TAdministradora.adm_cd_administradora = $1";
};

}  // namespace talvery::model
