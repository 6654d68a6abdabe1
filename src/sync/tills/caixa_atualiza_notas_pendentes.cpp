// The pending-notes count of the tills.
#include "sync/tills/caixa_atualiza_notas_pendentes.hpp"

#include <cstdint>
#include <string>

#include "json/json.hpp"
#include "platform/database/result.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CAIXA_ATUALIZAR_NOTAS_PENDENTES";

// Per registered till, the count of its NFC-e still to go up, where it differs from the count
// last stored; only when no till has any, the open registered tills whose stored count is stale,
// to reset to 0. A till is one cloud identifier, whichever of its rows is marked: the row of the
// lowest local key stands for it.
const std::string kSqlContagens =
    "with com_notas as (select min(f.CAI_CD_CAIXA) as caixa_local, f.IDT as CAI_CD_CAIXA,"
    " coalesce(max(f.cai_cd_notas_pendentes), 0) as cai_cd_notas_pendentes,"
    " count(n.nfc_cd_pedido) as NOTAS_PENDENTES from FECHACAIXA f"
    " join PEDIDO p on p.dtem = f.DTMOV and p.pdv = f.CODPDV and p.turno = f.TURNO"
    " join NFCE n on n.nfc_cd_pedido = p.codi"
    " where f.IDT > 0 and n.nfc_fl_status in ('O', 'N') and n.nfc_fl_vintoraweb = 'N'"
    " group by f.IDT),"
    " sem_notas as (select min(f.CAI_CD_CAIXA) as caixa_local, f.IDT as CAI_CD_CAIXA,"
    " max(f.cai_cd_notas_pendentes) as cai_cd_notas_pendentes, 0 as NOTAS_PENDENTES"
    " from FECHACAIXA f where f.FECHADO = 'N' and f.IDT > 0 and f.cai_cd_notas_pendentes <> 0"
    " group by f.IDT)"
    " select * from com_notas where NOTAS_PENDENTES <> cai_cd_notas_pendentes"
    " union all select * from sem_notas where not exists (select 1 from com_notas)";

// The till's other rows of that cloud identifier take the count too.
const std::string kSqlContagemDosOutros =
    "update FECHACAIXA set cai_cd_notas_pendentes = $1 where IDT = $2 and CAI_CD_CAIXA <> $3";

Pacote pacoteContagem(const Linha& caixa) {
    json::Value pacote = json::Value::object();
    pacote.add("CAI_CD_CAIXA", json::Value::number(std::int64_t{caixa.inteiro("CAI_CD_CAIXA")}));
    pacote.add("CAI_CD_NOTAS_PENDENTES", json::Value::number(caixa.inteiro64("NOTAS_PENDENTES")));
    return pacote;
}

}  // namespace

Step CaixaAtualizaNotasPendentes(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Caixa - Atualiza Notas Pendentes");
        // The count is stored only once accepted, and as it went up: one the cloud did not take,
        // or one that changed on its way, goes again next cycle.
        EnviaPendentes(
            dmp,
            {.tabela = "fechacaixa",
             .chave = {{"CAI_CD_CAIXA", "caixa_local"}},
             .selecao = kSqlContagens,
             .rotina = kRotina,
             .funcao = kFuncao,
             .pacote = pacoteContagem,
             .marca = {.conjunto = "cai_cd_notas_pendentes = $1", .valores = {"NOTAS_PENDENTES"}},
             .marcada = [&dmp](const Linha& caixa, std::int64_t) {
                 dmp.Conect.exec(kSqlContagemDosOutros,
                                 persistence::boundValues({caixa.inteiro64("NOTAS_PENDENTES"),
                                                           caixa.inteiro("CAI_CD_CAIXA"),
                                                           caixa.inteiro("caixa_local")}));
                 return true;
             }});
    };
}

}  // namespace talvery::sync
