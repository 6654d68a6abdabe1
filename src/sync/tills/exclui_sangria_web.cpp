// The removed withdrawals, sent to the cloud as one array.
#include <string>

#include "framework/persistence/query_json.hpp"
#include "platform/database/result.hpp"
#include "sync/common/aceite.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "EXCLUIR_CAIXA_RETIRADA";

// The removals keep their shift as an integer, the tills as text: compared as text.
const std::string kSqlExclusoes =
    "select s.controle as cre_cd_referencia, s.cre_ds_uuid"
    " from SANGRIA_EXCLUSAO s"
    " join FECHACAIXA f on f.DTMOV = s.dtmov and f.TURNO = cast(s.turno as text)"
    "  and f.CODPDV = s.codpdv and f.IDT is not null"
    " join FUNCIONARIOS fu on fu.MATR = s.operador"
    " where s.integracaoweb = 'N'";

const std::string kSqlConfirmaExclusao =
    "update SANGRIA_EXCLUSAO set INTEGRACAOWEB = 'S' where CONTROLE = $1";

}  // namespace

void ExcluiSangriaWeb(service::Tdmp& dmp) {
    dmp.logRetorno("Excluindo Sangria");
    const db::Result exclusoes = dmp.Conect.exec(kSqlExclusoes);
    if (exclusoes.rows() == 0) return;
    // One answer for the whole array: refused, every removal goes again next cycle.
    if (!EnviaAceito(dmp, kRotina, kFuncao, persistence::UtilsJson::qryToJsonArray(exclusoes))) {
        return;
    }
    const LinhasLidas lidas(dmp, exclusoes, "sangria_exclusao", {}, "integracaoweb = 'N'");
    for (int row = 0; row < exclusoes.rows(); ++row) {
        ConfirmaComoLido(dmp, kSqlConfirmaExclusao,
                         {ChaveLida(exclusoes, row, "cre_cd_referencia")}, lidas, row);
    }
}

}  // namespace talvery::sync
