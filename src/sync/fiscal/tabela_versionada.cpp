// The version-gated replacement of the NCM and ANP tables.
#include "sync/fiscal/tabela_versionada.hpp"

#include "framework/cloud/utils_json.hpp"
#include "json/json.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/fiscal/busca_lista.hpp"

namespace talvery::sync::fiscal {

namespace {

constexpr std::string_view kMembroVersao = "VERSAO";

}  // namespace

void AtualizaTabelaVersionada(service::Tdmp& dmp, const TabelaVersionada& tabela) {
    const auto empresa = service::TEmpresaDao::Read(0);
    json::Value vazio = json::Value::object();
    const std::string resposta = service::TwsTalvery::EnviaPacote(
        dmp, tabela.rotinaVersao, tabela.funcaoVersao, vazio, true, true);
    const std::string versao = cloud::UtilsJson::getValueTag(resposta, kMembroVersao);
    // A refused reply carries no version: taken as one, it would replace the table and store a
    // version that every later cycle finds different again.
    if (ListaRecusada(resposta)) return;
    if (versao == (*empresa).*tabela.versaoLocal) return;

    BaixaEmTransacao(dmp, {std::string(tabela.tabela)}, [&] {
        const auto retorno = BuscaListaPacote(dmp, tabela.rotinaLista, tabela.funcaoLista);
        if (!retorno) return;
        tabela.substituir(*retorno);
        // Only the one column: the rest of the company row may have changed since it was read.
        service::TEmpresaDao::executaUpdateInsert(
            "update TEmpresa set " + std::string(tabela.colunaVersao) + " = $1 ", {versao});
    });
}

}  // namespace talvery::sync::fiscal
