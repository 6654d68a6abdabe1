// The CFOP tax rules of the business unit, mirrored from the cloud's full list (REST); a rule is
// rewritten only when one of its three references changed. No transaction: errors reach the
// cycle's handler.
#include "model/fiscal/tributo_cfop.hpp"

#include "framework/persistence/utils_list.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/espelho_lista.hpp"
#include "sync/common/tabela.hpp"
#include "sync/fiscal/busca_lista.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

namespace {

using model::TTributoCfop;
using model::TTributoCfopDao;

constexpr std::string_view kRecurso = "TRIBUTO_CFOP/PDV/{unidadeNegocio}";
constexpr std::string_view kTabela = "tributo_cfop";

bool referenciasMudaram(const TTributoCfop& local, const TTributoCfop& nuvem) {
    return local.tcf_cd_produto_tributo_icms != nuvem.tcf_cd_produto_tributo_icms ||
           local.tcf_cd_produto_tributo_pis_cof != nuvem.tcf_cd_produto_tributo_pis_cof ||
           local.tcf_cd_cfop != nuvem.tcf_cd_cfop;
}

}  // namespace

Step TributoCfop(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("TributoCfop");
        const auto empresa = service::TEmpresaDao::Read(0);
        const std::string retorno = fiscal::BuscaRest(
            dmp, kRecurso, {{"unidadeNegocio", std::to_string(empresa->unn_cd_unidade_negocio)}});
        dmp.logRetorno("TributoCfop - Retorno: " + retorno);
        // A refused reply is no empty list: nothing is deleted.
        if (fiscal::ListaRecusada(retorno)) return;
        // The list and its prunings together: a list the site refuses is left out whole.
        BaixaEmTransacao(dmp, {std::string(kTabela)}, [&] {
            const auto lista = persistence::TUtilsList<TTributoCfop>::loadFromJson(retorno);
            const std::string chaves = EspelhaLista<TTributoCfop, TTributoCfopDao>(
                lista, &TTributoCfop::tcf_cd_tributo_cfop, referenciasMudaram);
            if (!chaves.empty()) {
                TTributoCfopDao::limpaListaTabela(chaves);
            } else if (TabelaTemLinhas(dmp, kTabela)) {
                TTributoCfopDao::limpaTabela();
            }
        });
    };
}

}  // namespace talvery::sync
