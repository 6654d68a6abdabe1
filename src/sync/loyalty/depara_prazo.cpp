// The mapping functions of the loyalty payment-term mapping.
#include "sync/loyalty/depara_prazo.hpp"

#include <array>
#include <exception>
#include <optional>
#include <utility>

#include "core/text.hpp"

namespace talvery::sync {

namespace {

using Par = std::pair<std::string_view, std::string_view>;

// Keys are compared as exact text: "1" gives "C", while "01" matches no entry and traduz returns
// it as "01".
constexpr std::array<Par, 6> kTiposTransacao{{
    {"0", "T"},
    {"1", "C"},
    {"2", "D"},
    {"3", "V"},
    {"4", "L"},
    {"5", "P"},
}};

// "0" is listed with an empty value on purpose of the lookup: a found empty text replaces the key,
// whereas a missing key would come back as itself.
constexpr std::array<Par, 9> kTiposPrazo{{
    {"0", ""},
    {"1", "CARTA"},
    {"2", "CARTÃO"},
    {"3", "CHEQUE"},
    {"4", "DINHEIRO"},
    {"5", "NOTAS"},
    {"6", "PRE"},
    {"7", "TRANSF"},
    {"8", "VALE"},
}};

constexpr std::array<Par, 9> kDescricoesPrazo{{
    {"0", ""},
    {"1", "Carta Frete"},
    {"2", "Cartão"},
    {"3", "Cheque"},
    {"4", "Dinheiro"},
    {"5", "Notas"},
    {"6", "Pré-Pago"},
    {"7", "Transferência"},
    {"8", "Vale"},
}};

// Keyed by the transaction kind, like kTiposTransacao, and read through procura directly, so that
// an unknown kind adds no name instead of its raw code.
constexpr std::array<Par, 6> kDescricoesDebCred{{
    {"0", ""},
    {"1", "Crédito"},
    {"2", "Débito"},
    {"3", "Vale"},
    {"4", "Carteira Digital"},
    {"5", "PIX"},
}};

// None means the key is absent, which callers must tell apart from a key mapped to the empty text.
// The view returned points at a string literal of the table, so it stays valid after the call.
template <std::size_t N>
std::optional<std::string_view> procura(const std::array<Par, N>& tabela, std::string_view chave) {
    for (const auto& [de, para] : tabela) {
        if (de == chave) return para;
    }
    return std::nullopt;
}

template <std::size_t N>
std::string traduz(const std::array<Par, N>& tabela, std::string_view chave) {
    return std::string(procura(tabela, chave).value_or(chave));
}

constexpr char kSeparador = ',';
constexpr std::string_view kConsultaCodigos =
    "select codpra from prazos where idt = any($1::int4[])";
// The three statements must name the same savepoint.
constexpr std::string_view kSavepoint = "SAVEPOINT depara_codigo_prazo";
constexpr std::string_view kLiberaSavepoint = "RELEASE SAVEPOINT depara_codigo_prazo";
constexpr std::string_view kVoltaSavepoint = "ROLLBACK TO SAVEPOINT depara_codigo_prazo";

// The identifiers as an integer-array literal written by us ("{12,15}"); none when an element
// is not an integer.
std::optional<std::string> listaDeIdentificadores(std::string_view lista) {
    std::string literal = "{";
    while (true) {
        // For "12, 15" the first pass finds the comma at 2, reads "12" and drops three characters;
        // the second finds none, so substr takes the whole rest, " 15", trimmed to 15. The result
        // is "{12,15}".
        const std::size_t fim = lista.find(kSeparador);
        const auto id = text::tryParseInt32(text::trim(lista.substr(0, fim)));
        if (!id) return std::nullopt;
        // A literal longer than its opening brace already holds an element, so the separator goes
        // in from the second one on.
        if (literal.size() > 1) literal += kSeparador;
        literal += std::to_string(*id);
        if (fim == std::string_view::npos) break;
        lista.remove_prefix(fim + 1);
    }
    return literal + "}";
}

// An identifier repeated in the list still yields its row once, since the condition is tested per
// row; no matching row gives the empty text.
std::string codigos(db::Connection& conexao, const std::string& identificadores) {
    const db::Result r = conexao.execPrepared(std::string(kConsultaCodigos), {identificadores});
    std::string resultado;
    for (int i = 0; i < r.rows(); ++i) {
        if (i > 0) resultado += kSeparador;
        resultado += r.getText(i, 0);
    }
    return resultado;
}

}  // namespace

std::string DePara_TipoTransacao(std::string_view pstipo) {
    return traduz(kTiposTransacao, pstipo);
}

std::string DePara_TipoPrazo(std::string_view pstipo) { return traduz(kTiposPrazo, pstipo); }

// "2" with "1" gives "Cartão Crédito". The blank is added before the lookup, so "2" with "9" gives
// "Cartão" followed by a blank.
std::string DePara_TipoPrazoDescricao(std::string_view pstipo, std::string_view psDebCred) {
    std::string descricao = traduz(kDescricoesPrazo, pstipo);
    if (psDebCred.empty()) return descricao;
    descricao += ' ';
    descricao += procura(kDescricoesDebCred, psDebCred).value_or("");
    return descricao;
}

std::string DePara_CodigoPrazo(db::Connection& conexao, std::string_view pstipo) {
    if (pstipo.empty()) return {};
    const std::optional<std::string> identificadores = listaDeIdentificadores(pstipo);
    if (!identificadores) return {};
    // PostgreSQL accepts SAVEPOINT only inside a transaction block, so without one the query runs
    // bare.
    const bool protegido = conexao.inTransaction();
    try {
        if (protegido) conexao.exec(std::string(kSavepoint));
        std::string resultado = codigos(conexao, *identificadores);
        if (protegido) conexao.exec(std::string(kLiberaSavepoint));
        return resultado;
    } catch (const std::exception&) {
        if (protegido) {
            try {
                // After an error the transaction accepts no ordinary statement until it is rolled
                // back to the savepoint. That rollback keeps the savepoint defined, hence the
                // release after it.
                conexao.exec(std::string(kVoltaSavepoint));
                conexao.exec(std::string(kLiberaSavepoint));
            } catch (const std::exception&) {
                // The connection is gone: the caller's next statement fails on its own.
            }
        }
        return {};
    }
}

}  // namespace talvery::sync
