// The till registration step.
#include "sync/tills/get_turno.hpp"

#include <set>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "model/company/funcionario_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "service/integration/depara.hpp"
#include "service/utils/utils.hpp"
#include "sync/common/aceite.hpp"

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

// The employee a listing names: its code when an employee row holds it, else none ("").
std::string funcionarioDaListagem(const model::TCaixa& caixa) {
    return idFuncionario(caixa.cai_ds_funcionario) > 0 ? caixa.cai_ds_funcionario
                                                        : std::string();
}

// A listing that names no employee goes up with the operator the till's own row holds, not as
// employee 0.
json::Value pacoteRegistro(service::Tdmp& dmp, const model::TCaixa& caixa) {
    std::string matricula = funcionarioDaListagem(caixa);
    if (matricula.empty()) {
        matricula = model::TCaixaDao::Read(caixa.cai_cd_caixa_referencia)->cai_ds_funcionario;
    }
    json::Value pacote = json::Value::object();
    pacote.add("CAI_CD_FUNCIONARIO", json::Value::number(std::int64_t{idFuncionario(matricula)}));
    pacote.add("CAI_CD_TURNO", json::Value::number(std::int64_t{CodigoTurno(caixa.cai_ds_turno)}));
    pacote.add("CAI_CD_PDV", json::Value::number(std::int64_t{
                                 service::TwsTalvery::PesquisaIDT(dmp, "PDV", caixa.cai_ds_pdv)}));
    pacote.add("CAI_DT_MOVIMENTO", json::Value::string(dateText(caixa.cai_dt_movimento.days())));
    pacote.add("CAI_FL_TIPO_INCLUSAO", json::Value::string(std::string(kTipoInclusao)));
    pacote.add("CAI_TS_ABERTURA", json::Value::string(dateTimeText(caixa.cai_ts_abertura.days())));
    return pacote;
}

// The listings to register, in list order. A till listed with an employee goes up under that
// employee alone: its listing that names none (a pre-paid credit of an unknown employee, a code
// no employee row holds) would register it once more, and the cloud would keep whichever came
// last. Such a listing goes up only when it is the till's one listing.
std::vector<const model::TCaixa*> listagensParaRegistrar(const model::TCaixaDao::List& caixas) {
    std::set<model::TCaixa::Integer> comFuncionario;
    for (const auto& caixa : caixas) {
        if (!funcionarioDaListagem(*caixa).empty()) {
            comFuncionario.insert(caixa->cai_cd_caixa_referencia);
        }
    }
    std::vector<const model::TCaixa*> registrar;
    std::set<model::TCaixa::Integer> semFuncionario;
    for (const auto& caixa : caixas) {
        // Two listings that name nobody (an unknown pre-paid employee, a code no row holds) are
        // one registration under the till's own operator.
        if (funcionarioDaListagem(*caixa).empty() &&
            (comFuncionario.contains(caixa->cai_cd_caixa_referencia) ||
             !semFuncionario.insert(caixa->cai_cd_caixa_referencia).second)) {
            continue;
        }
        registrar.push_back(caixa.get());
    }
    return registrar;
}

}  // namespace

int CodigoTurno(std::string_view cai_ds_turno) {
    const int numero = utils::StrToInt(utils::SomenteNumeros(cai_ds_turno));
    return numero > kUltimoTurnoIgual ? numero + 1 : numero;
}

Step GetTurno(service::Tdmp& dmp) {
    return [&dmp] {
        const auto caixas = model::TCaixaDao::getCaixasParaIncluirWeb(dmp.isPostgresSql);
        for (const model::TCaixa* caixa : listagensParaRegistrar(caixas)) {
            // A reply the cloud did not accept registers nothing, nor does one without an
            // identifier: the till stays unregistered and is offered again next cycle.
            const RespostaEnvio resposta =
                EnviaAceito(dmp, kRotina, kFuncao, pacoteRegistro(dmp, *caixa));
            const std::string& retorno = resposta.retorno.texto;
            const model::TCaixa::Integer idt =
                resposta && !retorno.empty() ? model::TCaixa(retorno).cai_cd_caixa : 0;
            if (!model::TCaixaDao::ConfirmaCaixaRegistrado(caixa->cai_cd_caixa_referencia, idt,
                                                           funcionarioDaListagem(*caixa))) {
                dmp.logRetorno("Caixa não registrado pela nuvem - Pdv: " + caixa->cai_ds_pdv +
                               " - Data: " + dateText(caixa->cai_dt_movimento.days()) +
                               " - Turno: " + caixa->cai_ds_turno);
            }
        }
    };
}

}  // namespace talvery::sync
