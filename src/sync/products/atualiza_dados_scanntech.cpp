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
#include "sync/common/envio.hpp"

namespace talvery::sync {

namespace {

using model::TScanntech;
using persistence::GenericDaoEngine;

constexpr std::string_view kMembro = "SCANNTECH";
constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_ALTERAR_SCANNTECH";

constexpr std::string_view kLocal =
    "select scn_cd_id_empresa, scn_cd_id_filial, scn_tm_hora_envio from empresa";
constexpr std::string_view kAltera =
    "update empresa set scn_cd_id_empresa = $1, scn_cd_id_filial = $2, scn_tm_hora_envio = $3";

// The last send the site recorded, when it is set and differs to the second from the cloud's
// ($1, as dataHora writes it). The company table has no key: its row is found where it stands.
constexpr std::string_view kUltimoEnvioLocal =
    "select ctid as linha, scn_ts_ultimo_envio from empresa"
    " where scn_ts_ultimo_envio > timestamp '1899-12-30 00:00:00'"
    " and to_char(scn_ts_ultimo_envio, 'YYYY/MM/DD HH24:MI:SS') <> $1";

// The company row's copy of the settings.
struct Local {
    int empresa = 0;
    int filial = 0;
    double horaEnvio = 0;
};

Local lerLocal() {
    const auto q = GenericDaoEngine::executaSql(kLocal, {});
    Local l;
    if (q.eof()) return l;
    l.empresa = q.asInteger("scn_cd_id_empresa");
    l.filial = q.asInteger("scn_cd_id_filial");
    l.horaEnvio = q.asDateTime("scn_tm_hora_envio").days();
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

// Local to cloud: the last send recorded on site, in the cloud's settings. Nothing marks it: the
// cloud's copy, compared at the next login, says whether it goes again.
void enviar(service::Tdmp& dmp, TScanntech& nuvem) {
    const auto pacote = [&nuvem](const Linha& empresa) -> Pacote {
        nuvem.scn_ts_ultimo_envio = empresa.dataHora("scn_ts_ultimo_envio");
        return nuvem.AsJsonObject(false, false);
    };
    const std::size_t aceitos =
        EnviaPendentes(dmp, {.tabela = "empresa",
                             .chave = {{"ctid", "linha"}},
                             .selecao = std::string(kUltimoEnvioLocal),
                             .parametros = {dataHora(nuvem.scn_ts_ultimo_envio.days())},
                             .rotina = kRotina,
                             .funcao = kFuncao,
                             .pacote = pacote});
    if (aceitos > 0) dmp.logRetorno("scn_ts_ultimo_envio scanntech atualizadoa");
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
            enviar(dmp, nuvem);
        } catch (const std::exception& erro) {
            dmp.logRetorno(std::string("erro SCANNTECH: ") + erro.what());
        }
    };
}

}  // namespace talvery::sync
