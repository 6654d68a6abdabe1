// The configuration-key upload: the new keys registered, then the changed ones, a key with an
// invalid name flagged, sent once more and removed.
#include "sync/company/enviar_config_pista.hpp"

#include <string>
#include <string_view>

#include "model/company/pdv_configuracao.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kIncluir = "INCLUIR_PDV_CONFIGURACAO";
constexpr std::string_view kAlterar = "ALTERAR_PDV_CONFIGURACAO";
constexpr std::string_view kTabela = "configpista";
constexpr std::string_view kColunaControle = "pdc_cd_controle";

// The key's packet up to its local number, as both selections send it.
constexpr std::string_view kColunas =
    "select p.idt as pdc_cd_pdv, c.chave_configuracao as pdc_ds_chave, "
    "c.valor_configuracao as pdc_ds_valor, c.valor_padrao as pdc_ds_valor_padrao, "
    "c.descricao as pdc_ds_descricao, c.tipo as pdc_fl_grupo, c.grupo as pdc_ds_grupo, "
    "c.controle as pdc_cd_controle, ";
constexpr std::string_view kJuncao = " from configpista c join pdv p on p.codpdv = c.codpdv where ";

// The terminal download leaves the keys of these selections alone by the same rules.
const std::string kSqlNovas = std::string(kColunas) + "c.pdc_fl_situacao_chave" +
                              std::string(kJuncao) + "c." +
                              std::string(kConfiguracaoNovaDoSite.condicao);
const std::string kSqlAlteradas =
    std::string(kColunas) + "c.pdc_cd_pdv_configuracao, c.pdc_fl_situacao_chave" +
    std::string(kJuncao) + "c.pdc_cd_pdv_configuracao is not null and c." +
    std::string(kConfiguracaoAlteradaDoSite.condicao);
// A flagged key is gone once the cloud has it; any other is marked sent.
const std::string kSqlInvalidas = kSqlAlteradas + " and c.pdc_fl_situacao_chave = 'E'";
const std::string kSqlValidas = kSqlAlteradas + " and c.pdc_fl_situacao_chave is distinct from 'E'";

constexpr const char* kSqlMarcaInvalidas =
    "update configpista set pdc_fl_situacao_chave = 'E', integracaoweb = 'N' where "
    "chave_configuracao similar to '%[^0-9a-zA-Z_]%'";

// The packet names the key's terminal by the cloud's number (the terminal's key): a key waits
// while its terminal has none.
Nomeia terminal() { return {&kTerminalNomeado, "nomeado.IDT = q.pdc_cd_pdv"}; }

Pacote pacoteDaChave(const Linha& chave) { return chave.json(); }

// The keys of `selecao`, each as its own packet to `funcao`.
Envio chaves(const std::string& selecao, std::string_view funcao, Marca marca) {
    return {.tabela = kTabela,
            .chave = {{"controle", kColunaControle}},
            .selecao = selecao,
            .nomeia = {terminal()},
            .rotina = kRotina,
            .funcao = funcao,
            .pacote = pacoteDaChave,
            .marca = marca};
}

}  // namespace

void EnviarConfigPista_Alteracao(service::Tdmp& dmp) {
    dmp.logRetorno("Envia Config Pista - alteracao");
    dmp.Conect.exec(kSqlMarcaInvalidas);
    EnviaPendentes(dmp, chaves(kSqlValidas, kAlterar, {.conjunto = "integracaoweb = 'S'"}));
    EnviaPendentes(dmp, chaves(kSqlInvalidas, kAlterar, {.apaga = true}));
}

Step EnviarConfigPista(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Envia Config Pista");
        // Stored as 0 the key would count as known and go up later as a change of key 0. A key
        // changed on its way keeps the number the cloud gave it and goes up next as a change.
        const auto identificador = [&dmp](const RespostaEnvio& resposta, const Linha& chave) {
            model::TPdvConfiguracao lida;
            if (!resposta.retorno.texto.empty()) lida.loadJSONString(resposta.retorno.texto);
            if (lida.pdc_cd_pdv_configuracao > 0) {
                return std::int64_t{lida.pdc_cd_pdv_configuracao};
            }
            dmp.logRetorno(
                "Configuração do PDV sem identificador na resposta da nuvem; fica para o "
                "próximo envio. Controle: " +
                chave.texto(kColunaControle));
            return std::int64_t{0};
        };
        Envio novas = chaves(kSqlNovas, kIncluir,
                             {.conjunto = "pdc_cd_pdv_configuracao = $1",
                              .identifica = "pdc_cd_pdv_configuracao = $1, integracaoweb = 'N'"});
        novas.identificador = identificador;
        EnviaPendentes(dmp, novas);
        EnviarConfigPista_Alteracao(dmp);
    };
}

}  // namespace talvery::sync
