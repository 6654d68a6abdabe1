// The calibration upload: each calibration of a fueling in state "A", joined to its fueling and
// its till, sent as its query row with the calibrated quantity's own member.
#include <cstdint>
#include <ranges>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query_json.hpp"
#include "json/json.hpp"
#include "model/tills/caixa_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fuel/equipamento_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_AFERICAO";
constexpr std::string_view kMembroAfericao = "AFERICAO";

// A calibration goes with its till only: the join leaves out one whose till is missing, and
// one whose till waits for its registration waits with it, or it would be accepted without its
// till. The lookups by local code take the first match, so a code held twice cannot fail the
// query. Built on first use, once the till classes the wait names are registered.
const std::string& sqlAfericoes() {
    static const std::string sql =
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
    " where a.imprimiu = 'A' and a.tanque is not null and f.afe_fl_enviado = 'N' and not " +
    model::TCaixaDao::sqlCaixaNaoRegistrado("f.afe_dt_datamovimento", "f.afe_ds_turno",
                                            "f.afe_ds_pdv") +
    " order by f.afe_cd_id";
    return sql;
}

const std::string kSqlConfirma = "update afericao set afe_fl_enviado = 'S' where afe_cd_id = $1";

// What the packet computed from the calibration's own row.
const ColunaEnviada kCalculadas[] = {
    {"coalesce(afe_cd_id_descontinuidade, 0)", "abt_cd_substituicao"}};

std::string textoDe(const db::Result& r, int row, std::string_view coluna) {
    const int c = r.column(coluna);
    return r.isNull(row, c) ? std::string() : r.getText(row, c);
}

std::int64_t inteiroDe(const db::Result& r, int row, std::string_view coluna) {
    const int c = r.column(coluna);
    return r.isNull(row, c) ? 0 : r.getInt64(row, c);
}

// The query row, and the calibrated quantity's details when there is a quantity.
json::Value pacoteAfericao(const db::Result& r, int row) {
    json::Value pacote = persistence::UtilsJson::qryToJson(r, row);
    const double aferido = r.getDouble(row, r.column("aba_vl_volume_aferido"));
    if (aferido <= 0) return pacote;
    json::Value afericao = json::Value::object();
    afericao.add("ABA_CD_ABASTECIMENTO", json::Value::string(textoDe(r, row, "abt_cd_referencia")));
    afericao.add("ABA_VL_VOLUME_AFERIDO", json::Value::number(aferido));
    afericao.add("ABA_CD_FUNCIONARIO_AFERICAO",
                 json::Value::string(textoDe(r, row, "aba_cd_funcionario_afericao")));
    afericao.add("ABA_CD_CAIXA", json::Value::number(inteiroDe(r, row, "aba_cd_caixa")));
    afericao.add("ABA_DS_MOTIVO", json::Value::string(textoDe(r, row, "afe_ds_motivo")));
    afericao.add("ABA_CD_VELOCIDADE_BOMBA",
                 json::Value::number(inteiroDe(r, row, "aba_cd_velocidade_bomba")));
    pacote.add(std::string(kMembroAfericao), std::move(afericao));
    return pacote;
}

}  // namespace

Step EnviaAfericao(service::Tdmp& dmp) {
    return [&dmp] {
        const db::Result linhas = dmp.Conect.exec(sqlAfericoes());
        const LinhasLidas lidas(dmp, linhas, "afericao", kCalculadas, "afe_fl_enviado = 'N'");
        EnviaLinhas(
            dmp, kRotina, kFuncao, std::views::iota(0, linhas.rows()),
            [&](int row) { return pacoteAfericao(linhas, row); },
            [&](int row) {
                ConfirmaComoLido(dmp, kSqlConfirma, {ChaveLida(linhas, row, "afe_cd_id")},
                                 lidas, row);
            });
    };
}

}  // namespace talvery::sync
