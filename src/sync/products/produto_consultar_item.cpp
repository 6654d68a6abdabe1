// The product download: the record and its child lists, the local corrections, and the stock
// of a changed product corrected by the unsent local sales.
#include "sync/products/produto_consultar_item.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"
#include "model/customers/centro_custo_produto_dao.hpp"
#include "model/customers/cliente_produto_dao.hpp"
#include "model/fiscal/produto_aliq_efetiva.hpp"
#include "model/fiscal/tribut_icms_aliq_efetiva.hpp"
#include "model/prices/preco_especial_individual_dao.hpp"
#include "model/products/produto_codigo_barra_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/products/produto_grupo_dao.hpp"
#include "model/products/produto_imagem_dao.hpp"
#include "model/products/produto_integracao_dao.hpp"
#include "model/products/produto_kit_dao.hpp"
#include "model/products/saldo_estoque_dao.hpp"
#include "model/sales/produto_complementos_dao.hpp"
#include "model/sales/produto_observacoes_preparo_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

namespace {

using model::TProduto;
using service::Tdmp;

constexpr std::string_view kTabela = "PRODUTOS";

// The image and the mirror-screen rows come again with their downloads; a parking control
// record is a master record of its own: a product it names stays, marked inactive.
constexpr Referencia kImagensETelas[] = {{"produto_imagem", "pdi_cd_produto"},
                                         {"tela_espelho_produto", "tep_cd_produto"}};
constexpr Referencia kEstacionamento[] = {{"controle_estacionamento", "cre_cd_produto"}};
constexpr Referencias kReferencias{.tabela = "produtos",
                                   .coluna = "idt",
                                   .dependentes = kImagensETelas,
                                   .proprias = kEstacionamento,
                                   .inativa = "ativo",
                                   .valorInativo = "N"};

// A scheduled price change the site has not carried out, or has not uploaded yet (no cloud
// identifier); a change carried out and known to the cloud is history.
constexpr std::string_view kPrecoProgramadoEmAberto = "not coalesce(situ = 'S' and idt > 0, false)";

// By the product's code: the barcodes and the kit's ingredients come again with its download
// and go under the old code; the cost-centre links (kept when a reply leaves their member
// out), the kits that use it as an ingredient, the customers' agreed products, vehicle
// products, awards and special prices, the terms' discounts, and the nozzles and tanks it
// is sold from move to the new one.
// So do the barcodes the site's other programs keep under it in the older columns, which the
// download does not write, and the master rows of other downloads that name it by code, since those
// downloads do not run again for a product's change: the card prices (the whole list comes only
// when the cloud sends it), the coupons' allowed products, the print triggers' links and the
// nozzles' fiscal product. And what the site holds as current state under the code: the scheduled
// price changes still to be carried out or still to be uploaded (the pumps carry a change out on
// the nozzles of its product's code, the upload joins the product by code), the items on an open
// restaurant table (the till sells them by code when the table closes) and the open fuelings.
// Sales, closed fuelings, carried-out price changes and the restaurant's transfer records keep
// the code they were recorded with.
constexpr Referencia kListasDoProduto[] = {{"produto_cbarra", "codproduto"},
                                           {"produtos_insumos", "codpro_composto"}};
constexpr Referencia kPeloCodigo[] = {{"produto_cbarra", "codpro"},
                                      {"centro_custo_produto", "pro_ds_referencia"},
                                      {"produtos_insumos", "codpro_insumo"},
                                      {"clientes_produtos", "codpro"},
                                      {"cliente_veiculo_produto", "cvp_ds_produto_referencia"},
                                      {"cliente_premiacao", "cpr_ds_referencia_produto"},
                                      {"preco_especial_individual", "codpro"},
                                      {"descontos", "codpro"},
                                      {"bombas", "codpro"},
                                      {"bombas", "codprofiscal"},
                                      {"tanques", "codpro"},
                                      {"cartao_preco", "crp_ds_produto_referencia"},
                                      {"cupom_desconto_produto", "cdp_ds_produto"},
                                      {"produto_impressora", "pmd_ds_produto"},
                                      {"preco_programado", "codpro", kPrecoProgramadoEmAberto},
                                      {"restaurante_itens", "codpro"},
                                      {"abastecimentos", "codpro", kAbastecimentoAberto}};
constexpr Referencias kCodigo{.tabela = "produtos",
                              .coluna = "codpro",
                              .dependentes = kListasDoProduto,
                              .proprias = kPeloCodigo,
                              .chave = "idt",
                              .md5 = "pro_ds_md5"};

constexpr std::string_view kRotinaProduto = "PRODUTO";
constexpr std::string_view kFuncaoProduto = "CONSULTAR_PDV";
constexpr std::string_view kCampoProduto = "pro_cd_produto";

constexpr std::string_view kRotinaComissao = "TABELA_PROGRESSIVA_COMISSAO";
constexpr std::string_view kFuncaoComissao = "CONSULTAR_ITENS";
constexpr std::string_view kCampoComissao = "TPC_CD_TABELA_PROG_COMISSAO";
constexpr std::string_view kTagItensComissao = "ITEM";
constexpr std::string_view kLogComissao = "TABELA_PROGRESSIVA_COMISSAO.CONSULTAR_PDV: ";

constexpr std::string_view kRecursoImagem = "TALVERY_PDV/IMAGEM_PRODUTO/{produto}";
constexpr std::string_view kSegmentoImagem = "produto";
constexpr std::string_view kLogImagem = "IMAGEM_PRODUTO: ";
constexpr std::string_view kMembroImagem = "OBJ";
constexpr std::string_view kChaveImagem = "ARQ_DS_CHAVE";

constexpr std::string_view kTagCodigosBarras = "CODIGO_BARRAS";
constexpr std::string_view kTagCentroCusto = "CENTRO_CUSTO_PRODUTO";
constexpr std::string_view kTagInsumos = "INSUMOS";
constexpr std::string_view kTagEstoque = "ESTOQUE";
constexpr std::string_view kTagComplementos = "COMPLEMENTOS";
constexpr std::string_view kTagObservacoes = "OBSERVACOES_PREPARO";
constexpr std::string_view kTagIcmsEfetiva = "TRIBUTACAO_ICMS_EFETIVA";
constexpr std::string_view kTagAliqEfetiva = "PRODUTO_ALIQ_EFETIVA";
constexpr std::string_view kTagCbsIbs = "PRODUTO_CBS_IBS_CLASSFICACAO_TRIBUTARIA";

constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";
constexpr TProduto::Integer kViasCupomMinimo = 1;

std::string flag(bool valor) { return std::string(valor ? kSim : kNao); }

// While the commission lookup runs, an error reply of the cloud is only written to the log:
// that lookup may fail without the product failing, and the error log would end the process.
class ErroSomenteRegistrado {
  public:
    explicit ErroSomenteRegistrado(Tdmp& dmp)
        : conexao_(dmp.JsonConnection1), anterior_(std::move(conexao_.OnSetErro)) {
        conexao_.OnSetErro = [&dmp](const std::string& Mensagem, int Retorno) {
            dmp.logRetorno(Mensagem + ", Retorno: " + std::to_string(Retorno));
        };
    }
    ~ErroSomenteRegistrado() { conexao_.OnSetErro = std::move(anterior_); }
    ErroSomenteRegistrado(const ErroSomenteRegistrado&) = delete;
    ErroSomenteRegistrado& operator=(const ErroSomenteRegistrado&) = delete;

  private:
    cloud::TJsonConnection& conexao_;
    decltype(cloud::TJsonConnection::OnSetErro) anterior_;
};

// The lowest commission of the table's items, in the order sent: 0 when there is none.
double menorComissao(const persistence::TObjectList<model::TTabelaProgressivaComissaoItem>& itens) {
    double menor = 0;
    for (const auto& item : itens) {
        if (menor == 0) menor = item->tpi_vl_comissao;
        if (menor > item->tpi_vl_comissao) menor = item->tpi_vl_comissao;
    }
    return menor;
}

void comissaoProgressiva(Tdmp& dmp, TProduto& p) {
    if (p.prc_cd_tabela_prog_comissao <= 0 || p.prc_vl_comissao > 0) return;
    try {
        const ErroSomenteRegistrado semErro(dmp);
        const std::string retorno =
            BuscaPorId(dmp, kRotinaComissao, kFuncaoComissao, kCampoComissao,
                       p.prc_cd_tabela_prog_comissao, false);
        dmp.logRetorno(std::string(kLogComissao) + retorno);
        if (!cloud::RetornoSucesso(retorno)) return;
        const double menor = menorComissao(
            ListaDoMembro<model::TTabelaProgressivaComissaoItem>(retorno, kTagItensComissao));
        if (menor > 0) p.prc_vl_comissao = menor;
    } catch (const std::exception&) {
        // The product keeps the commission it came with.
    }
}

// The image row to store, when the cloud answers the picture's key under OBJ.ARQ_DS_CHAVE.
std::optional<model::TProdutoImagem> imagemDoProduto(Tdmp& dmp, const TProduto& p) {
    if (p.pro_cd_imagem <= 0) return std::nullopt;
    const std::string corpo =
        BuscaRest(dmp, kRecursoImagem, {{kSegmentoImagem, std::to_string(p.pro_cd_produto)}});
    dmp.logRetorno(std::string(kLogImagem) + corpo);
    const std::optional<json::Value> raiz = json::tryParse(corpo);
    if (!raiz || !raiz->isObject()) return std::nullopt;
    const json::Value* obj = raiz->find(kMembroImagem);
    if (!obj || !obj->isObject()) return std::nullopt;
    const json::Value* chave = obj->find(kChaveImagem);
    if (!chave || chave->isNull() || chave->isContainer()) return std::nullopt;
    model::TProdutoImagem imagem;
    imagem.pdi_cd_produto = p.pro_cd_produto;
    imagem.pdi_ds_chave_imagem = chave->text();
    return imagem;
}

// What the site keeps of its own in a downloaded product, in the order it is worked out.
std::optional<model::TProdutoImagem> corrigir(Tdmp& dmp, TProduto& p) {
    p.pun_fl_tabela_preco = flag(p.pun_bl_tabela_preco);
    p.pro_fl_envia_gtin = flag(p.pro_bl_enviar_gtin);
    p.pro_fl_desc_simplificada = flag(p.pro_bl_desc_simplificada);
    if (p.prc_vl_comissao == 0 && p.pgc_vl_comissao > 0) p.prc_vl_comissao = p.pgc_vl_comissao;
    comissaoProgressiva(dmp, p);
    std::optional<model::TProdutoImagem> imagem = imagemDoProduto(dmp, p);
    if (p.prs_cd_quant_vias_cupom_sorteio == 0)
        p.prs_cd_quant_vias_cupom_sorteio = kViasCupomMinimo;
    p.pro_ds_grupo = model::TProdutoGrupoDao::Read(p.pro_cd_produto_grupo)->pgr_ds_referencia;
    if (p.pro_fl_desconto != kSim && p.pro_fl_desconto != kNao) p.pro_fl_desconto = kNao;
    return imagem;
}

// The product's cost-centre links follow the reply only when it carries their member: a
// reply without it keeps them, whatever its texts hold.
void incluirCentrosCusto(const json::Value& retorno, const std::string& referencia) {
    if (!retorno.has(kTagCentroCusto)) return;
    model::TCentroCustoProdutoDao::excluirListaPorProduto(referencia);
    model::TCentroCustoProdutoDao::incluirListaEmProduto(
        referencia, ListaPorId<model::TCentroCustoProduto, model::TCentroCustoProdutoDao>(
                        retorno, kTagCentroCusto));
}

void incluirVinculosRestaurante(const json::Value& retorno, TProduto::Integer produto) {
    model::TProdutoComplementosDao::excluirListaPorProduto(produto);
    model::TProdutoObservacoesPreparoDao::excluirListaPorProduto(produto);
    model::TProdutoComplementosDao::incluirListaEmProduto(
        produto, ListaPorId<model::TProdutoComplementos, model::TProdutoComplementosDao>(
                     retorno, kTagComplementos));
    model::TProdutoObservacoesPreparoDao::incluirListaEmProduto(
        produto,
        ListaPorId<model::TProdutoObservacoesPreparo, model::TProdutoObservacoesPreparoDao>(
            retorno, kTagObservacoes));
}

// Keyed by the cloud's identifier: a rate row the cloud moved from another product, walked
// later, is taken from it first.
void incluirAliquotasEfetivas(const json::Value& retorno) {
    using model::TProdutoAliqEfetiva;
    using model::TProdutoAliqEfetivaDao;
    for (const std::string_view membro : {kTagAliqEfetiva, kTagCbsIbs}) {
        TProdutoAliqEfetivaDao::incluirListaEmProduto(
            ListaPorId<TProdutoAliqEfetiva, TProdutoAliqEfetivaDao>(retorno, membro));
    }
}

// A changed product's rates: its stored rows and the keys the first member brings, wherever they
// stand, go in one delete (a row moved from another product as above); a delete by product and
// then one by the incoming keys cost a round trip more per product. The second member's keys
// are freed after the first member's rows are in, as incluirAliquotasEfetivas frees them.
void substituirAliquotasEfetivas(const json::Value& retorno, TProduto::Integer produto) {
    using model::TProdutoAliqEfetiva;
    using model::TProdutoAliqEfetivaDao;
    auto recebidas = ListaDoMembro<TProdutoAliqEfetiva>(retorno, kTagAliqEfetiva);
    SemOsDoSite(recebidas);
    const TProdutoAliqEfetivaDao::List guardadas =
        TProdutoAliqEfetivaDao::getRegistroPorTributo(produto);
    std::vector<const persistence::TGenericEntity*> apagar;
    std::unordered_set<TProduto::Integer> chaves;
    for (const TProdutoAliqEfetivaDao::List* lista : {&guardadas, &std::as_const(recebidas)}) {
        for (const auto& e : *lista) {
            if (chaves.insert(e->pae_cd_produto_aliq_efetiva).second) apagar.push_back(e.get());
        }
    }
    persistence::GenericDaoEngine::excluir(TProdutoAliqEfetiva::staticClass(), apagar);
    TProdutoAliqEfetivaDao::incluirListaEmProduto(std::move(recebidas));
    TProdutoAliqEfetivaDao::incluirListaEmProduto(
        ListaPorId<TProdutoAliqEfetiva, TProdutoAliqEfetivaDao>(retorno, kTagCbsIbs));
}

// What one call works out before the product's write and uses again for its lists.
struct Correcoes {
    std::optional<model::TProdutoImagem> imagem;
    double naoEnviada = 0;  // the unsent local sales of a changed product, all locations
};

void incluirFilhos(const json::Value& retorno, const TProduto& p, const Correcoes& c) {
    const std::string& ref = p.pro_ds_referencia;
    model::TProdutoCodigoBarraDao::incluirListaEmProduto(
        ref, ListaDoMembro<model::TProdutoCodigoBarra>(retorno, kTagCodigosBarras));
    incluirCentrosCusto(retorno, ref);
    model::TProdutoKitDao::incluirListaEmProduto(
        ref, ListaDoMembro<model::TProdutoKit>(retorno, kTagInsumos));
    // A new product's balances are stored as sent: no local sale of it is missing from them.
    model::TSaldoEstoqueDao::incluirListaEmProduto(
        ListaDoMembro<model::TSaldoEstoque>(retorno, kTagEstoque), "", 0);
    // Links left behind by a product removed elsewhere would collide with these on their keys.
    incluirVinculosRestaurante(retorno, p.pro_cd_produto);
    model::TTributIcmsAliqEfetivaDao::incluirListaEmProduto(
        p.pti_cd_produto_tribut_icms,
        ListaDoMembro<model::TTributIcmsAliqEfetiva>(retorno, kTagIcmsEfetiva));
    incluirAliquotasEfetivas(retorno);
    if (c.imagem) model::TProdutoImagemDao::incluir(*c.imagem, false);
}

void substituirFilhos(const json::Value& retorno, const TProduto& p, const Correcoes& c) {
    const std::string& ref = p.pro_ds_referencia;
    model::TProdutoCodigoBarraDao::excluirListaPorProduto(ref);
    model::TProdutoCodigoBarraDao::incluirListaEmProduto(
        ref, ListaDoMembro<model::TProdutoCodigoBarra>(retorno, kTagCodigosBarras));
    incluirCentrosCusto(retorno, ref);
    model::TProdutoKitDao::excluirListaPorProduto(ref);
    model::TProdutoKitDao::incluirListaEmProduto(
        ref, ListaDoMembro<model::TProdutoKit>(retorno, kTagInsumos));
    model::TSaldoEstoqueDao::excluirListaPorProduto(p.pro_cd_produto);
    model::TSaldoEstoqueDao::incluirListaEmProduto(
        ListaDoMembro<model::TSaldoEstoque>(retorno, kTagEstoque), ref, c.naoEnviada);
    incluirVinculosRestaurante(retorno, p.pro_cd_produto);
    model::TTributIcmsAliqEfetivaDao::excluirListaPorProduto(p.pti_cd_produto_tribut_icms);
    model::TTributIcmsAliqEfetivaDao::incluirListaEmProduto(
        p.pti_cd_produto_tribut_icms,
        ListaDoMembro<model::TTributIcmsAliqEfetiva>(retorno, kTagIcmsEfetiva));
    substituirAliquotasEfetivas(retorno, p.pro_cd_produto);
    // Without a key in this reply the stored picture stays.
    if (!c.imagem) return;
    model::TProdutoImagemDao::deletarPorProduto(p.pro_cd_produto);
    model::TProdutoImagemDao::incluir(*c.imagem, false);
}

void excluir(const std::function<bool(const TProduto&)>& liberar, TProduto::Integer id) {
    const std::unique_ptr<TProduto> p = model::TProdutoDao::Read(id);
    if (!liberar(*p)) return;
    const std::string& ref = p->pro_ds_referencia;
    model::TProdutoCodigoBarraDao::excluirListaPorProduto(ref);
    model::TCentroCustoProdutoDao::excluirListaPorProduto(ref);
    model::TProdutoKitDao::excluirListaPorProduto(ref);
    model::TPrecoEspecialIndividualDao::excluirListaPorProduto(ref);
    model::TClienteProdutoDao::excluirListaPorProduto(ref);
    model::TProdutoComplementosDao::excluirListaPorProduto(p->pro_cd_produto);
    model::TProdutoObservacoesPreparoDao::excluirListaPorProduto(p->pro_cd_produto);
    model::TProdutoIntegracaoDao::excluirListaPorProduto(p->pro_cd_produto);
    // Balances left behind would refuse the product's balances when the cloud lists it again.
    model::TSaldoEstoqueDao::excluirListaPorProduto(p->pro_cd_produto);
    // Shared by every product of the rule: they lose these rows too.
    model::TTributIcmsAliqEfetivaDao::excluirListaPorProduto(p->pti_cd_produto_tribut_icms);
    model::TProdutoAliqEfetivaDao::excluirListaPorProduto(p->pro_cd_produto);
    model::TProdutoDao::excluir(*p);
}

}  // namespace

const Referencias& ReferenciasDoCodigoDoProduto() { return kCodigo; }

DownloadStep produto_consultar_item(Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        Correcoes c;
        Baixa<TProduto> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TProduto::pro_cd_produto;
        baixa.buscar = [&dmp](int produto) {
            return BuscaPorIdLido(dmp, kRotinaProduto, kFuncaoProduto, kCampoProduto, produto);
        };
        baixa.liberar = [&dmp](const TProduto& p) {
            return LiberaExclusao(dmp, kReferencias, p.pro_cd_produto);
        };
        baixa.excluir = [liberar = baixa.liberar](int produto) { excluir(liberar, produto); };
        baixa.preparar = [&dmp, &c](TProduto& p, const RetornoNuvem&, Tmd5 operacao) {
            c.imagem = corrigir(dmp, p);
            if (operacao != Tmd5::_UPDATE) {
                // Another product may hold this code: one the walk will still move leaves it,
                // one it lists unchanged keeps it and this record waits.
                TrocaCodigo(dmp, kCodigo, p.pro_cd_produto, "", p.pro_ds_referencia);
                return;
            }
            // The cloud's stock does not hold the local sales it has not received yet. The stored
            // code comes with that sum, one statement per product.
            const model::CodigoENaoProcessada lido =
                model::TProdutoDao::CodigoEQuantidadeNaoProcessada(p.pro_cd_produto,
                                                                   p.pro_ds_referencia);
            TrocaCodigo(dmp, kCodigo, p.pro_cd_produto, lido.armazenado, p.pro_ds_referencia);
            c.naoEnviada = lido.naoProcessada;
            // The sum finds the sales through the product holding the code: after a change, once
            // the product holds its new one.
            if (lido.armazenado != p.pro_ds_referencia) {
                c.naoEnviada = model::TProdutoDao::QuantidadeNaoProcessada(p.pro_ds_referencia, 0);
            }
            if (c.naoEnviada != 0) p.pun_vl_quantidade += c.naoEnviada;
        };
        baixa.filhos = [&c, Tipo](const TProduto& p, const RetornoNuvem& lido) {
            // Nine members of the reply the client read; the record was loaded from it.
            const json::Value& retorno = lido.objeto();
            if (Tipo == Tmd5::_INSERT) {
                incluirFilhos(retorno, p, c);
            } else {
                substituirFilhos(retorno, p, c);
            }
        };
        return BaixaRegistro<TProduto, model::TProdutoDao>(dmp, id, Tipo, baixa);
    };
}

}  // namespace talvery::sync
