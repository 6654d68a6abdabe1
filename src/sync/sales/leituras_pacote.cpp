// The packet's readings, one statement per kind, and each sale's share found in them.
#include "sync/sales/leituras_pacote.hpp"

#include <array>

#include "model/fiscal/nfce_dao.hpp"
#include "model/products/venda_abasteceai_dao.hpp"
#include "model/sales/venda_centro_custo_dao.hpp"
#include "model/sales/venda_cupom_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/sales/venda_endereco_dao.hpp"
#include "model/sales/venda_item_dao.hpp"
#include "model/sales/venda_item_restaurante_dao.hpp"
#include "model/sales/venda_item_variavel_dao.hpp"
#include "model/sales/venda_item_voucher_dao.hpp"
#include "model/sales/venda_kit_dao.hpp"
#include "model/sales/venda_motorista_dao.hpp"
#include "model/sales/venda_pagamentos_dao.hpp"
#include "model/sales/venda_prazo_dao.hpp"
#include "model/sales/venda_valor_dao.hpp"

namespace talvery::sync {

namespace {

// The readings in force on this thread, not owned. Each LeiturasDoPacote saves the pointer it
// finds here and its destructor puts that back, so nested readings must end in reverse order and
// on the thread that began them.
thread_local LeiturasDoPacote* tAtiva = nullptr;

constexpr std::string_view kFormaDinheiro = "DINHEIRO";
// The size of the array that LeituraDaVenda values index directly. The constructor fills nine
// slots, eight from the payments and one from Embarcacao; another kind kept as a query needs this
// raised too.
constexpr std::size_t kLeiturasEmQuery = 9;

// The transparent comparison lets a string_view find a text key without building a std::string.
template <class K, class T>
using PorChave = std::map<K, Linhas<T>, std::less<>>;

// The rows grouped by the key `chave` gives, each group in list order; every key of `chaves`
// has its entry, empty when it has no row.
template <class K, class T, class Chave>
PorChave<K, T> agrupar(Linhas<T> lista, const std::vector<K>& chaves, Chave chave) {
    PorChave<K, T> grupos;
    // Creating the entries up front lets a lookup tell a key that was read and has no rows (an
    // empty list) from a key the packet did not ask for (no entry). A repeated key changes
    // nothing.
    for (const K& k : chaves) grupos[k];
    for (auto& linha : lista) {
        // Uses find instead of the index operator, so a row whose key was not asked for is dropped
        // and adds no entry.
        const auto grupo = grupos.find(chave(*linha));
        if (grupo != grupos.end()) grupo->second.push_back(std::move(linha));
    }
    return grupos;
}

// Does for a map the DAO already grouped what agrupar does for a list: keys without rows gain an
// empty entry, and existing groups stay as they are.
template <class M, class K>
M completar(M grupos, const std::vector<K>& chaves) {
    for (const K& k : chaves) grupos[k];
    return grupos;
}

// The first row of each key's group; a new entity of empty values for a key without rows.
template <class T>
std::map<std::string, std::unique_ptr<T>, std::less<>> primeiros(PorChave<std::string, T> grupos) {
    std::map<std::string, std::unique_ptr<T>, std::less<>> um;
    for (auto& [chave, linhas] : grupos) {
        // Rows after the first are discarded with the group. The empty entity keeps a null pointer
        // free to mean that the key is not in the packet.
        um.emplace(chave, linhas.empty() ? std::make_unique<T>() : std::move(linhas.front()));
    }
    return um;
}

// The pointer leads into the map itself, so it holds only while that entry stays there.
template <class M, class K>
const typename M::mapped_type* achar(const M& mapa, const K& chave) {
    const auto it = mapa.find(chave);
    return it == mapa.end() ? nullptr : &it->second;
}

// Moves the group out and erases its entry, so the caller owns the rows. A second call for the
// same key gives nullopt, just as an unknown key does, and not an empty list.
template <class M>
auto tomar(M& mapa, std::string_view chave) -> std::optional<typename M::mapped_type> {
    const auto it = mapa.find(chave);
    if (it == mapa.end()) return std::nullopt;
    auto linhas = std::move(it->second);
    mapa.erase(it);
    return linhas;
}

// A packet's query and where each sale's rows begin and end in it.
struct Faixas {
    persistence::Query q;
    std::map<std::string, std::pair<int, int>, std::less<>> porChave;

    Faixas() = default;
    // Needs each sale's rows to be adjacent in the query, since only a begin and an end are kept.
    // With rows counted from 0 and the keys A, A, B, A gets 0 to 2 and B gets 2 to 3, the end
    // being one past the last row; a B between two A rows would fall inside A's range.
    Faixas(persistence::Query query, std::string_view coluna) : q(std::move(query)) {
        for (q.first(); !q.eof(); q.next()) {
            // try_emplace leaves an existing entry alone, so the begin stays at the sale's first
            // row while the next line moves the end forward.
            auto [faixa, nova] = porChave.try_emplace(q.asString(coluna), q.row(), q.row());
            faixa->second.second = q.row() + 1;
        }
    }
};

// Views a text field without copying it; the view holds only while the row does. agrupar finishes
// its search with it before it moves the row.
template <class T>
std::string_view comoTexto(const T& valor) {
    return valor;
}

}  // namespace

struct LeiturasDoPacote::Leituras {
    PorChave<std::string, model::TVendaItem> itens;
    PorChave<std::string, model::TVendaPrazo> formasDinheiro;
    PorChave<std::int32_t, model::TVendaItemVoucher> vouchers;
    PorChave<std::int32_t, model::TVendaItemVariavel> variaveis;
    std::map<std::int32_t, Linhas<model::TVendaItemRestaurante>> restaurante;
    PorChave<std::string, model::TVendaValor> valores;
    PorChave<std::string, model::TVendaCupom> cupons;
    PorChave<std::string, model::TVendaKit> kits;
    std::map<std::string, std::unique_ptr<model::TVendaCentroCusto>, std::less<>> centros;
    std::map<std::string, std::unique_ptr<model::TVendaMotorista>, std::less<>> motoristas;
    std::map<std::string, std::unique_ptr<model::TVendaEndereco>, std::less<>> enderecos;
    std::map<std::string, std::unique_ptr<model::TVendaAbasteceai>, std::less<>> abasteceAi;
    std::map<std::string, std::unique_ptr<model::TNfce>, std::less<>> nfces;
    // Not completed with the missing codes, unlike the lists above: notaEmpenho turns a missing
    // entry into 0 for a sale of the packet.
    std::map<std::string, std::int32_t, std::less<>> empenhos;
    std::array<Faixas, kLeiturasEmQuery> faixas;
};

// Reads everything the packet's sales need at once, so the lookups below run no statement for a
// sale it holds. The item keys come from the first reading, and the vouchers, variable components
// and restaurant rows are then read by those keys.
LeiturasDoPacote::LeiturasDoPacote(const std::vector<std::string>& codigos)
    : codigos_(codigos.begin(), codigos.end()),
      leituras_(std::make_unique<Leituras>()),
      anterior_(tAtiva) {
    Leituras& l = *leituras_;
    auto itens = model::TVendaItemDao::getItens(codigos);
    std::vector<std::int32_t> chavesItens;
    // The keys are collected before the list is moved into its groups, which leaves it unusable.
    for (const auto& item : itens) chavesItens.push_back(item->vei_cd_itemped);
    l.itens = agrupar(std::move(itens), codigos,
                      [](const model::TVendaItem& i) { return comoTexto(i.ven_ds_referencia); });
    // With no items in the packet these four statements are skipped and their results stay empty.
    if (!chavesItens.empty()) {
        impostos_ = model::TVendaItemDao::valoresImpostosPreenchidos(codigos);
        l.vouchers = agrupar(model::TVendaItemVoucherDao::getItens(chavesItens), chavesItens,
                             [](const model::TVendaItemVoucher& v) { return v.viv_cd_venda_item; });
        l.variaveis =
            agrupar(model::TVendaItemVariavelDao::getItens(chavesItens), chavesItens,
                    [](const model::TVendaItemVariavel& v) { return v.viv_cd_venda_item; });
        l.restaurante =
            completar(model::TVendaItemRestauranteDao::getItens(chavesItens), chavesItens);
    }
    model::TVendaPagamentosDao::DoPacote pagamentos =
        model::TVendaPagamentosDao::LerPacote(codigos);
    // Each query names its sale column in its own way, so the name is given with it. Faixas takes
    // the query over and scans it once to find the ranges.
    const auto faixa = [&](LeituraDaVenda leitura, persistence::Query q, std::string_view coluna) {
        l.faixas[static_cast<std::size_t>(leitura)] = Faixas(std::move(q), coluna);
    };
    faixa(LeituraDaVenda::Notas, std::move(pagamentos.notas), "DOCU");
    faixa(LeituraDaVenda::Cartoes, std::move(pagamentos.cartoes), "DOCU");
    faixa(LeituraDaVenda::Cheques, std::move(pagamentos.cheques), "DOCU");
    faixa(LeituraDaVenda::Cartas, std::move(pagamentos.cartas), "docu");
    faixa(LeituraDaVenda::Vales, std::move(pagamentos.vales), "PEDIDOUSADO");
    faixa(LeituraDaVenda::PrePagos, std::move(pagamentos.prePagos), "pedido");
    faixa(LeituraDaVenda::ChequesTroco, std::move(pagamentos.chequesTroco), "docu");
    faixa(LeituraDaVenda::Transferencias, std::move(pagamentos.transferencias),
          "ven_ds_referencia");
    l.formasDinheiro =
        agrupar(model::TVendaPrazoDao::consultar(codigos, kFormaDinheiro), codigos,
                [](const model::TVendaPrazo& f) { return comoTexto(f.ven_ds_referencia); });
    l.empenhos = model::TVendaDao::NotaEmpenho(codigos);
    l.centros = primeiros(
        agrupar(model::TVendaCentroCustoDao::readPorPedidos(codigos), codigos,
                [](const model::TVendaCentroCusto& c) { return comoTexto(c.vcc_ds_pedido); }));
    l.motoristas = primeiros(
        agrupar(model::TVendaMotoristaDao::readPorPedidos(codigos), codigos,
                [](const model::TVendaMotorista& m) { return comoTexto(m.vmo_ds_pedido); }));
    l.enderecos = primeiros(
        agrupar(model::TVendaEnderecoDao::readPorPedidos(codigos), codigos,
                [](const model::TVendaEndereco& e) { return comoTexto(e.pee_ds_pedido); }));
    l.valores = agrupar(model::TVendaValorDao::getItens(codigos), codigos,
                        [](const model::TVendaValor& v) { return comoTexto(v.vvl_ds_pedido); });
    l.cupons = agrupar(model::TVendaCupomDao::getItens(codigos), codigos,
                       [](const model::TVendaCupom& c) { return comoTexto(c.vdc_ds_pedido); });
    l.kits = completar(model::TVendaKitDao::getItens(codigos), codigos);
    l.abasteceAi = primeiros(agrupar(
        model::TVendaAbasteceaiDao::ReadVendas(codigos), codigos,
        [](const model::TVendaAbasteceai& a) { return comoTexto(a.vab_ds_venda_referencia); }));
    faixa(LeituraDaVenda::Embarcacao, model::TVendaDao::NotaEmbarcacao(codigos), "docu");
    l.nfces = primeiros(agrupar(model::TNfceDao::ReadPedidos(codigos), codigos,
                                [](const model::TNfce& n) { return comoTexto(n.nfc_ds_pedido); }));
    // Set last, so that a reading that throws leaves the previous readings in force: the
    // destructor does not run for an object whose constructor failed.
    tAtiva = this;
}

LeiturasDoPacote::~LeiturasDoPacote() { tAtiva = anterior_; }

LeiturasDoPacote* LeiturasDoPacote::ativa() { return tAtiva; }

// Can be asked once per sale, as the rows change owner. The cash payment forms below work the same
// way.
std::optional<Linhas<model::TVendaItem>> LeiturasDoPacote::tomarItens(std::string_view codigo) {
    return tomar(leituras_->itens, codigo);
}

std::optional<Linhas<model::TVendaPrazo>> LeiturasDoPacote::tomarFormasDinheiro(
    std::string_view codigo) {
    return tomar(leituras_->formasDinheiro, codigo);
}

// Null means the item is not among the packet's items; an item without vouchers gives a pointer to
// an empty list. The other list lookups below keep the same distinction, and the lists stay owned
// by the readings.
const Linhas<model::TVendaItemVoucher>* LeiturasDoPacote::vouchers(std::int32_t item) const {
    return achar(leituras_->vouchers, item);
}

const Linhas<model::TVendaItemVariavel>* LeiturasDoPacote::variaveis(std::int32_t item) const {
    return achar(leituras_->variaveis, item);
}

const Linhas<model::TVendaItemRestaurante>* LeiturasDoPacote::restaurante(std::int32_t item) const {
    return achar(leituras_->restaurante, item);
}

const Linhas<model::TVendaValor>* LeiturasDoPacote::valores(std::string_view codigo) const {
    return achar(leituras_->valores, codigo);
}

const Linhas<model::TVendaCupom>* LeiturasDoPacote::cupons(std::string_view codigo) const {
    return achar(leituras_->cupons, codigo);
}

const Linhas<model::TVendaKit>* LeiturasDoPacote::kits(std::string_view codigo) const {
    return achar(leituras_->kits, codigo);
}

namespace {

// A sale of the packet without a row gives an entity of empty values, not null, so callers must
// look at its fields to learn whether a row exists.
template <class M>
auto primeiroDe(const M& mapa, std::string_view codigo) -> decltype(mapa.begin()->second.get()) {
    const auto* um = achar(mapa, codigo);
    return um ? um->get() : nullptr;
}

}  // namespace

const model::TVendaCentroCusto* LeiturasDoPacote::centroCusto(std::string_view codigo) const {
    return primeiroDe(leituras_->centros, codigo);
}

const model::TVendaMotorista* LeiturasDoPacote::motorista(std::string_view codigo) const {
    return primeiroDe(leituras_->motoristas, codigo);
}

const model::TVendaEndereco* LeiturasDoPacote::endereco(std::string_view codigo) const {
    return primeiroDe(leituras_->enderecos, codigo);
}

const model::TVendaAbasteceai* LeiturasDoPacote::abasteceAi(std::string_view codigo) const {
    return primeiroDe(leituras_->abasteceAi, codigo);
}

const model::TNfce* LeiturasDoPacote::nfce(std::string_view codigo) const {
    return primeiroDe(leituras_->nfces, codigo);
}

// Three answers: nullopt for a sale outside the packet, 0 for a sale of the packet without an
// entry, and otherwise the value read.
std::optional<std::int32_t> LeiturasDoPacote::notaEmpenho(std::string_view codigo) const {
    if (!temVenda(codigo)) return std::nullopt;
    const auto* nota = achar(leituras_->empenhos, codigo);
    return nota ? *nota : 0;
}

// Gives the sale's slice of the packet's query, or runs `propria`, the statement for one sale,
// when the packet cannot answer for it.
LinhasDaVenda LeiturasDoPacote::linhas(LeituraDaVenda leitura, std::string_view codigo,
                                       persistence::Query (*propria)(std::string_view)) {
    Faixas& f = leituras_->faixas[static_cast<std::size_t>(leitura)];
    std::string chave(codigo);
    if (leitura == LeituraDaVenda::Cartas) {
        // The letters keep the sale code as a number; a code that is no number has none.
        const auto numero = model::TVendaPagamentosDao::DocuDaCarta(codigo);
        if (!numero) return LinhasDaVenda(propria(codigo));
        // The search goes by the number's plain text, so a code DocuDaCarta reads as 123 is looked
        // up as "123", whatever its own spelling.
        chave = std::to_string(*numero);
    }
    // Tests the sale's code, not the number made from it for the letters, because the packet knows
    // its sales by code.
    if (!temVenda(codigo)) return LinhasDaVenda(propria(codigo));
    const auto* faixa = achar(f.porChave, chave);
    // A sale of the packet without rows gets an empty range over the shared query, which spares a
    // statement that would find nothing.
    if (!faixa) return LinhasDaVenda(f.q, 0, 0);
    return LinhasDaVenda(f.q, faixa->first, faixa->second);
}

// Lets a caller ask for a sale's rows without knowing whether a packet is in force on this thread;
// with none, the sale's own statement runs and its whole result is given.
LinhasDaVenda linhasDaVenda(LeituraDaVenda leitura, std::string_view codigo,
                            persistence::Query (*propria)(std::string_view)) {
    LeiturasDoPacote* pacote = LeiturasDoPacote::ativa();
    if (!pacote) return LinhasDaVenda(propria(codigo));
    return pacote->linhas(leitura, codigo, propria);
}

}  // namespace talvery::sync
