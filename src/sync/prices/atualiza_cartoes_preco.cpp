// The card-price download and the purge of the card-price history.
#include "sync/prices/atualiza_cartoes_preco.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/prices/cartao_preco_dao.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/integration/depara.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using model::TCartaoPreco;
using model::TCartaoPrecoDao;

// Refreshes the card-price table from the cloud's list. buscaCartoes sends a record count and
// parses an accepted reply; substituiCartoes then swaps the table's contents in one transaction,
// translating cloud product and term identifiers into local codes through two Referencias caches.
// The history purge comes after the swap because it is judged against the table as it then stands.
constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "CARTAO_PRECO_CONSULTAR";
constexpr std::string_view kMembroRegistros = "REGISTROS";
constexpr std::string_view kProduto = "PRODUTO";
constexpr std::string_view kPrazo = "PRAZO";
constexpr std::string_view kTransacaoPadrao = "T";
constexpr std::string_view kTipoPrecoPadrao = "V";

// The local codes of the cloud identifiers one list names: a list of thousands of cards names
// a few products and terms, each looked up once.
class Referencias {
  public:
    // The connection is held by reference and the table name as a view, so both must outlive the
    // object.
    Referencias(service::Tdmp& dmp, std::string_view tabela) : dmp_(dmp), tabela_(tabela) {}
    const std::string& de(std::int32_t id) {
        // An empty result is cached like any other: a product the site lacks, named by 500 cards,
        // costs one lookup.
        auto achada = codigos_.find(id);
        if (achada == codigos_.end()) {
            achada = codigos_
                         .emplace(id, service::TwsTalvery::PesquisaReferencia(dmp_, tabela_, id))
                         .first;
        }
        // The reference stays valid while later ids are added, since unordered_map does not move
        // its elements on a rehash.
        return achada->second;
    }

  private:
    service::Tdmp& dmp_;
    std::string_view tabela_;
    std::unordered_map<std::int32_t, std::string> codigos_;
};

// The list the cloud sent; empty when it sent none or did not accept the call.
TCartaoPrecoDao::List buscaCartoes(service::Tdmp& dmp) {
    const auto empresa = service::TEmpresaDao::Read(0);
    // With unn_bl_integra_por_pdv set, 0 is sent whatever the table holds; otherwise 120 stored
    // rows go up as 120.
    const std::int32_t registros = empresa->unn_bl_integra_por_pdv ? 0 : TCartaoPrecoDao::count();
    json::Value pacote = json::Value::object();
    pacote.add(std::string(kMembroRegistros),
               json::Value::number(static_cast<std::int64_t>(registros)));
    const RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, std::move(pacote));
    if (!resposta) return {};
    return persistence::TUtilsList<TCartaoPreco>::loadFromJson(resposta.retorno.texto);
}

void substituiCartoes(service::Tdmp& dmp, TCartaoPrecoDao::List& cartoes) {
    BaixaEmTransacao(dmp, {TCartaoPreco::staticClass().tableName()}, [&] {
        // Cleared inside the transaction, so a failed insert brings the old rows back.
        TCartaoPrecoDao::LimpaTabela();
        Referencias produtos(dmp, kProduto);
        Referencias prazos(dmp, kPrazo);
        for (auto& c : cartoes) {
            c->crp_ds_produto_referencia = produtos.de(c->crp_cd_produto);
            const std::string& prazo = prazos.de(c->cpp_cd_prazo);
            // An unknown term leaves the field as parsing left it, whereas an unknown product has
            // just overwritten its own with empty text.
            if (!prazo.empty()) c->crp_ds_prazo_referencia = prazo;
            if (c->crp_fl_tipo_transacao.empty()) c->crp_fl_tipo_transacao = kTransacaoPadrao;
            if (c->crp_fl_tipo_preco.empty()) c->crp_fl_tipo_preco = kTipoPrecoPadrao;
        }
        TCartaoPrecoDao::incluirLista(cartoes);
    });
}

}  // namespace

Step AtualizaCartoesPreco(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("AtualizaCartoesPreco");
        auto cartoes = buscaCartoes(dmp);
        // Without this check an empty list would clear the table.
        if (!cartoes.empty()) substituiCartoes(dmp, cartoes);
        TCartaoPrecoDao::LimpaHistoricoInvalido();
    };
}

}  // namespace talvery::sync
