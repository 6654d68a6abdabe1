// Small routines without state shared by the synchronisation steps, the data-access classes and
// the register builders: number texts, character filters, delimited lists, parallel-list
// lookups, messages to the log, and the columnar reply turned into objects.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "core/text.hpp"
#include <string_view>
#include <variant>

namespace talvery::utils {


using talvery::text::kGeneralDigits;

using talvery::text::formatGeneral;

// The general format with "." as decimal separator: 1234.5, 0.1, 2, 1E-6.
std::string FloatToStrPonto(double value);

// The value times 10^decimais, truncated toward zero, written as digits and left-padded with
// "0" to `largura` (never cut; a minus sign stays behind the zeros: 00-150). `decimais` of 10
// or more throws ConversionError.
std::string FormataNumeroZeros(int largura, int decimais, double valor);

// The trimmed text left-padded with "0", or cut to its rightmost characters, to exactly
// `largura` characters.
std::string CompletaZerosEsquerda(std::string_view texto, int largura);

// Without , . - / : and trimmed.
std::string RemovePontuacao(std::string_view texto);
// Without ( ) - . / and backslash, and trimmed.
std::string RemoveCaracteresMascara(std::string_view texto);
// Only the characters "0" to "9".
std::string SomenteNumeros(std::string_view texto);
// The whole text read as a 32-bit integer (an optional sign, then digits); anything else throws
// ConversionError "'<texto>' is not a valid integer value".
std::int32_t StrToInt(std::string_view texto);

// Whether the trimmed value is one of the list's items, the list read as delimited text: an
// item ends at the delimiter or at a blank or control character; an item opened by a double
// quote runs to the closing one ("" inside stands for one quote) and may hold both.
bool ExisteNaLista(std::string_view lista, std::string_view valor, char delimitador);

// The loosely typed values the lookup routines pass around. An integer and a double compare
// by value; values of other different kinds are never equal.
using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
bool variantEquals(const Variant& a, const Variant& b);

template <class T>
T Iif(bool condicao, const T& seVerdadeiro, const T& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}
inline Variant Iif(bool condicao, const Variant& seVerdadeiro, const Variant& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}

// The value paired with the last key equal to `texto` ignoring letter case; `encontrado` tells
// whether one matched. Without a match, the first value (null when there are none).
// `valores` must hold at least as many entries as `chaves` (std::invalid_argument otherwise).
Variant DeParaTexto(bool& encontrado, std::string_view texto, std::span<const std::string> chaves,
                    std::span<const Variant> valores);

// The text paired with the last key equal to `valor`; empty without a match. `textos` must
// hold at least as many entries as `chaves` (std::invalid_argument otherwise).
std::string DeParaValor(const Variant& valor, std::span<const std::string> textos,
                        std::span<const Variant> chaves);

// The kinds of message of ExibeMensagem.
inline constexpr int kMensagemAviso = 0;       // "Aviso"
inline constexpr int kMensagemErro = 1;        // "Erro"
inline constexpr int kMensagemPergunta = 2;    // "Mensagem", a yes/no question
inline constexpr int kMensagemInformacao = 4;  // "Informação"

// Where the service's messages go: the log's line writer.
using SaidaMensagem = std::function<void(std::string_view)>;

// The service has no desktop: a message of a known kind is written to `saida` as
// "<caption>: <text>". Nobody can answer a question there, so a question answers No (false);
// every other kind answers true, and an unknown kind writes nothing.
bool ExibeMensagem(std::string_view texto, int tipo, const SaidaMensagem& saida);

// The same into the service log, or anything else that writes lines through logRetorno
// (the log itself, the main data module).
template <class Destino>
requires requires(Destino& d, std::string_view t) { d.logRetorno(t); }
bool ExibeMensagem(std::string_view texto, int tipo, Destino& destino) {
    return ExibeMensagem(texto, tipo,
                         SaidaMensagem([&destino](std::string_view t) { destino.logRetorno(t); }));
}

// The columnar reply form {"CAM": [names], "DAD": [[values], ...]} as the compact text of an
// array of objects, one per row, members in column order (null where a row is short).
// "[]" for text that is not JSON or a null CAM or DAD; JSON that is not an object, an absent
// CAM or DAD, one that is not an array, or a row that is not an array throws.
std::string JsonColunasParaObjetos(std::string_view texto);

// The distinct values of one field over the rows of a dataset (the visible rows of `filtro`
// when it is not empty), as text, sorted and compared without regard to case like the
// platform's sorted string list; the dataset's own position and filter are untouched.
std::vector<std::string> ListaValoresCampo(cloud::TJsonClientDataSet& dataset,
                                           std::string_view campo, std::string_view filtro);

}  // namespace talvery::utils
