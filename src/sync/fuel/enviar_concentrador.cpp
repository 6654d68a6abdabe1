// The pump concentrator going up: one new concentrator registered per run, then the changes of
// the registered ones, which go up even when the registration failed.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "sync/common/envio.hpp"
#include "sync/fuel/equipamento_pista.hpp"
#include "sync/fuel/registro_equipamento.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kIncluir = "INCLUIR_CONCENTRADOR";
constexpr std::string_view kAlterar = "ALTERAR_CONCENTRADOR";
constexpr std::string_view kTabela = "concentrador";
constexpr std::string_view kCampoIdentificador = "CON_CD_CONCENTRADOR";
// The local code names the row; the packet carries it as CODIGO_CONCENTRADOR.
constexpr ColunaChave kCodigoLocal{"con_cd_codigo_local", "codigo_concentrador"};

#define TALVERY_CONCENTRADOR_COLUNAS                                                          \
    "con_ds_stringstatus, con_ds_ip, con_cd_porta_tcp, con_cd_porta_serial, con_fl_usa_rede," \
    " con_ds_modelo, con_ds_protocolo, con_ts_ultimaleitura, con_fl_dupla_identificacao,"     \
    " con_cd_tempo_retorno, con_bl_usa_cartao_preco, con_bl_encerrante_fiscal, con_ds_mac,"   \
    " con_cd_ultimo_reg, con_bl_leitura_abast_bloq, con_bl_dupla_identificacao,"              \
    " con_bl_abst_valor_zerado, con_cd_porta_tcp_aux, con_cd_limite_descontinuidade,"         \
    " con_bl_descartar_abast_bico, con_bl_ler_status, con_bl_verificar_data_caixa,"           \
    " con_bl_sincronizar_idf, con_cd_codigo_local as codigo_concentrador"

// A new concentrator goes only with its return time; one without it waits alone.
const std::string kSqlNovos = "select " TALVERY_CONCENTRADOR_COLUNAS
                              " from concentrador where con_cd_concentrador >= 0"
                              " and con_fl_integracaoweb = 'N' and con_cd_idt is null"
                              " and con_cd_tempo_retorno is not null";
const std::string kSqlAlterados = "select " TALVERY_CONCENTRADOR_COLUNAS
                                  ", con_cd_idt from concentrador where con_cd_idt is not null"
                                  " and con_fl_integracaoweb = 'N'";
#undef TALVERY_CONCENTRADOR_COLUNAS

const std::string kSqlConfirmaLocal =
    "update concentrador set con_cd_idt = $1, con_cd_concentrador = $1,"
    " con_fl_integracaoweb = 'S' where con_cd_codigo_local = $2";
const std::string kSqlConfirmaNuvem =
    "update concentrador set con_cd_idt = $1, con_fl_integracaoweb = 'S'"
    " where con_cd_concentrador = $1";

Pacote pacoteConcentrador(const Linha& concentrador) { return concentrador.json(); }

// Registers one new concentrator per run, the first, on the row that went up whatever its local
// code. A reply that the cloud did not accept, or that names no identifier above 0, leaves it new
// for the next run; one changed on its way keeps the identifier and goes up next as a change.
void registrarNovo(service::Tdmp& dmp, cloud::TJsonClientDataSet& concentradores) {
    dmp.logRetorno("Envia Configurações TrevonWeb");
    EnviaPendentes(dmp,
                   {.tabela = kTabela,
                    .chave = {kCodigoLocal},
                    .selecao = kSqlNovos,
                    .ordem = "codigo_concentrador",
                    .limite = 1,
                    .rotina = kRotina,
                    .funcao = kIncluir,
                    .pacote = pacoteConcentrador,
                    .marca = {.conjunto = "con_cd_idt = $1, con_cd_concentrador = $1,"
                                          " con_fl_integracaoweb = 'S'",
                              .identifica = "con_cd_idt = $1, con_cd_concentrador = $1"},
                    .identificador = IdentificadorDoEquipamento(
                        dmp, concentradores, kCampoIdentificador,
                        "Concentrador sem identificador na resposta da nuvem; fica para o próximo "
                        "envio. Código local: ",
                        kCodigoLocal.selecao)});
}

}  // namespace

void ConfirmaConcentrador(int pCodigoCocentrador, int piCodigoBancoLocal) {
    if (piCodigoBancoLocal != 0) {
        persistence::GenericDaoEngine::executaUpdateInsert(
            kSqlConfirmaLocal, {pCodigoCocentrador, piCodigoBancoLocal});
    } else {
        persistence::GenericDaoEngine::executaUpdateInsert(kSqlConfirmaNuvem, {pCodigoCocentrador});
    }
}

void EnviarConcentradorAlteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Concentrador");
    EnviaPendentes(dmp, {.tabela = kTabela,
                         .chave = {kCodigoLocal},
                         .selecao = kSqlAlterados,
                         .ordem = "codigo_concentrador",
                         .rotina = kRotina,
                         .funcao = kAlterar,
                         .pacote = pacoteConcentrador,
                         .marca = {"con_fl_integracaoweb = 'S'"}});
}

Step EnviarConcentrador(service::Tdmp& dmp, cloud::TJsonClientDataSet& concentradores) {
    return [&dmp, &concentradores] {
        std::exception_ptr erro;
        try {
            registrarNovo(dmp, concentradores);
        } catch (const std::exception&) {
            // The changes still go up; the registration's error reaches the cycle after them.
            // The end of the process (ProcessEnded) is no error to hold back.
            erro = std::current_exception();
        }
        EnviarConcentradorAlteracao(dmp);
        if (erro) std::rethrow_exception(erro);
    };
}

}  // namespace talvery::sync
