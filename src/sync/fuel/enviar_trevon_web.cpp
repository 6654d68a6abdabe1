// The tank gauge going up: one new gauge registered per run, then the changes of the registered
// ones. The gauge's password travels in the packet and is masked in every log line.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "json/json.hpp"
#include "sync/common/envio.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/registro_equipamento.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kIncluir = "INCLUIR_MEDIDOR_TANQUE";
constexpr std::string_view kAlterar = "ALTERAR_MEDIDOR_TANQUE";
constexpr std::string_view kTabela = "medidor_tanque";
constexpr std::string_view kCampoIdentificador = "MED_CD_MEDIDOR";
constexpr std::string_view kChaveLocal = "MED_CD_MEDIDOR";

// The local key comes last: it names the row for its mark and is taken off the packet.
#define TALVERY_MEDIDOR_COLUNAS                                                        \
    "select med_ds_rede, med_ds_ip, med_ds_porta_socket, med_ds_porta_com,"            \
    " med_ds_bits_segundo, med_ds_paridade, med_ds_bitsdados, med_cd_unidade_negocio," \
    " med_ds_log, med_ds_tempo, med_ds_posicao, med_ds_protocolo, med_ds_lerdescarga," \
    " med_ds_usuario, med_ds_senha, med_ds_nome_base, med_ds_bitsparada, med_cd_idt,"  \
    " med_cd_medidor from medidor_tanque"

const std::string kSqlNovos =
    TALVERY_MEDIDOR_COLUNAS " where med_cd_medidor >= 0 and med_cd_idt is null";
const std::string kSqlAlterados =
    TALVERY_MEDIDOR_COLUNAS " where med_cd_idt is not null and med_fl_integracaoweb = 'N'";
#undef TALVERY_MEDIDOR_COLUNAS

const std::string kSqlConfirma =
    "update medidor_tanque set med_cd_idt = $1, med_fl_integracaoweb = 'S'"
    " where med_cd_medidor = $2";

Pacote pacoteMedidor(const Linha& medidor) {
    json::Value pacote = medidor.json();
    pacote.remove(kChaveLocal);
    return pacote;
}

// Registers one new gauge per run, the first. A reply that the cloud did not accept, or that names
// no identifier above 0, leaves it new for the next run; one changed on its way keeps the
// identifier and goes up next as a change.
void registrarNovo(service::Tdmp& dmp, cloud::TJsonClientDataSet& medidores) {
    dmp.logRetorno("Envia Configurações TrevonWeb");
    EnviaPendentes(dmp,
                   {.tabela = kTabela,
                    .chave = {{"med_cd_medidor"}},
                    .selecao = kSqlNovos,
                    .ordem = "med_cd_medidor",
                    .limite = 1,
                    .rotina = kRotina,
                    .funcao = kIncluir,
                    .pacote = pacoteMedidor,
                    .marca = {.conjunto = "med_cd_idt = $1, med_fl_integracaoweb = 'S'",
                              .identifica = "med_cd_idt = $1"},
                    .identificador = IdentificadorDoEquipamento(
                        dmp, medidores, kCampoIdentificador,
                        "Medidor de tanque sem identificador na resposta da nuvem; fica para o "
                        "próximo envio. Medidor: ",
                        "med_cd_medidor")});
}

}  // namespace

void ConfirmaTrevonWeb(int med_cd_medidor, int piCodigoBancoLocal) {
    persistence::GenericDaoEngine::executaUpdateInsert(kSqlConfirma,
                                                       {med_cd_medidor, piCodigoBancoLocal});
}

void EnviarMedidorTanqueAlteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Medidor_Tanque configuração");
    EnviaPendentes(dmp, {.tabela = kTabela,
                         .chave = {{"med_cd_medidor"}},
                         .selecao = kSqlAlterados,
                         .ordem = "med_cd_idt",
                         .rotina = kRotina,
                         .funcao = kAlterar,
                         .pacote = pacoteMedidor,
                         .marca = {"med_fl_integracaoweb = 'S'"}});
}

Step EnviarTrevonWeb(service::Tdmp& dmp, cloud::TJsonClientDataSet& medidores) {
    return [&dmp, &medidores] {
        registrarNovo(dmp, medidores);
        EnviarMedidorTanqueAlteracao(dmp);
    };
}

}  // namespace talvery::sync
