// The registration of fiscal issuers and SAT devices, and the uploads of changed devices and of
// the device each changed till uses.
#include "sync/fiscal/emissores_fiscais.hpp"

#include <cstdint>
#include <string>

#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "json/json.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kRotinaEcf = "ECF";
constexpr std::string_view kFuncaoEcf = "INCLUIR";
constexpr std::string_view kFuncaoIncluirSat = "INCLUIR_SAT_EQUIPAMENTO";
constexpr std::string_view kFuncaoAlterarSat = "ALTERAR_SAT_EQUIPAMENTO";
constexpr std::string_view kFuncaoPdvSat = "ALTERAR_PDV_COM_SAT_EQUIPAMENTO";
constexpr std::string_view kCampoIdentificador = "sae_cd_sat_equipamento";
constexpr std::string_view kChaveSat = "sae_cd_referencia";

// A registration stores the cloud's identifier; a row changed on its way keeps it as well: the
// cloud holds the issuer, and registering it again would make a second one.
constexpr Marca kRegistroEcf{.conjunto = "IDT = $1", .identifica = "IDT = $1"};
constexpr Marca kRegistroSat{.conjunto = "SAE_CD_IDT = $1", .identifica = "SAE_CD_IDT = $1"};

// The columns of a device as both of its packets carry them.
constexpr std::string_view kColunasSat =
    "select SAE_CD_SAT_EQUIPAMENTO as sae_cd_referencia, SAE_DS_SAT_EQUIPAMENTO,"
    " SAE_TX_CHAVE_AC, SAE_TX_CODIGO_ATIVACAO, SAE_DS_TCP_IP, SAE_DS_PORTA_TCP,"
    " SAE_DS_MFE_CHAVE_REQUISICAO, SAE_DS_MFE_CHAVE_ACESSO_VALIDADOR";

const std::string kSqlSatNovos =
    std::string(kColunasSat) + " from SAT_EQUIPAMENTO where SAE_CD_IDT is null or SAE_CD_IDT = 0";
// A device whose identifier is still 0 is not registered: as a change it would name device 0.
const std::string kSqlSatAlterados = std::string(kColunasSat) +
                                     ", SAE_CD_IDT as sae_cd_sat_equipamento from SAT_EQUIPAMENTO"
                                     " where SAE_CD_IDT > 0 and sae_fl_integracaoweb = 'N'";
// The till's local device code is read beside the packet, not sent: it links the till to the
// device it names, which the till waits for until the device has its cloud identifier (sent
// before, it would name device 0 and clear the till's flag).
constexpr std::string_view kDispositivoLocal = "pdv_cd_sat_local";
const std::string kSqlPdvsAlterados =
    "select p.IDT as pdv_cd_pdv, s.SAE_CD_IDT as pdv_cd_sat_equipamento,"
    " p.pdv_cd_sat_equipamento as " +
    std::string(kDispositivoLocal) +
    " from PDV p"
    " join SAT_EQUIPAMENTO s on s.SAE_CD_SAT_EQUIPAMENTO = p.pdv_cd_sat_equipamento"
    " where p.pdv_cd_sat_equipamento is not null and p." +
    std::string(kPdvDoSite.condicao);
const std::string kDispositivoDoPdv =
    "nomeado.SAE_CD_SAT_EQUIPAMENTO = q." + std::string(kDispositivoLocal);

Pacote pacoteDaLinha(const Linha& linha) { return linha.json(); }

// The cloud identifier of the device the reply holds, 0 when it holds none.
int identificadorSat(cloud::TJsonClientDataSet& satEquipamento, const std::string& retorno) {
    satEquipamento.CreateDataSet();
    if (!satEquipamento.Active()) satEquipamento.dataset::ClientDataSet::Open();
    satEquipamento.LoadFromJson(retorno, true);
    if (satEquipamento.IsEmpty()) return 0;
    const dataset::Field& campo = satEquipamento.FieldByName(kCampoIdentificador);
    return campo.IsNull() ? 0 : campo.AsInteger();
}

}  // namespace

Step IncluirRegistrosWeb(service::Tdmp& dmp, const Steps& passos) {
    return [&dmp, &passos] {
        dmp.logRetorno("ECF");
        passos.IncluirEcf();
        dmp.logRetorno("Alteração de Preco - Enviar");
        passos.EnviarTrocaDePrecos();
        dmp.logRetorno("Alteração de Preco");
        passos.InlcuirAlteraPreco();
    };
}

Step IncluirEcf(service::Tdmp& dmp) {
    return [&dmp] {
        EnviaPendentes(
            dmp,
            {.tabela = "ECF",
             .chave = {{.coluna = "IDECF"}},
             .selecao = std::string(model::TEcfDao::kSqlParaIncluirWeb),
             .rotina = kRotinaEcf,
             .funcao = kFuncaoEcf,
             .pacote = [](const Linha& ecf) { return ecf.entidade<model::TEcf>()->AsJsonObject(); },
             .marca = kRegistroEcf,
             // The reply is the issuer as the cloud stored it, its identifier among it.
             .identificador =
                 [&dmp](const RespostaEnvio& resposta, const Linha& linha) {
                     const auto ecf = linha.entidade<model::TEcf>();
                     ecf->loadJSONString(resposta.retorno.texto);
                     if (ecf->ecf_cd_ecf > 0) return std::int64_t{ecf->ecf_cd_ecf};
                     dmp.logRetorno("ECF não registrado pela nuvem - IDECF: " + linha.chave());
                     return std::int64_t{0};
                 }});
    };
}

namespace {

// The devices still to register, and the mark that stores the cloud's identifier of one.
Envio registroSat() {
    return {.tabela = "SAT_EQUIPAMENTO",
            .chave = {{"SAE_CD_SAT_EQUIPAMENTO", kChaveSat}},
            .selecao = kSqlSatNovos,
            .rotina = kRotina,
            .funcao = kFuncaoIncluirSat,
            .pacote = pacoteDaLinha,
            .marca = kRegistroSat};
}

}  // namespace

Step EnviarEquipamentoSat(service::Tdmp& dmp, cloud::TJsonClientDataSet& satEquipamento) {
    return [&dmp, &satEquipamento] {
        dmp.logRetorno("Envia Equipamento SAT");
        Envio registro = registroSat();
        registro.identificador = [&](const RespostaEnvio& resposta, const Linha& linha) {
            const int idt = identificadorSat(satEquipamento, resposta.retorno.texto);
            if (idt <= 0) {
                dmp.logRetorno("Equipamento SAT não registrado pela nuvem - Código: " +
                               linha.chave());
            }
            return std::int64_t{idt};
        };
        EnviaPendentes(dmp, registro);
        EnviarEquipamentoSatAlteracao(dmp);
    };
}

void EnviarEquipamentoSatAlteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Equipamento SAT - alteracao");
    EnviaPendentes(dmp, {.tabela = "SAT_EQUIPAMENTO",
                         .chave = {{"SAE_CD_SAT_EQUIPAMENTO", kChaveSat}},
                         .selecao = kSqlSatAlterados,
                         .rotina = kRotina,
                         .funcao = kFuncaoAlterarSat,
                         .pacote = pacoteDaLinha,
                         .marca = {.conjunto = "sae_fl_integracaoweb = 'S'"}});
}

void ConfirmaSatEquipamento(service::Tdmp& dmp, int sae_cd_sat_equipamento, int sae_cd_idt) {
    const Aceita aceita{std::to_string(sae_cd_sat_equipamento), sae_cd_idt};
    MarcaAceitas(dmp, registroSat(), {&aceita, 1});
}

Step EnviarPdvCodigoSatEquipamento(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Enviar Código Sat Equipamento");
        EnviaPendentes(dmp, {.tabela = "PDV",
                             .chave = {{"IDT", "pdv_cd_pdv"}},
                             .selecao = kSqlPdvsAlterados,
                             .nomeia = {{&kSatNomeado, kDispositivoDoPdv}},
                             .rotina = kRotina,
                             .funcao = kFuncaoPdvSat,
                             .pacote =
                                 [](const Linha& pdv) {
                                     json::Value pacote = pdv.json();
                                     pacote.remove(text::upperAscii(kDispositivoLocal));
                                     return Pacote(pacote);
                                 },
                             .marca = {.conjunto = "pdv_bl_alterado = false"}});
    };
}

}  // namespace talvery::sync
