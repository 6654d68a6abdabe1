// The device inventory: the hourly gate, this installation's registration and the upload of
// the unconfirmed rows by REST.
#include "sync/company/enviar_sistema_dispositivo.hpp"

#include <charconv>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "framework/cloud/utils_json.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "platform/database/result.hpp"
#include "service/utils/machine_identity.hpp"
#include "service/version.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kSufixoExecutavel = ".exe";
constexpr std::string_view kMembroCorpo = "dispositivoSistema";
constexpr std::string_view kMembroIdentificador = "SID_CD_SISTEMA_DISPOSITIVO";
// kParametroBanco and kParametroServidor must match the names left of "=" in parametrosConexao,
// because the insert looks its values up in those lines by name.
constexpr std::string_view kParametroBanco = "DataBase";
constexpr std::string_view kParametroServidor = "Server";
constexpr std::string_view kPrefixoLog = "SistemaGerenciamento - RegistrarSistemaDispositivo - ";

// When several rows match the same program and hardware address, the lowest sid_cd_codigo is
// taken, so each run settles on the same row.
constexpr const char* kSqlBusca =
    "select sid_cd_codigo from sistema_dispositivo where sid_ds_sistema = $1 and "
    "sid_ds_dispositivo_mac = $2 order by sid_cd_codigo limit 1";
// Clearing sid_bl_integracao puts the row back among those kSqlPendentes selects, so a registered
// installation goes up again on each run. Name, version, database and local addresses stay as the
// insert stored them.
constexpr const char* kSqlAtualiza =
    "update sistema_dispositivo set sid_bl_integracao = false, sid_ts_interacao = now(), "
    "sid_ds_ip_real = $1 where sid_cd_codigo = $2";
constexpr const char* kSqlInclui =
    "insert into sistema_dispositivo (sid_ds_sistema, sid_ds_dispositivo_mac, "
    "sid_ds_dispositivo_nome, sid_ds_versao, sid_ts_interacao, sid_ds_bd, sid_ds_ip_dispositivo, "
    "sid_ds_ip_bd, sid_ds_ip_real) values ($1, $2, $3, $4, now(), $5, $6, $7, $8)";
// A null flag counts as unconfirmed, the same as false. The query has no filter on this
// installation, so rows left by other programs or devices are sent too.
constexpr const char* kSqlPendentes =
    " select * from sistema_dispositivo where coalesce(sid_bl_integracao, false) = false ";
constexpr std::string_view kColunaIdentificador = "sid_cd_sistema_dispositivo";

// The body's members and the columns they carry, in the order the cloud reads them.
struct Membro {
    std::string_view chave;
    std::string_view coluna;
};
constexpr Membro kMembros[] = {
    {"sidCdSistemaDispositivo", "sid_cd_sistema_dispositivo"},
    {"sidDsSistema", "sid_ds_sistema"},
    {"sidDsDispositivoMac", "sid_ds_dispositivo_mac"},
    {"sidDsDispositivoNome", "sid_ds_dispositivo_nome"},
    {"sidDsVersao", "sid_ds_versao"},
    {"sidDsBd", "sid_ds_bd"},
    {"sidDsIpDispositivo", "sid_ds_ip_dispositivo"},
    {"sidDsIpBd", "sid_ds_ip_bd"},
    {"sidDsIpReal", "sid_ds_ip_real"},
};

// Four dot-separated numbers of one to three digits, each at most 255.
bool ipv4Pontuado(std::string_view texto) {
    int partes = 0;
    while (true) {
        // Without a further dot, ponto is npos and substr takes the whole remainder, which is how
        // the last part is read.
        const std::size_t ponto = texto.find('.');
        const std::string_view parte = texto.substr(0, ponto);
        unsigned valor = 0;
        const auto [fim, erro] = std::from_chars(parte.data(), parte.data() + parte.size(), valor);
        // from_chars stops at the first character that is no digit, so "12a" is caught by fim
        // falling short of the end. The size limit refuses "0001", which would otherwise read as
        // 1. An empty part refuses "1..2.3" and the trailing dot of "1.2.3.4.".
        if (parte.empty() || parte.size() > 3 || erro != std::errc() ||
            fim != parte.data() + parte.size() || valor > 255) {
            return false;
        }
        ++partes;
        // This must leave before the prefix is removed: npos + 1 wraps to 0, so nothing would be
        // cut and the same part would be read forever.
        if (ponto == std::string_view::npos) break;
        texto.remove_prefix(ponto + 1);
    }
    return partes == 4;
}

// The echo page's text when it is an address; a page holding none would otherwise be stored
// as the digits and dots it happens to contain.
std::string ipPublico(std::string_view enderecoEco, std::size_t limiteResposta) {
    std::string ip = utils::ObterIpPublico(enderecoEco, limiteResposta);
    return ipv4Pontuado(ip) ? ip : std::string();
}

// The local connection's parameters as the lines ObterParametroConexao reads; no password.
std::vector<std::string> parametrosConexao(const db::ConnectionParams& p) {
    return {"Server=" + p.host, "Port=" + p.port, "DataBase=" + p.dbname, "User_Name=" + p.user};
}

// Builds the body EnviaPendentes sends for one row: a single member, kMembroCorpo, holding the
// row's columns. Each value goes as JSON text, the numeric identifier included.
Pacote corpo(const Linha& linha) {
    json::Value registro = json::Value::object();
    for (const Membro& m : kMembros) {
        registro.set(std::string(m.chave), json::Value::string(linha.texto(m.coluna)));
    }
    json::Value corpo = json::Value::object();
    corpo.set(std::string(kMembroCorpo), std::move(registro));
    return corpo;
}

// Returns 0 for "no identifier", which covers a reply that is not a JSON object and a member that
// is not a plain number.
std::int32_t identificadorDaResposta(const std::string& retorno) {
    const auto pacote = json::tryParse(retorno);
    if (!pacote || !pacote->isObject()) return 0;
    const std::string texto = cloud::UtilsJson::getValueTag(*pacote, kMembroIdentificador);
    std::int32_t id = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), id);
    // The whole text must be consumed: "57" gives 57, while "57x", an empty text or a number
    // beyond 32 bits gives 0.
    return erro == std::errc() && fim == texto.data() + texto.size() ? id : 0;
}

// A row the cloud knows is confirmed under its identifier; one it does not, only once the reply
// names one. A row changed on its way keeps the identifier and goes up again as it now stands.
void enviaPendentes(service::Tdmp& dmp) {
    dmp.logRetorno("Enviar sistema_dispositivo");
    EnviaPendentes(
        dmp, {.tabela = "sistema_dispositivo",
              .chave = {{"sid_cd_codigo"}},
              .selecao = kSqlPendentes,
              .recurso = kRecursoSistemaDispositivo,
              .pacote = corpo,
              .marca = {.conjunto = "sid_bl_integracao = true, sid_cd_sistema_dispositivo = $1",
                        .identifica = "sid_cd_sistema_dispositivo = $1"},
              .identificador = [](const RespostaEnvio& resposta, const Linha& linha) {
                  // An identifier already stored wins over whatever the reply names; the reply is
                  // read only when the stored one is 0.
                  const std::int64_t conhecido = linha.inteiro64(kColunaIdentificador);
                  return conhecido != 0
                             ? conhecido
                             : std::int64_t{identificadorDaResposta(resposta.retorno.texto)};
              }});
}

}  // namespace

std::string NomeSistemaDispositivo() {
    std::string nome(service::kApplicationName);
    // The search resumes where the last suffix was erased, so "a.exe.exe" becomes "a". The match
    // is case-sensitive: ".EXE" stays.
    for (auto p = nome.find(kSufixoExecutavel); p != std::string::npos;
         p = nome.find(kSufixoExecutavel, p)) {
        nome.erase(p, kSufixoExecutavel.size());
    }
    return nome;
}

void RegistrarSistemaDispositivo(service::Tdmp& dmp, std::string_view enderecoEco,
                                 std::size_t limiteResposta) {
    dmp.logRetorno(std::string(kPrefixoLog) + "gerar lançamento");
    // Both are declared outside the try so that the handler can log the statement and values in
    // hand when the error came.
    std::string sql = kSqlBusca;
    persistence::SqlParams valores;
    try {
        const std::string sistema = NomeSistemaDispositivo();
        const std::string mac = utils::ObterMacAddress(0);
        valores = {sistema, mac};
        const db::Result achado = dmp.Conect.exec(sql, persistence::boundValues(valores));
        // No row and a code of 0 are treated alike: both lead to the insert.
        const std::int32_t codigo = achado.rows() == 0 ? 0 : achado.getInt32(0, 0);
        if (codigo != 0) {
            sql = kSqlAtualiza;
            valores = {ipPublico(enderecoEco, limiteResposta), codigo};
        } else {
            const auto parametros = parametrosConexao(dmp.ConectParams);
            sql = kSqlInclui;
            // The order follows $1 to $8 of kSqlInclui. The interaction time has no entry here,
            // since the statement fills it with now().
            valores = {sistema,
                       mac,
                       utils::ObterNomeComputador(),
                       std::string(service::kVersaoBuild),
                       utils::ObterParametroConexao(parametros, kParametroBanco),
                       utils::ObterIpLocal(),
                       utils::ObterParametroConexao(parametros, kParametroServidor),
                       ipPublico(enderecoEco, limiteResposta)};
        }
        // Logged before it runs, so the statement is on record even when the database refuses it.
        dmp.logRetorno(std::string(kPrefixoLog) + "executa - " +
                       persistence::renderForLog(sql, valores));
        dmp.Conect.exec(sql, persistence::boundValues(valores));
    } catch (const std::exception&) {
        // Not rethrown, so EnviarSistemaDispositivo still goes on to upload the pending rows after
        // a failed registration.
        dmp.logRetorno(std::string(kPrefixoLog) + "falha sql - " +
                       persistence::renderForLog(sql, valores));
    }
}

Step EnviarSistemaDispositivo(service::Tdmp& dmp, AmbienteDispositivo ambiente) {
    // Held by shared pointer, so copies of the step share one gate rather than each starting its
    // own hour.
    struct Estado {
        // When the last run began, on the steady clock; none before the first run.
        std::optional<std::chrono::steady_clock::time_point> inicio;
        // The same moment on the local clock, for the log.
        double HoraProcessamentoDispositivo = 0;
    };
    return [&dmp, ambiente = std::move(ambiente), estado = std::make_shared<Estado>()] {
        if (estado->inicio) {
            dmp.logRetorno(
                "último envio sistema_dispositivo: " +
                formatDateTime("dd/mm/yy hh:nn:ss", estado->HoraProcessamentoDispositivo));
            // The comparison is strict: after a run begun at 10:00:00, a call at 10:59:59 stops
            // here and one at 11:00:00 goes on.
            if (ambiente.relogio() < *estado->inicio + kIntervaloSistemaDispositivo) return;
        }
        // Set before the work, so a run whose upload throws still uses up its hour, and rows left
        // unconfirmed wait for the next run.
        estado->inicio = ambiente.relogio();
        estado->HoraProcessamentoDispositivo = ambiente.agora();
        // Registration comes first so that the row it inserts or marks unconfirmed can go up in
        // the same run.
        RegistrarSistemaDispositivo(dmp, ambiente.enderecoEco, ambiente.limiteResposta);
        enviaPendentes(dmp);
    };
}

}  // namespace talvery::sync
