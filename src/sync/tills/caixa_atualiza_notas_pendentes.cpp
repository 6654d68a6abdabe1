// The pending-notes count of the tills.
#include "sync/tills/caixa_atualiza_notas_pendentes.hpp"

#include <cstdint>
#include <string>

#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "sync/common/aceite.hpp"

namespace talvery::sync {

namespace {

using persistence::Query;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CAIXA_ATUALIZAR_NOTAS_PENDENTES";

// Per registered till, the count of its NFC-e still to go up.
const std::string kSqlComNotas =
    "select f.IDT as CAI_CD_CAIXA, max(f.cai_cd_notas_pendentes) as cai_cd_notas_pendentes,"
    " count(n.nfc_cd_pedido) as NOTAS_PENDENTES from FECHACAIXA f"
    " join PEDIDO p on p.dtem = f.DTMOV and p.pdv = f.CODPDV and p.turno = f.TURNO"
    " join NFCE n on n.nfc_cd_pedido = p.codi"
    " where f.IDT > 0 and n.nfc_fl_status in ('O', 'N') and n.nfc_fl_vintoraweb = 'N'"
    " group by f.IDT";
// The open registered tills whose stored count is stale, to reset to 0.
const std::string kSqlSemNotas =
    "select f.IDT as CAI_CD_CAIXA, max(f.cai_cd_notas_pendentes) as cai_cd_notas_pendentes,"
    " 0 as NOTAS_PENDENTES from FECHACAIXA f"
    " where f.FECHADO = 'N' and f.IDT > 0 and f.cai_cd_notas_pendentes <> 0 group by f.IDT";
const std::string kSqlGravaContagem =
    "update FECHACAIXA set cai_cd_notas_pendentes = $1 where IDT = $2";

}  // namespace

Step CaixaAtualizaNotasPendentes(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Caixa - Atualiza Notas Pendentes");
        Query q(dmp.Conect.exec(kSqlComNotas));
        if (q.eof()) q = Query(dmp.Conect.exec(kSqlSemNotas));
        for (; !q.eof(); q.next()) {
            const std::int64_t notas = q.asLargeInt("NOTAS_PENDENTES");
            if (notas == q.asLargeInt("cai_cd_notas_pendentes")) continue;
            const std::int32_t caixa = q.asInteger("CAI_CD_CAIXA");
            json::Value pacote = json::Value::object();
            pacote.add("CAI_CD_CAIXA", json::Value::number(std::int64_t{caixa}));
            pacote.add("CAI_CD_NOTAS_PENDENTES", json::Value::number(notas));
            // Stored only once accepted: a count the cloud did not take goes again next cycle.
            if (!EnviaAceito(dmp, kRotina, kFuncao, std::move(pacote))) continue;
            dmp.Conect.exec(kSqlGravaContagem, persistence::boundValues({notas, caixa}));
        }
    };
}

}  // namespace talvery::sync
