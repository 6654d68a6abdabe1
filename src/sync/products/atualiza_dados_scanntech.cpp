// The retail-data partner's settings: identifiers and send time down into empresa, the last
// send time up to the cloud, each only when the two sides differ to the second.
#include "sync/products/atualiza_dados_scanntech.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/datetime.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "model/products/scanntech.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TScanntech;
using persistence::GenericDaoEngine;

constexpr std::string_view kMembro = "SCANNTECH";
constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_ALTERAR_SCANNTECH";

constexpr std::string_view kLocal =
    "select scn_cd_id_empresa, scn_cd_id_filial, scn_tm_hora_envio, scn_ts_ultimo_envio from "
    "empresa";
constexpr std::string_view kAltera =
    "update empresa set scn_cd_id_empresa = $1, scn_cd_id_filial = $2, scn_tm_hora_envio = $3";

// The company row's copy of the settings.
struct Local {
    int empresa = 0;
    int filial = 0;
    double horaEnvio = 0;
    double ultimoEnvio = 0;
};

Local lerLocal() {
    const auto q = GenericDaoEngine::executaSql(kLocal, {});
    Local l;
    if (q.eof()) return l;
    l.empresa = q.asInteger("scn_cd_id_empresa");
    l.filial = q.asInteger("scn_cd_id_filial");
    l.horaEnvio = q.asDateTime("scn_tm_hora_envio").days();
    l.ultimoEnvio = q.asDateTime("scn_ts_ultimo_envio").days();
    return l;
}

// Times compared to the second: the column keeps fractions the cloud never sends.
std::string hora(double dias) {
    const DateTimeParts p = decodeDateTime(dias);
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return t;
}

std::string dataHora(double dias) {
    const DateTimeParts p = decodeDateTime(dias);
    char t[32];
    std::snprintf(t, sizeof t, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return t;
}

// Cloud to local: the identifiers and the send time, when the cloud names the company.
void baixar(service::Tdmp& dmp, const TScanntech& nuvem, const Local& local, double agora) {
    if (nuvem.scn_cd_id_empresa <= 0) return;
    const double horaNuvem = nuvem.scn_tm_hora_envio.days();
    if (local.empresa == nuvem.scn_cd_id_empresa && local.filial == nuvem.scn_cd_id_filial &&
        hora(local.horaEnvio) == hora(horaNuvem)) {
        return;
    }
    try {
        // Today's date before the time, as the site's other programs write the column.
        const std::string envio = dataHora(agora).substr(0, 10) + " " + hora(horaNuvem);
        // A value the company row refuses is left out as any downloaded record is.
        GravaNaRede(dmp, {"empresa", std::to_string(nuvem.scn_cd_unidade_negocio)}, [&] {
            GenericDaoEngine::executaUpdateInsert(
                kAltera, {nuvem.scn_cd_id_empresa, nuvem.scn_cd_id_filial, envio});
        });
    } catch (const std::exception& erro) {
        dmp.logRetorno(std::string("erro SCANNTECH-1: ") + erro.what());
    }
}

// Local to cloud: the last send recorded on site, when it is set and differs from the cloud's.
void enviar(service::Tdmp& dmp, TScanntech& nuvem, const Local& local) {
    if (local.ultimoEnvio <= 0) return;
    if (dataHora(local.ultimoEnvio) == dataHora(nuvem.scn_ts_ultimo_envio.days())) return;
    nuvem.scn_ts_ultimo_envio = TDateTime(local.ultimoEnvio);
    json::Value pacote = nuvem.AsJsonObject(false, false);
    // A send that failed is tried again next run: the two times still differ.
    service::TwsTalvery::EnviaPacoteBoolean(dmp, kRotina, kFuncao, pacote, true);
    dmp.logRetorno("scn_ts_ultimo_envio scanntech atualizadoa");
}

}  // namespace

LoginStep AtualizaDadosScanntech(service::Tdmp& dmp, std::function<double()> agora) {
    return [&dmp, agora = std::move(agora)](const std::string& retornoEmpresa) {
        dmp.logRetorno("Atualizando SCANNTECH ");
        try {
            const json::Value resposta = json::parse(retornoEmpresa);
            const json::Value* membro = resposta.isObject() ? resposta.find(kMembro) : nullptr;
            if (!membro) return;
            TScanntech nuvem{json::Value(*membro)};
            if (nuvem.scn_cd_unidade_negocio <= 0) return;
            const Local local = lerLocal();
            baixar(dmp, nuvem, local, agora());
            enviar(dmp, nuvem, local);
        } catch (const std::exception& erro) {
            dmp.logRetorno(std::string("erro SCANNTECH: ") + erro.what());
        }
    };
}

}  // namespace talvery::sync
