// The sub-records of the sales of one packet (items and their rows, payments, values, coupons,
// kits, notes, ...) read in one statement per kind instead of one per sale.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/nfce.hpp"
#include "model/products/venda_abasteceai.hpp"
#include "model/sales/venda_centro_custo.hpp"
#include "model/sales/venda_cupom.hpp"
#include "model/sales/venda_endereco.hpp"
#include "model/sales/venda_item.hpp"
#include "model/sales/venda_item_restaurante.hpp"
#include "model/sales/venda_item_variavel.hpp"
#include "model/sales/venda_item_voucher.hpp"
#include "model/sales/venda_kit.hpp"
#include "model/sales/venda_motorista.hpp"
#include "model/sales/venda_prazo.hpp"
#include "model/sales/venda_valor.hpp"

namespace talvery::sync {

// The rows of one sale in a query, read by field name like the query: all rows of a query of
// its own, or the sale's share of a packet's query (its rows lie together).
class LinhasDaVenda {
  public:
    explicit LinhasDaVenda(persistence::Query propria)
        : propria_(std::move(propria)), q_(&propria_), fim_(propria_.recordCount()) {}
    LinhasDaVenda(persistence::Query& pacote, int inicio, int fim) : q_(&pacote), fim_(fim) {
        for (pacote.first(); pacote.row() < inicio; pacote.next()) {
        }
    }
    LinhasDaVenda(const LinhasDaVenda&) = delete;
    LinhasDaVenda& operator=(const LinhasDaVenda&) = delete;

    bool eof() const noexcept { return q_->row() >= fim_; }
    void next() noexcept { q_->next(); }
    std::string asString(std::string_view f) const { return q_->asString(f); }
    std::int32_t asInteger(std::string_view f) const { return q_->asInteger(f); }
    double asFloat(std::string_view f) const { return q_->asFloat(f); }
    TDateTime asDateTime(std::string_view f) const { return q_->asDateTime(f); }

  private:
    persistence::Query propria_;
    persistence::Query* q_;
    int fim_;
};

// The row readings of a sale document that come as a query.
enum class LeituraDaVenda : std::uint8_t {
    Notas,
    Cartoes,
    Cheques,
    Cartas,
    Vales,
    PrePagos,
    ChequesTroco,
    Transferencias,
    Embarcacao,
};

template <class T>
using Linhas = std::vector<std::unique_ptr<T>>;

// While one lives on this thread, the sale document takes the sub-records of the packet's sales
// from it: each sale's rows are those, in the order, its own readings give, so the document is
// the same. A sale it did not read (or whose items or forms it gave away already) is read on
// its own. The packet's documents are built right after it reads, and a pending sale is
// finished: the tills write no more rows for it.
class LeiturasDoPacote {
  public:
    explicit LeiturasDoPacote(const std::vector<std::string>& codigos);
    ~LeiturasDoPacote();
    LeiturasDoPacote(const LeiturasDoPacote&) = delete;
    LeiturasDoPacote& operator=(const LeiturasDoPacote&) = delete;

    static LeiturasDoPacote* ativa();
    bool temVenda(std::string_view codigo) const { return codigos_.contains(codigo); }

    // The sale's items and cash and points forms, given once (the document changes them).
    std::optional<Linhas<model::TVendaItem>> tomarItens(std::string_view codigo);
    std::optional<Linhas<model::TVendaPrazo>> tomarFormasDinheiro(std::string_view codigo);
    // The item keys of the packet whose tax values are filled; valid for the items tomarItens
    // gave.
    const std::unordered_set<std::int32_t>& impostosPreenchidos() const { return impostos_; }
    // An item's rows; null for an item the packet did not read.
    const Linhas<model::TVendaItemVoucher>* vouchers(std::int32_t item) const;
    const Linhas<model::TVendaItemVariavel>* variaveis(std::int32_t item) const;
    const Linhas<model::TVendaItemRestaurante>* restaurante(std::int32_t item) const;
    // The sale's rows; null for a sale the packet did not read.
    const Linhas<model::TVendaValor>* valores(std::string_view codigo) const;
    const Linhas<model::TVendaCupom>* cupons(std::string_view codigo) const;
    const Linhas<model::TVendaKit>* kits(std::string_view codigo) const;
    // The sale's first row, an entity of empty values when it has none; null as above.
    const model::TVendaCentroCusto* centroCusto(std::string_view codigo) const;
    const model::TVendaMotorista* motorista(std::string_view codigo) const;
    const model::TVendaEndereco* endereco(std::string_view codigo) const;
    const model::TVendaAbasteceai* abasteceAi(std::string_view codigo) const;
    const model::TNfce* nfce(std::string_view codigo) const;
    std::optional<std::int32_t> notaEmpenho(std::string_view codigo) const;
    // The sale's rows of a query reading: its share of the packet's, or its own.
    LinhasDaVenda linhas(LeituraDaVenda leitura, std::string_view codigo,
                         persistence::Query (*propria)(std::string_view));

    struct Leituras;

  private:
    std::set<std::string, std::less<>> codigos_;
    std::unordered_set<std::int32_t> impostos_;
    std::unique_ptr<Leituras> leituras_;
    LeiturasDoPacote* anterior_;
};

// The sale's rows of a query reading: from the active packet when it read the sale, else its own.
LinhasDaVenda linhasDaVenda(LeituraDaVenda leitura, std::string_view codigo,
                            persistence::Query (*propria)(std::string_view));

// The packet's share when there is one, else what `ler` reads into `propria`.
template <class T, class Ler>
const T& doPacoteOu(const T* doPacote, T& propria, Ler ler) {
    if (doPacote) return *doPacote;
    propria = ler();
    return propria;
}
template <class T, class Ler>
const T& doPacoteOu(const T* doPacote, std::unique_ptr<T>& propria, Ler ler) {
    if (doPacote) return *doPacote;
    propria = ler();
    return *propria;
}

}  // namespace talvery::sync
