// The configuration-key upload: two selections, each row through the shared row upload.
#include "sync/company/enviar_config_pista.hpp"

#include <string>
#include <string_view>

#include "framework/persistence/query.hpp"
#include "model/company/pdv_configuracao.hpp"
#include "platform/database/result.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kIncluir = "INCLUIR_PDV_CONFIGURACAO";
constexpr std::string_view kAlterar = "ALTERAR_PDV_CONFIGURACAO";
constexpr std::string_view kColunaControle = "pdc_cd_controle";
constexpr std::string_view kColunaSituacao = "pdc_fl_situacao_chave";
constexpr std::string_view kChaveInvalida = "E";

// The key's packet up to its local number, as both selections send it.
constexpr std::string_view kColunas =
    "select p.idt as pdc_cd_pdv, c.chave_configuracao as pdc_ds_chave, "
    "c.valor_configuracao as pdc_ds_valor, c.valor_padrao as pdc_ds_valor_padrao, "
    "c.descricao as pdc_ds_descricao, c.tipo as pdc_fl_grupo, c.grupo as pdc_ds_grupo, "
    "c.controle as pdc_cd_controle, ";
constexpr std::string_view kJuncao =
    " from configpista c join pdv p on p.codpdv = c.codpdv where p.idt is not null and ";

// The terminal download leaves the keys of both selections alone by the same rules.
const std::string kSqlNovas = std::string(kColunas) + "c.pdc_fl_situacao_chave" +
                              std::string(kJuncao) + "c." + std::string(kConfiguracaoNovaDoSite);
const std::string kSqlAlteradas =
    std::string(kColunas) + "c.pdc_cd_pdv_configuracao, c.pdc_fl_situacao_chave" +
    std::string(kJuncao) + "c.pdc_cd_pdv_configuracao is not null and c." +
    std::string(kConfiguracaoAlteradaDoSite);

constexpr const char* kSqlMarcaInvalidas =
    "update configpista set pdc_fl_situacao_chave = 'E', integracaoweb = 'N' where "
    "chave_configuracao similar to '%[^0-9a-zA-Z_]%'";
constexpr const char* kSqlConfirma =
    "UPDATE CONFIGPISTA SET PDC_CD_PDV_CONFIGURACAO = $1 WHERE CONFIGPISTA.CONTROLE = $2 ";
constexpr const char* kSqlEnviada =
    "update configpista set integracaoweb = 'S' where controle = $1";
constexpr const char* kSqlExclui = "delete from configpista where controle = $1";

std::int32_t controle(const db::Result& linhas, int row) {
    return linhas.getInt32(row, linhas.column(kColunaControle));
}

}  // namespace

void ConfirmaConfigPista(service::Tdmp& dmp, std::int32_t pdc_cd_controle,
                         std::int32_t pdc_cd_pdv_configuracao) {
    dmp.Conect.exec(kSqlConfirma,
                    persistence::boundValues({pdc_cd_pdv_configuracao, pdc_cd_controle}));
}

void EnviarConfigPista_Alteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Config Pista - alteracao");
    dmp.Conect.exec(kSqlMarcaInvalidas);
    // A key changed again while this change was on its way stays pending, and is not deleted.
    const db::Result alteradas = dmp.Conect.exec(kSqlAlteradas);
    const LinhasLidas lidas(dmp, alteradas, "configpista", {},
                            "pdc_cd_pdv_configuracao is not null and " +
                                std::string(kConfiguracaoAlteradaDoSite));
    EnviaLinhasQry(dmp, kRotina, kAlterar, alteradas,
                   [&dmp, &lidas](const db::Result& linhas, int row) {
                       const bool invalida =
                           linhas.getText(row, linhas.column(kColunaSituacao)) == kChaveInvalida;
                       ConfirmaComoLido(dmp, invalida ? kSqlExclui : kSqlEnviada,
                                        {controle(linhas, row)}, lidas, row);
                   });
}

Step EnviarConfigPista(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Config Pista");
        EnviaLinhasQry(dmp, kRotina, kIncluir, dmp.Conect.exec(kSqlNovas),
                       [&dmp](const db::Result& linhas, int row, const RespostaEnvio& envio) {
                           const std::string& retorno = envio.retorno.texto;
                           const std::int32_t local = controle(linhas, row);
                           model::TPdvConfiguracao resposta;
                           if (!retorno.empty()) resposta.loadJSONString(retorno);
                           // Stored as 0 the key would count as known and go up later as a
                           // change of key 0.
                           if (resposta.pdc_cd_pdv_configuracao <= 0) {
                               dmp.logRetorno(
                                   "Configuração do PDV sem identificador na resposta da nuvem; "
                                   "fica para o próximo envio. Controle: " +
                                   std::to_string(local));
                               return;
                           }
                           ConfirmaConfigPista(dmp, local, resposta.pdc_cd_pdv_configuracao);
                       });
        EnviarConfigPista_Alteracao(dmp);
    };
}

}  // namespace talvery::sync
