// The tank gauge going up: one new gauge registered per run, then the changes of the registered
// ones. The gauge's password travels in the packet and is masked in every log line.
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query_json.hpp"
#include "json/json.hpp"
#include "sync/common/aceite.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/registro_equipamento.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kIncluir = "INCLUIR_MEDIDOR_TANQUE";
constexpr std::string_view kAlterar = "ALTERAR_MEDIDOR_TANQUE";
constexpr std::string_view kCampoIdentificador = "MED_CD_MEDIDOR";
constexpr std::string_view kChaveLocal = "MED_CD_MEDIDOR";

#define TALVERY_MEDIDOR_COLUNAS                                                             \
    "med_ds_rede, med_ds_ip, med_ds_porta_socket, med_ds_porta_com, med_ds_bits_segundo,"   \
    " med_ds_paridade, med_ds_bitsdados, med_cd_unidade_negocio, med_ds_log, med_ds_tempo," \
    " med_ds_posicao, med_ds_protocolo, med_ds_lerdescarga, med_ds_usuario, med_ds_senha,"  \
    " med_ds_nome_base, med_ds_bitsparada, med_cd_idt"

// The local key comes last, to be taken off the packet.
const std::string kSqlNovos = "select " TALVERY_MEDIDOR_COLUNAS
                              ", med_cd_medidor from medidor_tanque where med_cd_medidor >= 0"
                              " and med_cd_idt is null order by med_cd_medidor";
const std::string kSqlAlterados = "select " TALVERY_MEDIDOR_COLUNAS
                                  " from medidor_tanque where med_cd_idt is not null"
                                  " and med_fl_integracaoweb = 'N' order by med_cd_idt";
#undef TALVERY_MEDIDOR_COLUNAS

const std::string kSqlConfirma =
    "update medidor_tanque set med_cd_idt = $1, med_fl_integracaoweb = 'S'"
    " where med_cd_medidor = $2";
const std::string kSqlIdentifica =
    "update medidor_tanque set med_cd_idt = $1 where med_cd_medidor = $2";
const std::string kSqlConfirmaAlteracao =
    "update medidor_tanque set med_fl_integracaoweb = 'S' where med_cd_idt = $1";

// Registers the first new gauge. A reply that the cloud did not accept, or that names no
// identifier above 0, leaves it new for the next run.
void registrarNovo(service::Tdmp& dmp, cloud::TJsonClientDataSet& medidores) {
    dmp.logRetorno("Envia Configurações TrevonWeb");
    const db::Result novos = dmp.Conect.exec(kSqlNovos);
    if (novos.rows() == 0) return;
    const int local = novos.getInt32(0, novos.column(kChaveLocal));
    json::Value pacote = persistence::UtilsJson::qryToJson(novos, 0);
    pacote.remove(kChaveLocal);
    const int codigo = RegistraEquipamento(dmp, kRotina, kIncluir, std::move(pacote), medidores,
                                           kCampoIdentificador);
    if (codigo <= 0) {
        dmp.logRetorno(
            "Medidor de tanque sem identificador na resposta da nuvem; fica para o "
            "próximo envio. Medidor: " +
            std::to_string(local));
        return;
    }
    const persistence::SqlParams valores{codigo, local};
    RegistraComoLido(dmp, kSqlConfirma, valores, kSqlIdentifica, valores,
                     LinhasLidas(dmp, novos, "medidor_tanque", {}, "med_cd_idt is null"), 0);
}

}  // namespace

void ConfirmaTrevonWeb(int med_cd_medidor, int piCodigoBancoLocal) {
    persistence::GenericDaoEngine::executaUpdateInsert(kSqlConfirma,
                                                       {med_cd_medidor, piCodigoBancoLocal});
}

void EnviarMedidorTanqueAlteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Medidor_Tanque configuração");
    const db::Result alterados = dmp.Conect.exec(kSqlAlterados);
    EnviaLinhasLidas(dmp, kRotina, kAlterar,
                     LinhasLidas(dmp, alterados, "medidor_tanque", {},
                                 "med_cd_idt is not null and med_fl_integracaoweb = 'N'"),
                     kSqlConfirmaAlteracao, "med_cd_idt");
}

Step EnviarTrevonWeb(service::Tdmp& dmp, cloud::TJsonClientDataSet& medidores) {
    return [&dmp, &medidores] {
        registrarNovo(dmp, medidores);
        EnviarMedidorTanqueAlteracao(dmp);
    };
}

}  // namespace talvery::sync
