// The nozzles' communication failures: each nozzle's last failure recorded once it is older than
// 15 whole minutes, then every recorded failure not yet notified sent to the cloud.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "sync/common/envio.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA";
constexpr std::int64_t kMinutosCarencia = 15;
constexpr double kSegundosDia = 86400.0;

// Failure times in whole seconds, as they are recorded, so that the "already recorded" test and
// the confirmation compare like with like. A nozzle code that is no integer has no failure row
// to be recorded under (bico null).
const std::string kSqlFalhas =
    "select b.codbom, b.bico, b.falha,"
    " not exists (select 1 from falha_integracao_bomba f where f.fib_cd_bico = b.bico"
    " and f.fib_ts_ultima_falha = b.falha) as nova"
    " from (select codbom, case when trim(codbom) ~ '^[0-9]{1,9}$' then trim(codbom)::int4 end"
    " as bico, date_trunc('second', bic_ts_ultima_falha) as falha from bombas"
    " where bic_ts_ultima_falha is not null) b order by b.bico, b.falha";
const std::string kSqlRegistra =
    "insert into falha_integracao_bomba (fib_cd_bico, fib_ts_ultima_falha) values ($1, $2)";
// The key names the row for its mark and is taken off the packet.
constexpr std::string_view kChave = "fib_cd_falha_integracao";
const std::string kSqlPendentes =
    "select fib_cd_bico, fib_ts_ultima_falha, fib_cd_falha_integracao from falha_integracao_bomba"
    " where fib_fl_integracao = 'N'";

Pacote pacoteFalha(const Linha& falha) {
    json::Value pacote = falha.json();
    pacote.remove("FIB_CD_FALHA_INTEGRACAO");
    return pacote;
}

// Whole minutes from `desde` to `ate`, both in days, counted on whole seconds.
std::int64_t minutosInteiros(double desde, double ate) {
    return std::llround((ate - desde) * kSegundosDia) / 60;
}

}  // namespace

void AtualizarFalhaIntegracao(service::Tdmp& dmp, const RelogioPista& agora) {
    dmp.logRetorno("Atualizar Tabela Falha_Integracao_Bomba!");
    const db::Result falhas = dmp.Conect.exec(kSqlFalhas);
    const double momento = agora();
    for (int row = 0; row < falhas.rows(); ++row) {
        if (!falhas.getBool(row, falhas.column("nova"))) continue;
        // The server's text of a whole-second time ("2026-04-06 08:30:00") is the value bound.
        const std::string falha = falhas.getText(row, falhas.column("falha"));
        if (falhas.isNull(row, falhas.column("bico"))) {
            dmp.logRetorno("Falha de bico não registrada: código de bico não numérico: " +
                           falhas.getText(row, falhas.column("codbom")));
            continue;
        }
        const double dias = falhas.getDateTime(row, falhas.column("falha")).days();
        if (minutosInteiros(dias, momento) <= kMinutosCarencia) continue;
        persistence::GenericDaoEngine::executaUpdateInsert(
            kSqlRegistra, {falhas.getInt32(row, falhas.column("bico")), falha});
    }
}

Step EnviarFalhaIntegracao(service::Tdmp& dmp, RelogioPista agora) {
    return [&dmp, agora = std::move(agora)] {
        AtualizarFalhaIntegracao(dmp, agora);
        dmp.logRetorno("Enviar Notificação de Falha de Comunicação com o Bico!");
        EnviaPendentes(dmp, {.tabela = "falha_integracao_bomba",
                             .chave = {{kChave}},
                             .selecao = kSqlPendentes,
                             .ordem = kChave,
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacoteFalha,
                             .marca = {"fib_fl_integracao = 'S'"}});
    };
}

}  // namespace talvery::sync
