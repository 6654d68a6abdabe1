// A Z reduction marked sent once the cloud accepted it: the upload's own mark, by day and printer.
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "sync/fiscal/envio_reducao.hpp"
#include "sync/fiscal/reducao_z.hpp"

namespace talvery::sync::fiscal {

bool ConfirmaReducaoExportado(service::Tdmp& dmp, std::string_view date, int id) {
    const std::optional<double> dia = tryStrToDate(date);
    if (!dia) throw ConversionError("'" + std::string(date) + "' is not a valid date");
    return MarcaPelaChave(dmp, EnvioDaReducao(dmp), {TDate(*dia), id});
}

}  // namespace talvery::sync::fiscal
