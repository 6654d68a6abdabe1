// A Z reduction marked sent once the cloud accepted it.
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "framework/persistence/query.hpp"
#include "sync/fiscal/reducao_z.hpp"

namespace talvery::sync::fiscal {

bool ConfirmaReducaoExportado(service::Tdmp& dmp, std::string_view date, int id) {
    const std::optional<double> dia = tryStrToDate(date);
    if (!dia) throw ConversionError("'" + std::string(date) + "' is not a valid date");
    const db::Result r = dmp.Conect.execPrepared(
        "UPDATE SINTEGRAREG60M SET INTEGRACAOWEB = 'S' WHERE DATA = $1 AND IDECF = $2",
        persistence::boundValues({TDate(*dia), id}));
    return r.rowsAffected() > 0;
}

}  // namespace talvery::sync::fiscal
