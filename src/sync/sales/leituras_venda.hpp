// The sub-records of a sale document (items and their rows, payments, values, coupons, kits,
// notes, the fiscal document, the cloud identifiers it names, ...) as the sales upload reads
// them with its pending sales, one statement per kind, and one sale's share of them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/documentos_assinados.hpp"
#include "model/fiscal/nfce.hpp"
#include "model/fiscal/sat.hpp"
#include "model/products/venda_abasteceai.hpp"
#include "model/sales/venda_cupom.hpp"
#include "model/sales/venda_endereco.hpp"
#include "model/sales/venda_item.hpp"
#include "model/sales/venda_item_restaurante.hpp"
#include "model/sales/venda_item_variavel.hpp"
#include "model/sales/venda_item_voucher.hpp"
#include "model/sales/venda_kit.hpp"
#include "model/sales/venda_prazo.hpp"
#include "model/sales/venda_valor.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// The child selections of the sales upload (Envio::filhos), each over the sales whose codes
// are in $1, each sale's rows together in the order its own reading gives them: the
// sub-records of the sale document; one row per sale of the cloud identifiers its document
// names, looked up as the document's own look-ups do; the signed document a pre-paid sale
// carries, marked sent with its sale; and the ratings of a cancelled sale, deleted with it.
const std::vector<Filho>& FilhosDaVenda();

// The local key (IDECF) of the fiscal issuer the document of the sale `venda` (an alias of a
// selection of PEDIDO's columns) names, as SQL; 0 for none. See EmissorDaVenda.
std::string EmissorDaVendaSql(std::string_view venda);

// Values fixed for one run of the sales upload, so that a document built again for its mark
// is the one that went up: the day its payments fall due on, and the cloud's answers on the
// fueling orders the run asked about (true: the cloud knows the order).
struct FixosDoEnvio {
    TDateTime hoje;
    std::map<std::string, bool, std::less<>> ordens;
};

// The rows of one sale in a query, read by field name like the query: all rows of a query of
// its own, or the sale's rows of the upload's reading.
class LinhasDaVenda {
  public:
    explicit LinhasDaVenda(persistence::Query propria);
    explicit LinhasDaVenda(const Filhas& lidas);
    LinhasDaVenda(const LinhasDaVenda&) = delete;
    LinhasDaVenda& operator=(const LinhasDaVenda&) = delete;

    bool eof() const noexcept { return i_ >= fim_; }
    void next() noexcept { ++i_; }
    std::string asString(std::string_view f) const { return na().asString(f); }
    std::int32_t asInteger(std::string_view f) const { return na().asInteger(f); }
    double asFloat(std::string_view f) const { return na().asFloat(f); }
    TDateTime asDateTime(std::string_view f) const { return na().asDateTime(f); }

  private:
    const persistence::Query& na() const;

    persistence::Query propria_;
    persistence::Query* q_;
    std::span<const int> linhas_;  // the rows of the upload's reading; empty for a query's own
    std::size_t i_ = 0;
    std::size_t fim_;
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

// An item as the upload read it, with the cloud identifiers of its product, kit product and
// employee (0 when none) and whether its eight tax values are filled.
struct ItemDaVenda {
    std::unique_ptr<model::TVendaItem> item;
    int produto = 0;
    int produtoKit = 0;
    int funcionario = 0;
    bool impostos = false;
};

// A cash or points form as the upload read it, with its term's cloud identifier.
struct FormaDaVenda {
    std::unique_ptr<model::TVendaPrazo> forma;
    int prazo = 0;
};

// The cloud identifiers (and the like) the document of a sale names, looked up beside it.
struct CadastrosDaVenda {
    int caixa = 0;
    int cliente = 0;
    int funcionario = 0;
    int emissor = 0;         // the issuer's local key, as EmissorDaVenda gives it
    int ecf = 0;             // that issuer's cloud identifier
    int emissorDaSerie = 0;  // the issuer whose series is the SAT device's serial
    int notaEmpenho = 0;
    int centroCusto = 0;
    std::string motorista;
    int prazoRestante = 0;  // the cloud identifier of the term of an unpaid rest
};

// While one lives on this thread, the sale document of its sale takes everything it would
// read from it: the sale's row of the upload's selection and its child rows. A sale it does
// not hold is read on its own.
class LeiturasDaVenda {
  public:
    LeiturasDaVenda(const Linha& venda, FixosDoEnvio& fixos);
    ~LeiturasDaVenda();
    LeiturasDaVenda(const LeiturasDaVenda&) = delete;
    LeiturasDaVenda& operator=(const LeiturasDaVenda&) = delete;

    // The active one when it holds the sale of that code (as the sale's entity holds it).
    static LeiturasDaVenda* da(std::string_view codigo);
    // The active one, whichever sale it holds (null when none).
    static LeiturasDaVenda* ativa() noexcept;
    FixosDoEnvio& fixos() const noexcept { return *fixos_; }

    const CadastrosDaVenda& cadastros() const noexcept { return cadastros_; }
    // The registering system's texts the selection joined.
    std::string registroApp() const;
    std::string registroVersao() const;

    std::vector<ItemDaVenda> itens() const;
    std::vector<FormaDaVenda> formasDinheiro() const;
    // An item's rows, by its key.
    Linhas<model::TVendaItemVoucher> vouchers(std::int32_t item) const;
    Linhas<model::TVendaItemVariavel> variaveis(std::int32_t item) const;
    Linhas<model::TVendaItemRestaurante> restaurante(std::int32_t item) const;
    Linhas<model::TVendaValor> valores() const;
    Linhas<model::TVendaCupom> cupons() const;
    Linhas<model::TVendaKit> kits() const;
    // The sale's first row, an entity of empty values when it has none.
    std::unique_ptr<model::TVendaEndereco> endereco() const;
    std::unique_ptr<model::TVendaAbasteceai> abasteceAi() const;
    std::unique_ptr<model::TNfce> nfce() const;
    std::unique_ptr<model::TSat> sat() const;
    std::unique_ptr<model::TDocumentosAssinados> documentoAssinado() const;
    // Whether the sale has a row of that kind.
    bool temNfce() const;
    bool temSat() const;
    // The sale's rows of a query reading.
    LinhasDaVenda linhas(LeituraDaVenda leitura) const;

  private:
    template <class T>
    Linhas<T> todas(std::string_view filho) const;
    template <class T>
    std::unique_ptr<T> primeira(std::string_view filho) const;
    template <class T>
    Linhas<T> doItem(std::string_view filho, std::string_view coluna, std::int32_t item) const;

    Linha venda_;
    std::string codigo_;
    FixosDoEnvio* fixos_;
    CadastrosDaVenda cadastros_;
    LeiturasDaVenda* anterior_;
};

// The sale's rows of a query reading: from the active reading when it holds the sale, else its
// own.
LinhasDaVenda linhasDaVenda(LeituraDaVenda leitura, std::string_view codigo,
                            persistence::Query (*propria)(std::string_view));

}  // namespace talvery::sync
