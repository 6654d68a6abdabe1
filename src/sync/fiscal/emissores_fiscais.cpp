// The registration of fiscal issuers and SAT devices, and the uploads of changed devices and of
// the device each changed till uses.
#include "sync/fiscal/emissores_fiscais.hpp"

#include <cstdint>
#include <ranges>
#include <string>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/query_json.hpp"
#include "json/json.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/confirma_enviado.hpp"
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

// An issuer changed while its registration was on its way takes no identifier: it goes up
// again, as it now stands, in the next cycle. The mark locks the row for the reply's write.
const std::string kSqlEcfRegistrado = "update ECF set IDT = $1 where IDECF = $2";

// The columns of a device as both of its packets carry them.
constexpr std::string_view kColunasSat =
    "select SAE_CD_SAT_EQUIPAMENTO as sae_cd_referencia, SAE_DS_SAT_EQUIPAMENTO,"
    " SAE_TX_CHAVE_AC, SAE_TX_CODIGO_ATIVACAO, SAE_DS_TCP_IP, SAE_DS_PORTA_TCP,"
    " SAE_DS_MFE_CHAVE_REQUISICAO, SAE_DS_MFE_CHAVE_ACESSO_VALIDADOR";

const std::string kSqlSatNovos =
    std::string(kColunasSat) + " from SAT_EQUIPAMENTO where SAE_CD_IDT is null or SAE_CD_IDT = 0";
const std::string kSqlSatAlterados = std::string(kColunasSat) +
                                     ", SAE_CD_IDT as sae_cd_sat_equipamento from SAT_EQUIPAMENTO"
                                     " where SAE_CD_IDT is not null and sae_fl_integracaoweb = 'N'";
const std::string kSqlConfirmaSat =
    "update SAT_EQUIPAMENTO set SAE_CD_IDT = $1 where SAE_CD_SAT_EQUIPAMENTO = $2";
const std::string kSqlSatAlteracaoEnviada =
    "update SAT_EQUIPAMENTO set sae_fl_integracaoweb = 'S' where SAE_CD_IDT = $1";
// A device without its cloud identifier would name device 0 and clear the till's flag: the
// till waits until its device is registered. The till's local device code is read beside the
// packet, not sent: the flag is cleared only while the till still names the device sent.
constexpr std::string_view kDispositivoLocal = "pdv_cd_sat_local";
const std::string kSqlPdvsAlterados =
    "select p.IDT as pdv_cd_pdv, s.SAE_CD_IDT as pdv_cd_sat_equipamento,"
    " p.pdv_cd_sat_equipamento as " + std::string(kDispositivoLocal) + " from PDV p"
    " join SAT_EQUIPAMENTO s on s.SAE_CD_SAT_EQUIPAMENTO = p.pdv_cd_sat_equipamento"
    " where p.pdv_cd_sat_equipamento is not null and p." + std::string(kPdvDoSite) +
    " and s.SAE_CD_IDT > 0";
const std::string kSqlPdvEnviado = "update PDV set pdv_bl_alterado = false where IDT = $1";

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
        auto q = model::TEcfDao::linhasParaIncluirWeb();
        const LinhasLidas lidas(dmp, q.result(), "ecf");
        for (; !q.eof(); q.next()) {
            const auto ecf = model::TEcfDao::desmontaObj(q);
            const model::TEcf::Integer chave = ecf->ecf_cd_referencia;
            const RespostaEnvio resposta =
                EnviaAceito(dmp, kRotinaEcf, kFuncaoEcf, ecf->AsJsonObject());
            if (resposta) ecf->loadJSONString(resposta.retorno.texto);
            if (!resposta || ecf->ecf_cd_ecf <= 0) {
                throw Error("ECF não registrado pela nuvem - IDECF: " + std::to_string(chave));
            }
            // The reply is written over the row that was sent, whatever reference it echoes.
            ecf->ecf_cd_referencia = chave;
            EmTransacao(dmp, [&] {
                if (ConfirmaComoLido(dmp, kSqlEcfRegistrado, {ecf->ecf_cd_ecf, chave}, lidas,
                                     q.row())) {
                    model::TEcfDao::alterar(*ecf);
                }
            });
        }
    };
}

Step EnviarEquipamentoSat(service::Tdmp& dmp, cloud::TJsonClientDataSet& satEquipamento) {
    return [&dmp, &satEquipamento] {
        dmp.logRetorno("Envia Equipamento SAT");
        const db::Result novos = dmp.Conect.exec(kSqlSatNovos);
        for (int row = 0; row < novos.rows(); ++row) {
            const std::int32_t chave = novos.getInt32(row, 0);
            const RespostaEnvio resposta = EnviaAceito(
                dmp, kRotina, kFuncaoIncluirSat, persistence::UtilsJson::qryToJson(novos, row));
            const int idt =
                resposta ? identificadorSat(satEquipamento, resposta.retorno.texto) : 0;
            if (idt <= 0) {
                throw Error("Equipamento SAT não registrado pela nuvem - Código: " +
                            std::to_string(chave));
            }
            ConfirmaSatEquipamento(dmp, chave, idt);
        }
        EnviarEquipamentoSatAlteracao(dmp);
    };
}

void EnviarEquipamentoSatAlteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Equipamento SAT - alteracao");
    const db::Result alterados = dmp.Conect.exec(kSqlSatAlterados);
    // A device changed again while its change was on its way stays pending.
    EnviaLinhasLidas(dmp, kRotina, kFuncaoAlterarSat,
                     LinhasLidas(dmp, alterados, "sat_equipamento", {},
                                 "SAE_CD_IDT is not null and sae_fl_integracaoweb = 'N'"),
                     kSqlSatAlteracaoEnviada, kCampoIdentificador);
}

void ConfirmaSatEquipamento(service::Tdmp& dmp, int sae_cd_sat_equipamento, int sae_cd_idt) {
    dmp.Conect.exec(kSqlConfirmaSat,
                    persistence::boundValues({sae_cd_idt, sae_cd_sat_equipamento}));
}

Step EnviarPdvCodigoSatEquipamento(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Enviar Código Sat Equipamento");
        const db::Result pdvs = dmp.Conect.exec(kSqlPdvsAlterados);
        const LinhasLidas lidas(dmp, pdvs, "pdv", {}, std::string(kPdvDoSite));
        EnviaLinhas(
            dmp, kRotina, kFuncaoPdvSat, std::views::iota(0, pdvs.rows()),
            [&pdvs](int row) {
                json::Value pacote = persistence::UtilsJson::qryToJson(pdvs, row);
                pacote.remove(text::upperAscii(kDispositivoLocal));
                return pacote;
            },
            [&](int row) {
                ConfirmaComoLido(dmp, kSqlPdvEnviado, {ChaveLida(pdvs, row, "pdv_cd_pdv")}, lidas,
                                 row);
            });
    };
}

}  // namespace talvery::sync
