// Pairing local rows with their cloud records: the de-para datasets of the change-detection walk
// (Tdm_depara), the lookups between local codes and cloud identifiers, the reference of a record
// inside a de-para dataset, and one table's walk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "service/dm_principal.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/integration/md5.hpp"

namespace talvery::cloud {
class TJsonConnection;
}

namespace talvery::service::TwsTalvery {

using cloud::TJsonClientDataSet;

// The de-para datasets: for each downloadable table the cloud's identifiers with their digests.
// Fields are in their declared order; the walk reads the key and the digest by position.
class Tdm_depara {
  public:
    // Every dataset is bound to `JsonConnection1` (referenced, not owned).
    explicit Tdm_depara(cloud::TJsonConnection* JsonConnection1);
    Tdm_depara(const Tdm_depara&) = delete;
    Tdm_depara& operator=(const Tdm_depara&) = delete;

    // Every dataset of the module, in declaration order.
    std::vector<TJsonClientDataSet*> Datasets();

    TJsonClientDataSet jcdsCliente{"jcdsCliente"};
    TJsonClientDataSet jcdsPdv{"jcdsPdv"};
    TJsonClientDataSet jcdsfuncionario{"jcdsfuncionario"};
    TJsonClientDataSet jcdstanque{"jcdstanque"};
    TJsonClientDataSet jcdsbico{"jcdsbico"};
    TJsonClientDataSet jcdsPrazo{"jcdsPrazo"};
    TJsonClientDataSet jcdsAdministradora{"jcdsAdministradora"};
    TJsonClientDataSet jcdsProduto{"jcdsProduto"};
    TJsonClientDataSet jcdsCentroCusto{"jcdsCentroCusto"};
    TJsonClientDataSet jcdsFornecedor{"jcdsFornecedor"};
    TJsonClientDataSet jcdsConta{"jcdsConta"};
    TJsonClientDataSet jcdsFuncionarioCargo{"jcdsFuncionarioCargo"};
    TJsonClientDataSet jcdsCidade{"jcdsCidade"};
    TJsonClientDataSet jcdsProdutoGrupo{"jcdsProdutoGrupo"};
    TJsonClientDataSet jcdsEcf{"jcdsEcf"};
    TJsonClientDataSet jcdsProdutoTabela{"jcdsProdutoTabela"};
    TJsonClientDataSet jcdsEstoque{"jcdsEstoque"};
    TJsonClientDataSet jcdsPlanoContaGerencial{"jcdsPlanoContaGerencial"};
    TJsonClientDataSet JCDSPremiacaoAcumulada{"JCDSPremiacaoAcumulada"};
    TJsonClientDataSet JCDSPremiacaoAcumuladaItem{"JCDSPremiacaoAcumuladaItem"};
    TJsonClientDataSet JCDSClientePremiacaoAcumulada{"JCDSClientePremiacaoAcumulada"};
    TJsonClientDataSet jcdsPos{"jcdsPos"};
    TJsonClientDataSet JCDSProdutoLocalizacao{"JCDSProdutoLocalizacao"};
    TJsonClientDataSet JCDSProdutoLocalizacaoItem{"JCDSProdutoLocalizacaoItem"};
    TJsonClientDataSet jcdsCfop{"jcdsCfop"};
    TJsonClientDataSet jcdsComplementos{"jcdsComplementos"};
    TJsonClientDataSet jcdsComanda{"jcdsComanda"};
    TJsonClientDataSet jcdsObservacoesPreparo{"jcdsObservacoesPreparo"};
    TJsonClientDataSet jcdsImpressoraDisparo{"jcdsImpressoraDisparo"};
    TJsonClientDataSet jcdsCupomDesconto{"jcdsCupomDesconto"};
    TJsonClientDataSet jcdsPromocao{"jcdsPromocao"};
    TJsonClientDataSet jcdsFidelidade{"jcdsFidelidade"};
    TJsonClientDataSet jcdsControleEstacionamento{"jcdsControleEstacionamento"};
    TJsonClientDataSet jcdsConsultaPrazoFidelidade{"jcdsConsultaPrazoFidelidade"};
    TJsonClientDataSet jcdsDadosPrazoFidelidade{"jcdsDadosPrazoFidelidade"};
    TJsonClientDataSet jcdsPrazoFidelidadeItem{"jcdsPrazoFidelidadeItem"};
    TJsonClientDataSet jcdsProdutosExcluidos{"jcdsProdutosExcluidos"};
    TJsonClientDataSet jcdsClientesExcluidos{"jcdsClientesExcluidos"};
};

// The fields of a de-para dataset the walk reads: the key (the first field unless named
// otherwise) and the digest (the third unless named otherwise).
dataset::Field& CampoChaveDePara(const TJsonClientDataSet& jcds);
dataset::Field& CampoMd5DePara(const TJsonClientDataSet& jcds);

// The cloud identifier of the local record of kind `tabela` (exact case) whose code is
// `referencia`; 0 when none. An unknown kind fails with a data-access error.
int PesquisaIDT(Tdmp& dmp, std::string_view tabela, std::string_view referencia);
// The local code of the record of kind `tabela` whose cloud identifier is `idt`; empty when none.
std::string PesquisaReferencia(Tdmp& dmp, std::string_view tabela, int idt);

// The reference of record `id` of one of eight de-para datasets of `dm_depara` (cost centres,
// chart of accounts, stocks, suppliers and accounts reopened from the cloud first, cities opened
// when empty), read from the first record the filter on the dataset's key lets through; empty
// when none does. Any other dataset is answered by the message "Jcds nao encontrado." and empty.
std::string retornareferencia(Tdmp& dmp, Tdm_depara& dm_depara, TJsonClientDataSet& jcds, int id);

// One table's walk: the dataset's function set to `funcao`, logged, then the full-list
// comparison. Always false; errors reach the caller.
bool BuscaIDT(Tdmp& dmp, const sync::Steps& steps, std::string_view funcao,
              TJsonClientDataSet& jcds, TTabela tabela, bool forcaRemocao);

}  // namespace talvery::service::TwsTalvery
