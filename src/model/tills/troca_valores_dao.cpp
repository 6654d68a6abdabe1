// The pending and by-document reads of the value exchanges and their marking; values bound.
#include "model/tills/troca_valores_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

constexpr std::string_view kSqlPendentes =
    "select TTrocaValores.* from TTrocaValores where TTrocaValores.trv_fl_integracaoweb = 'N'";

}  // namespace

TTrocaValoresDao::List TTrocaValoresDao::ConsultaTrocasPendentes() {
    return readList(kSqlPendentes);
}

std::string_view TTrocaValoresDao::sqlPendentes() { return kSqlPendentes; }

std::unique_ptr<TTrocaValores> TTrocaValoresDao::ReadDocumento(std::string_view pOrdDsDocumento) {
    return ReadObject(
        "select TTrocaValores.* from TTrocaValores where TTrocaValores.trv_ds_documento = $1",
        {std::string(pOrdDsDocumento)});
}

bool TTrocaValoresDao::ConfirmaTrocaEnviada(Integer pTrvCdTrocaValores, Integer pTrvCdIdt) {
    if (pTrvCdIdt < 1) return false;
    executaUpdateInsert(
        "update TTrocaValores set TTrocaValores.trv_cd_idt = $1 ,"
        " TTrocaValores.trv_fl_integracaoweb = 'S'"
        " where TTrocaValores.trv_cd_troca_valores = $2",
        {pTrvCdIdt, pTrvCdTrocaValores});
    return true;
}

}  // namespace talvery::model
