// The initial-configuration and master-data sequences: fixed lists of calls in their order.
#include "service/integration/sequencias.hpp"

#include <array>
#include <string_view>

#include "service/empresa/empresa_dao.hpp"
#include "service/integration/md5.hpp"

namespace talvery::service::TwsTalvery {

namespace {

using sync::Step;
using sync::Steps;

// The initial-configuration steps, in their order.
constexpr std::array<Step Steps::*, 26> kConfiguracoesIniciais{
    &Steps::DefineTamanhoCampoCliente,
    &Steps::AtualizarTabelaCaixa,
    &Steps::AtualizarTabelaFechaBomba,
    &Steps::AtualizaSequenciaVenda,
    &Steps::AtualizaSequenciaNfce,
    &Steps::AtualizaSequenciaAbastecimento,
    &Steps::AtualizarTabelaCidade,
    &Steps::AtualizaImpostoNcm,
    &Steps::AtualizaANP,
    &Steps::AtualizaBanco,
    &Steps::AtualizaSequenciaValeFuncionario,
    &Steps::AtualizaSequenciaValeCliente,
    &Steps::AtualizaSequenciaSangria,
    &Steps::AtualizaSatEquipamento,
    &Steps::AtualizaConta,
    &Steps::AtualizaCartaoAfericao,
    &Steps::AtualizaSequenciaCaixaTanqueMedida,
    &Steps::AtualizaMedidorTanque,
    &Steps::EnviarFalhaIntegracao,
    &Steps::AtualizaConcentrador,
    &Steps::AtualizaPlanoContaTransacao,
    &Steps::AtualizaTributIcmsInfComp,
    &Steps::AtualizaCbsIbsClasTribut,
    &Steps::VerificaTabelaPrecoUnidadeNegocio,
    &Steps::ParametrosSefaz,
    &Steps::TributoCfop,
};

// One walk of the master-data sequence.
struct Caminhada {
    // Passed unchanged to BuscaIDT. The view points at a string literal, so the table owns no
    // text. The same name may stand in two rows, as "ADMINISTRADORA_CONSULTAR" does.
    std::string_view funcao;
    // A pointer to member, because the lists are constants while the datasets live in the
    // Tdm_depara given at run time. All datasets share one type, so the compiler won't notice a
    // row that names the wrong one.
    TJsonClientDataSet Tdm_depara::*jcds;
    // Must belong to the same table as `funcao` and `jcds`; nothing but the row itself ties the
    // three together.
    TTabela tabela;
    // True in five rows, all after the customers: PAI, CPA, PAC, PLO and PLI.
    bool forcaRemocao;
};

using D = Tdm_depara;
constexpr bool kRemove = true;
constexpr bool kMantem = false;

// The walks before the three steps and the customers' incremental walk.
constexpr std::array<Caminhada, 16> kCaminhadasAntes{{
    {"COMANDA_CONSULTAR", &D::jcdsComanda, TTabela::CMD, kMantem},
    {"COMPLEMENTOS_CONSULTAR", &D::jcdsComplementos, TTabela::COM, kMantem},
    {"OBSERVACOES_PREPARO_CONSULTAR", &D::jcdsObservacoesPreparo, TTabela::OBS, kMantem},
    {"CUPOM_DESCONTO_CONSULTAR", &D::jcdsCupomDesconto, TTabela::CUD, kMantem},
    {"ADMINISTRADORA_CONSULTAR", &D::jcdsAdministradora, TTabela::ADM, kMantem},
    {"PLANO_CONTA_GERENCIAL_CONSULTAR", &D::jcdsPlanoContaGerencial, TTabela::PLG, kMantem},
    {"CENTRO_CUSTO_CONSULTAR", &D::jcdsCentroCusto, TTabela::CCU, kMantem},
    {"ESTOQUE_CONSULTAR", &D::jcdsEstoque, TTabela::EST, kMantem},
    {"PRODUTO_GRUPO_CONSULTAR", &D::jcdsProdutoGrupo, TTabela::GRU, kMantem},
    {"PRODUTO_CONSULTAR", &D::jcdsProduto, TTabela::PRO, kMantem},
    {"PDV_CONSULTAR", &D::jcdsPdv, TTabela::PDV, kMantem},
    {"FUNCIONARIO_CONSULTAR", &D::jcdsfuncionario, TTabela::FUN, kMantem},
    {"PRAZO_CONSULTAR", &D::jcdsPrazo, TTabela::PRA, kMantem},
    {"TANQUE_CONSULTAR", &D::jcdstanque, TTabela::TAN, kMantem},
    {"BICO_CONSULTAR", &D::jcdsbico, TTabela::BIC, kMantem},
    // Walked again: finds what an early stop of the first walk left.
    {"ADMINISTRADORA_CONSULTAR", &D::jcdsAdministradora, TTabela::ADM, kMantem},
}};

// The steps between the two groups of walks, then the customers' resource.
constexpr std::array<Step Steps::*, 3> kPassosMeio{
    &Steps::InlcuirAlteraPreco,
    &Steps::AtualizaCartoesPreco,
    &Steps::AtualizaMotorista,
};
// A resource path, not a function name like those in the lists: it goes to
// ComparaMd5UltimaIntegracao, not to BuscaIDT.
constexpr std::string_view kRecursoClientes = "CLIENTE/CONSULTAR/PDV";

// The walks after the customers; the award tables and product locations with forced removal.
constexpr std::array<Caminhada, 13> kCaminhadasDepois{{
    {"CONSULTA_PREMIACAO_ITEM_UNIDADE_NEGOCIO", &D::JCDSPremiacaoAcumuladaItem, TTabela::PAI,
     kRemove},
    {"CONSULTA_CLIENTE_PREMIACAO_ACUMULADA_UNIDADE_NEGOCIO", &D::JCDSClientePremiacaoAcumulada,
     TTabela::CPA, kRemove},
    {"CONSULTA_PREMIACAO_UNIDADE_NEGOCIO", &D::JCDSPremiacaoAcumulada, TTabela::PAC, kRemove},
    {"TABELA_PRECO_CONSULTAR", &D::jcdsProdutoTabela, TTabela::PRE, kMantem},
    {"POS_CONSULTAR", &D::jcdsPos, TTabela::POSS, kMantem},
    {"CONSULTAR_PRODUTO_LOCALIZACAO", &D::JCDSProdutoLocalizacao, TTabela::PLO, kRemove},
    {"CONSULTAR_PRODUTO_LOCALIZACAO_ITEM", &D::JCDSProdutoLocalizacaoItem, TTabela::PLI, kRemove},
    {"CFOP_CONSULTAR", &D::jcdsCfop, TTabela::CFO, kMantem},
    {"IMPRESSORA_DISPARO_CONSULTAR", &D::jcdsImpressoraDisparo, TTabela::IMD, kMantem},
    {"CONSULTAR_PROMOCAO", &D::jcdsPromocao, TTabela::PRM, kMantem},
    {"CONSULTAR_FIDELIDADE_UNIDADE", &D::jcdsFidelidade, TTabela::FDF, kMantem},
    {"FORNECEDOR_CONSULTAR", &D::jcdsFornecedor, TTabela::FRN, kMantem},
    {"CONTROLE_ESTACIONAMENTO_CONSULTAR", &D::jcdsControleEstacionamento, TTabela::CRE, kMantem},
}};

// N is deduced, so the lists of 16 and 13 rows share this body. Change an array's size together
// with its rows: a size too large still compiles and leaves trailing entries with a null `jcds`,
// which must not be applied to `depara`.
template <std::size_t N>
void caminhar(Tdmp& dmp, const Steps& steps, Tdm_depara& depara,
              const std::array<Caminhada, N>& lista) {
    for (const Caminhada& c : lista) {
        // The PRO row, for example, becomes BuscaIDT(dmp, steps, "PRODUTO_CONSULTAR",
        // depara.jcdsProduto, TTabela::PRO, false). An exception leaving this call ends the whole
        // sequence, and the later rows are not walked.
        BuscaIDT(dmp, steps, c.funcao, depara.*(c.jcds), c.tabela, c.forcaRemocao);
    }
}

}  // namespace

void ConfiguracoesIniciais(Tdmp& dmp, const Steps& steps) {
    // On any other database it returns silently: no step runs and the caller gets no sign of it.
    if (!dmp.isPostgresSql) return;
    // The parentheses are required, since a call binds tighter than `.*`. Each entry is looked up
    // in `steps` as its turn comes.
    for (const auto passo : kConfiguracoesIniciais) (steps.*passo)();
}

// Between them the two lists and the customers' walk cover every TTabela value except ECF, which
// has no local query or download step. ADM comes twice, so 30 walks cover 29 tables.
void BuscaDeParaTabelas(Tdmp& dmp, const Steps& steps, Tdm_depara& depara) {
    dmp.logRetorno("Atualiza Cadastros");
    // What an earlier database's walks listed says nothing of this one's rows.
    dmp.caminhadas.esquece();
    // Read before the first walk, so an error here stops the sequence with no table walked; the
    // record is needed only for the customers' walk.
    const auto empresa = TEmpresaDao::Read(0);
    caminhar(dmp, steps, depara, kCaminhadasAntes);
    for (const auto passo : kPassosMeio) (steps.*passo)();
    // CLI is in neither list because it takes this incremental route. Without a company record the
    // walk still runs, with a default TDateTime as the last integration time.
    ComparaMd5UltimaIntegracao(dmp, steps, kRecursoClientes, depara.jcdsCliente,
                               depara.jcdsClientesExcluidos, TTabela::CLI,
                               empresa ? empresa->unn_ts_inicio_integracao : TDateTime{});
    caminhar(dmp, steps, depara, kCaminhadasDepois);
}

// Calling it again replaces both entries. A copy of `steps` made afterwards keeps lambdas that
// refer to the original object, not to the copy.
void instalarSequencias(Steps& steps, Tdmp& dmp, Tdm_depara& depara) {
    // `steps` is captured by reference, so the other entries may be installed after this one,
    // provided they are there before it runs.
    steps.ConfiguracoesIniciais = [&steps, &dmp] { ConfiguracoesIniciais(dmp, steps); };
    // The unqualified name in the body is the function above, not the entry being assigned, so the
    // entry does not call itself.
    steps.BuscaDeParaTabelas = [&steps, &dmp, &depara] { BuscaDeParaTabelas(dmp, steps, depara); };
}

}  // namespace talvery::service::TwsTalvery
