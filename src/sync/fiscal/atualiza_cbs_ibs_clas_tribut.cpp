// The CBS/IBS classifications, mirrored from the cloud's full list (REST), every listed row
// rewritten; the transaction begins once a reply has arrived.
#include "framework/persistence/utils_list.hpp"
#include "model/fiscal/cbs_ibs_classificacao_tributaria.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/espelho_lista.hpp"
#include "sync/fiscal/busca_lista.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync {

namespace {

using model::TCbsIbsClassificacaoTributaria;
using model::TCbsIbsClassificacaoTributariaDao;

constexpr std::string_view kRecurso = "CBS_IBS/PDV";
constexpr std::string_view kListaVazia = "0";

}  // namespace

Step AtualizaCbsIbsClasTribut(service::Tdmp& dmp) {
    return [&dmp] {
        const std::string retorno = fiscal::BuscaRest(dmp, kRecurso);
        if (retorno.empty()) return;
        dmp.logRetorno("AtualizaCbsIbsClasTribut retorno: " + retorno);
        // A refused reply is no empty list: nothing is deleted.
        if (fiscal::ListaRecusada(retorno)) return;
        BaixaEmTransacao(
            dmp, {TCbsIbsClassificacaoTributaria::staticClass().tableName()}, [&retorno] {
                const auto lista =
                    persistence::TUtilsList<TCbsIbsClassificacaoTributaria>::loadFromJson(retorno);
                const std::string chaves =
                    EspelhaLista<TCbsIbsClassificacaoTributaria, TCbsIbsClassificacaoTributariaDao>(
                        lista, &TCbsIbsClassificacaoTributaria::cct_cd_cbs_ibs_classi_tributaria);
                TCbsIbsClassificacaoTributariaDao::limpaListaTabela(chaves.empty() ? kListaVazia
                                                                                   : chaves);
            });
    };
}

}  // namespace talvery::sync
