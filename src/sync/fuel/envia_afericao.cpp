// The calibration upload: each calibration of a fueling in state "A", joined to its fueling and
// its till, sent as its query row with the calibrated quantity's own member.
#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_AFERICAO";
constexpr std::string_view kMembroAfericao = "AFERICAO";

// A calibration goes with its till only: the join leaves out one whose till is missing. The
// lookups by local code take the first match, so a code held twice cannot fail the query.
const std::string kSqlAfericoes =
    "select a.pu as abt_vl_preco_unitario, f.afe_cd_id,"
    " f.afe_vl_litros as abt_vl_volume_abastecido, f.afe_ds_motivo,"
    " a.total as abt_vl_abastecimento, a.codcb as abt_ds_bico, a.controle as abt_cd_referencia,"
    " f.afe_vl_encerrante as abt_vl_encerrante,"
    " (select fa.idt from funcionarios fa where fa.matr = f.afe_ds_operador limit 1)"
    " as aba_cd_funcionario_afericao,"
    " (select fu.idt from funcionarios fu where fu.matr = case when coalesce(a.idfrentista, '')"
    " <> '' then a.idfrentista else f.afe_ds_operador end limit 1) as abt_cd_funcionario,"
    " a.string_full as abt_ds_string_full,"
    " (select b.idt from bombas b where b.codbom = f.afe_ds_codbomba limit 1) as abt_cd_bico,"
    " coalesce(f.afe_cd_id_descontinuidade, 0) as abt_cd_substituicao,"
    " (select t.idt from tanques t where t.codtan = a.tanque limit 1) as abt_cd_tanque,"
    " f.afe_dt_datafiscal + case when a.hora < time '00:00:01' then time '00:00:01'"
    " else a.hora end as abt_ts_abastecimento,"
    " f.afe_vl_quantidade_aferida as aba_vl_volume_aferido, c.idt as aba_cd_caixa,"
    " f.afe_cd_velocidade_bomba as aba_cd_velocidade_bomba"
    " from abastecimentos a"
    " join afericao f on f.afe_cd_abastecimento = a.controle"
    " and f.afe_vl_encerrante = a.encerrante"
    " join fechacaixa c on c.dtmov = f.afe_dt_datamovimento and c.codpdv = f.afe_ds_pdv"
    " and c.turno = f.afe_ds_turno"
    " where a.imprimiu = 'A' and a.tanque is not null and f.afe_fl_enviado = 'N'";

// The packet names the till: a calibration whose till waits for its registration waits with
// it, or it would be accepted without its till. The calibration's row relates it to the till.
const std::string kLigacaoCaixa =
    "exists (select 1 from afericao w where w.afe_cd_id = q.afe_cd_id"
    " and w.afe_dt_datamovimento = nomeado.DTMOV and w.afe_ds_pdv = nomeado.CODPDV"
    " and w.afe_ds_turno::text = nomeado.TURNO::text)";

std::string textoDe(const Linha& l, std::string_view coluna) {
    return l.nulo(coluna) ? std::string() : l.texto(coluna);
}

std::int64_t inteiroDe(const Linha& l, std::string_view coluna) {
    return l.nulo(coluna) ? 0 : l.inteiro64(coluna);
}

// The query row, and the calibrated quantity's details when there is a quantity.
Pacote pacoteAfericao(const Linha& l) {
    json::Value pacote = l.json();
    const double aferido = l.numero("aba_vl_volume_aferido");
    if (aferido <= 0) return pacote;
    json::Value afericao = json::Value::object();
    afericao.add("ABA_CD_ABASTECIMENTO", json::Value::string(textoDe(l, "abt_cd_referencia")));
    afericao.add("ABA_VL_VOLUME_AFERIDO", json::Value::number(aferido));
    afericao.add("ABA_CD_FUNCIONARIO_AFERICAO",
                 json::Value::string(textoDe(l, "aba_cd_funcionario_afericao")));
    afericao.add("ABA_CD_CAIXA", json::Value::number(inteiroDe(l, "aba_cd_caixa")));
    afericao.add("ABA_DS_MOTIVO", json::Value::string(textoDe(l, "afe_ds_motivo")));
    afericao.add("ABA_CD_VELOCIDADE_BOMBA",
                 json::Value::number(inteiroDe(l, "aba_cd_velocidade_bomba")));
    pacote.add(std::string(kMembroAfericao), std::move(afericao));
    return pacote;
}

}  // namespace

Step EnviaAfericao(service::Tdmp& dmp) {
    return [&dmp] {
        EnviaPendentes(dmp, {.tabela = "afericao",
                             .chave = {{"afe_cd_id"}},
                             .selecao = kSqlAfericoes,
                             .ordem = "afe_cd_id",
                             .nomeia = {{&CaixaNomeado(), kLigacaoCaixa}},
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacoteAfericao,
                             .marca = {"afe_fl_enviado = 'S'"}});
    };
}

}  // namespace talvery::sync
