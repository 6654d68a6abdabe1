// The sequence bootstraps: on an empty table, the local numbering continues where the cloud's
// numbering of the site stopped.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/cloud/utils_json.hpp"
#include "json/json.hpp"
#include "platform/database/connection.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/tabela.hpp"
#include "sync/tills/tabelas_iniciais.hpp"

namespace talvery::sync {

namespace {

// One bootstrap of the family: the table whose emptiness calls for it, the request, the tag of
// the reply that holds the last number the cloud gave out, and the sequence that continues it.
struct Sequencia {
    std::string_view passo;
    std::string_view tabela;
    std::string_view rotina;
    std::string_view funcao;
    std::string_view tag;
    std::string_view sequencia;
};

constexpr std::string_view kReferencia = "CONSULTA_PROXIMA_REFERENCIA";

constexpr Sequencia kVenda{"AtualizaSequenciaVenda", "pedido", "VENDA", kReferencia, "PEDIDO",
                           "public.pedido_codi_seq"};
constexpr Sequencia kAbastecimento{
    "AtualizaSequenciaAbastecimento",    "abastecimentos", "ABASTECIMENTO", kReferencia, "CONTROLE",
    "public.abastecimentos_controle_seq"};
constexpr Sequencia kValeFuncionario{"AtualizaSequenciaValeFuncionario",
                                     "vale_funcionario",
                                     "FUNCIONARIO_CREDITO",
                                     kReferencia,
                                     "CODIGO",
                                     "public.vale_funcionario_seq"};
constexpr Sequencia kValeCliente{
    "AtualizaSequenciaValeCliente", "creditoscliente", "VALE",
    "CONSULTA_PROXIMA_SEQUENCIA",   "CODIGO",          "public.vale_cliente"};
constexpr Sequencia kSangria{
    "AtualizaSequenciaSangria",         "sangria_caixa", "CAIXA_RETIRADA", kReferencia, "CODIGO",
    "public.sangria_caixa_controle_seq"};
constexpr Sequencia kCaixaTanqueMedida{"AtualizaSequenciaCaixaTanqueMedida",
                                       "CAIXA_TANQUE_MEDIDA",
                                       "TALVERY_PDV",
                                       "CAIXA_TANQUE_MEDIDA_PROXIMA_REFERENCIA",
                                       "CODIGO",
                                       "public.caixa_tanque_medida_ctm_cd_caixa_tanque_medida_seq"};

constexpr std::string_view kSqlUltimoUsado = "select setval($1, $2, true)";
// setval refuses 0 (below a sequence's minimum of 1); this one hands out 1 next.
constexpr std::string_view kSqlNadaUsado = "select setval($1, 1, false)";

// The tag of an accepted reply as a whole non-negative number; nothing for anything else.
std::optional<std::int64_t> ultimoNumero(service::Tdmp& dmp, const Sequencia& s) {
    const RespostaEnvio resposta = EnviaAceito(dmp, s.rotina, s.funcao, json::Value::object());
    if (!resposta) return std::nullopt;
    const std::string& retorno = resposta.retorno.texto;
    if (retorno.empty()) return std::nullopt;
    return text::tryParseInteger(cloud::UtilsJson::getValueTag(retorno, s.tag), 0,
                                 std::numeric_limits<std::int64_t>::max());
}

void atualizaSequencia(service::Tdmp& dmp, const Sequencia& s) {
    if (TabelaTemLinhas(dmp, s.tabela)) return;
    const auto ultimo = ultimoNumero(dmp, s);
    // Without it the sequence would be set to an empty value: a database error that names
    // neither the request nor the tag.
    if (!ultimo) {
        throw Error(std::string(s.passo) + ": a resposta de " + std::string(s.rotina) + "/" +
                    std::string(s.funcao) + " não traz em \"" + std::string(s.tag) +
                    "\" um número inteiro não negativo");
    }
    DefineSequencia(dmp, s.sequencia, *ultimo);
}

Step passo(service::Tdmp& dmp, const Sequencia& s) {
    return [&dmp, &s] { atualizaSequencia(dmp, s); };
}

}  // namespace

void DefineSequencia(service::Tdmp& dmp, std::string_view sequencia, std::int64_t ultimo) {
    const std::string nome(sequencia);
    if (ultimo == 0) {
        dmp.Conect.exec(std::string(kSqlNadaUsado), {db::Param(nome)});
        return;
    }
    dmp.Conect.exec(std::string(kSqlUltimoUsado),
                    {db::Param(nome), db::Param(std::to_string(ultimo), db::ParamType::Int8)});
}

Step AtualizaSequenciaVenda(service::Tdmp& dmp) { return passo(dmp, kVenda); }
Step AtualizaSequenciaAbastecimento(service::Tdmp& dmp) { return passo(dmp, kAbastecimento); }
Step AtualizaSequenciaValeFuncionario(service::Tdmp& dmp) { return passo(dmp, kValeFuncionario); }
Step AtualizaSequenciaValeCliente(service::Tdmp& dmp) { return passo(dmp, kValeCliente); }
Step AtualizaSequenciaSangria(service::Tdmp& dmp) { return passo(dmp, kSangria); }
Step AtualizaSequenciaCaixaTanqueMedida(service::Tdmp& dmp) {
    return passo(dmp, kCaixaTanqueMedida);
}

}  // namespace talvery::sync
