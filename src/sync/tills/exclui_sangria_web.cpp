// The removed withdrawals, sent to the cloud as one array.
#include <optional>
#include <string>
#include <vector>

#include "sync/common/envio.hpp"
#include "sync/tills/documentos_pista.hpp"

namespace talvery::sync {

namespace {

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "EXCLUIR_CAIXA_RETIRADA";

// The removals keep their shift as an integer, the tills as text: compared as text.
const std::string kSqlExclusoes =
    "select s.controle as cre_cd_referencia, s.cre_ds_uuid"
    " from SANGRIA_EXCLUSAO s"
    " join FECHACAIXA f on f.DTMOV = s.dtmov and f.TURNO = cast(s.turno as text)"
    "  and f.CODPDV = s.codpdv and f.IDT > 0"
    " join FUNCIONARIOS fu on fu.MATR = s.operador"
    " where s.integracaoweb = 'N'";

}  // namespace

void ExcluiSangriaWeb(service::Tdmp& dmp) {
    dmp.logRetorno("Excluindo Sangria");
    const Envio envio{.tabela = "sangria_exclusao",
                      .chave = {{"controle", "cre_cd_referencia"}},
                      .selecao = kSqlExclusoes,
                      .rotina = kRotina,
                      .funcao = kFuncao,
                      .pacote = PacoteDaLinha,
                      .marca = {"integracaoweb = 'S'"}};
    EnvioEmCurso envios(dmp, envio);
    // One array of every removal whose object builds; a row whose object does not waits alone.
    std::vector<std::optional<Pacote>> partes;
    partes.reserve(envios.linhas());
    std::vector<Enviada> enviadas;
    Pacote lista;
    lista.texto = "[";
    for (std::size_t i = 0; i < envios.linhas(); ++i) {
        partes.push_back(envios.pacote(i));
        if (!partes.back()) continue;
        if (!enviadas.empty()) lista.texto += ',';
        lista.texto += partes.back()->texto;
        lista.semTextoVazio = lista.semTextoVazio && partes.back()->semTextoVazio;
        enviadas.push_back({i, &*partes.back(), 0});
    }
    lista.texto += ']';
    if (enviadas.empty()) return;
    // One answer for the whole array: refused, every removal goes again next cycle.
    const RespostaEnvio resposta = envios.envia(lista);
    if (resposta.recusa) {
        for (const Enviada& e : enviadas) envios.recusada(e.linha, *resposta.recusa);
        return;
    }
    if (resposta.aceito) envios.marca(enviadas);
}

}  // namespace talvery::sync
