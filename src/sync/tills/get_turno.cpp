// The till registration step.
#include "sync/tills/get_turno.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "model/company/funcionario_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "service/integration/depara.hpp"
#include "service/utils/utils.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CAIXA_INCLUIR";
constexpr std::string_view kTipoInclusao = "P";
// Shifts above this one are numbered one higher in the cloud.
constexpr int kUltimoTurnoIgual = 4;

// The cloud identifier of the employee of that code; 0 for an empty code or one no employee row
// holds.
std::int32_t idFuncionario(const std::string& matricula) {
    if (matricula.empty()) return 0;
    return model::TFuncionarioDao::ReadReferencia(matricula)->fun_cd_funcionario;
}

// One registration per till, however many of its activities list it: two would make two tills
// in the cloud, and the site would keep whichever came last. The listing that names an employee
// the site knows goes before one that names nobody (a pre-paid credit of an unknown employee, a
// code no employee row holds), the till's own operator before another employee, then the
// lowest code. A till listed only by listings that name nobody goes up under the operator its
// own row holds, not as employee 0, and keeps it.
std::string sqlRegistros(bool isPostgresSql) {
    return "select distinct on (l.cai_cd_caixa) l.cai_cd_caixa, l.dtmov, l.turno, l.codpdv,"
           " l.cai_ts_abertura,"
           " case when l.conhecido then l.matricula else '' end as funcionario_listado,"
           " case when l.conhecido then l.matricula else coalesce(f.MATRICULA, '') end"
           " as funcionario"
           " from (select r.*, coalesce(r.matricula, '') <> '' and coalesce((select max(u.IDT)"
           " from FUNCIONARIOS u where u.MATR = r.matricula), 0) > 0 as conhecido from (" +
           model::TCaixaDao::sqlCaixasParaIncluirWeb(isPostgresSql) +
           ") r (dtmov, turno, fechado, integracaoweb, codpdv, cai_cd_caixa, matricula,"
           " cai_ts_abertura)) l"
           " join FECHACAIXA f on f.CAI_CD_CAIXA = l.cai_cd_caixa"
           " order by l.cai_cd_caixa, l.conhecido desc,"
           " coalesce(l.matricula = f.MATRICULA, false) desc, l.matricula";
}

Pacote pacoteRegistro(service::Tdmp& dmp, const Linha& caixa) {
    json::Value pacote = json::Value::object();
    pacote.add("CAI_CD_FUNCIONARIO",
               json::Value::number(std::int64_t{idFuncionario(caixa.texto("funcionario"))}));
    pacote.add("CAI_CD_TURNO",
               json::Value::number(std::int64_t{CodigoTurno(caixa.texto("turno"))}));
    pacote.add("CAI_CD_PDV", json::Value::number(std::int64_t{service::TwsTalvery::PesquisaIDT(
                                 dmp, "PDV", caixa.texto("codpdv"))}));
    pacote.add("CAI_DT_MOVIMENTO", json::Value::string(dateText(caixa.dataHora("dtmov").days())));
    pacote.add("CAI_FL_TIPO_INCLUSAO", json::Value::string(std::string(kTipoInclusao)));
    pacote.add("CAI_TS_ABERTURA",
               json::Value::string(dateTimeText(caixa.dataHora("cai_ts_abertura").days())));
    return pacote;
}

// The till's cloud identifier from an accepted reply, read as a till; none (logged) when the
// reply was not accepted or holds none above 0: the till stays unregistered and is offered again
// next cycle.
std::int64_t identificadorCaixa(service::Tdmp& dmp, const RespostaEnvio& resposta,
                                const Linha& caixa) {
    const model::TCaixa::Integer idt = !resposta.aceito || resposta.retorno.texto.empty()
                                           ? 0
                                           : model::TCaixa(resposta.retorno.texto).cai_cd_caixa;
    if (idt < 1) {
        dmp.logRetorno("Caixa não registrado pela nuvem - Pdv: " + caixa.texto("codpdv") +
                       " - Data: " + dateText(caixa.dataHora("dtmov").days()) +
                       " - Turno: " + caixa.texto("turno"));
        return 0;
    }
    return idt;
}

}  // namespace

int CodigoTurno(std::string_view cai_ds_turno) {
    const int numero = utils::StrToInt(utils::SomenteNumeros(cai_ds_turno));
    return numero > kUltimoTurnoIgual ? numero + 1 : numero;
}

Step GetTurno(service::Tdmp& dmp) {
    return [&dmp] {
        // The identifier is stored whatever the till changed on its way (the cloud holds the
        // till from then on), with the employee the listing named; a till whose packet does not
        // build (a shift without a digit) waits alone.
        const auto identificador = [&dmp](const RespostaEnvio& r, const Linha& caixa) {
            return identificadorCaixa(dmp, r, caixa);
        };
        const Envio envio{
            .tabela = "fechacaixa",
            .chave = {{"CAI_CD_CAIXA", "cai_cd_caixa"}},
            .selecao = sqlRegistros(dmp.isPostgresSql),
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote = [&dmp](const Linha& caixa) { return pacoteRegistro(dmp, caixa); },
            .marca = {.conjunto = "IDT = $1, MATRICULA = coalesce(nullif($2, ''), MATRICULA)",
                      .identifica = "IDT = $1",
                      .valores = {"funcionario_listado"}},
            .identificador = identificador};
        EnvioEmCurso envios(dmp, envio);
        // A reply the cloud did not accept is logged as one without an identifier; a refusal is
        // logged as the engine logs any.
        EnviaPendentes(
            envios, {.aceita = [&identificador](const RespostaEnvio& r,
                                                const Linha& caixa) -> std::optional<std::int64_t> {
                const std::int64_t idt = identificador(r, caixa);
                if (idt < 1) return std::nullopt;
                return idt;
            }});
    };
}

}  // namespace talvery::sync
