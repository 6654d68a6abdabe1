// Number texts, character filters, delimited lists, lookups, messages and the columnar reply.
#include "service/utils/utils.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "framework/cloud/utils_json.hpp"
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "service/utils/text_units.hpp"

namespace talvery::utils {

namespace {

// Shared conversions on texts, numbers and data sets. The number routines write through
// formatGeneral and then adjust separators and zeros; the mask routines share one character
// filter; the list lookup splits its text with delimitedItems. Bad input is treated in two ways:
// what breaks a routine's contract, such as an invalid integer or a member of the wrong type,
// throws, while a search that finds nothing gives a default value.
constexpr char kQuote = '"';

bool isBlankOrControl(char c) {
    constexpr unsigned char kLastBlank = ' ';
    // Without the unsigned cast, the bytes of accented UTF-8 letters would be negative where char
    // is signed and would count as blanks.
    return static_cast<unsigned char>(c) <= kLastBlank;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class Keep>
std::string filtered(std::string_view s, Keep keep) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (keep(c)) out.push_back(c);
    }
    return out;
}

// The items of a delimited text, read the way a string list reads its DelimitedText when the
// delimiter is not strict.
std::vector<std::string> delimitedItems(std::string_view s, char delimiter) {
    // Blanks separate items just as the delimiter does, except inside quotes. With ";" the text a
    // b;"c;d"; gives four items: a, b, c;d and an empty one.
    std::vector<std::string> items;
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < s.size() && isBlankOrControl(s[p])) ++p;
    };
    skipBlanks();
    while (p < s.size()) {
        std::string item;
        if (s[p] == kQuote) {
            ++p;
            while (p < s.size()) {
                if (s[p] == kQuote) {
                    ++p;
                    // A quote followed by another stands for one literal quote and the item goes
                    // on; a single one closes it. An unclosed item runs to the end of the text.
                    if (p >= s.size() || s[p] != kQuote) break;
                }
                item.push_back(s[p++]);
            }
        } else {
            const std::size_t start = p;
            while (p < s.size() && !isBlankOrControl(s[p]) && s[p] != delimiter) ++p;
            // The item is empty when the delimiter comes at once, so "a;;b" gives a, an empty item
            // and b.
            item.assign(s.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (p < s.size() && s[p] == delimiter) {
            // A delimiter that ends the text still closes an empty last item.
            if (p + 1 == s.size()) items.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return items;
}

const json::Value* arrayMemberOrNull(const json::Value& root, std::string_view name) {
    const json::Value* member = root.find(name);
    // A missing member is an error, while one that is present but null returns nullptr, which the
    // caller answers with an empty list.
    if (member == nullptr) throw Error("Value '" + std::string(name) + "' not found");
    if (member->isNull()) return nullptr;
    if (!member->isArray()) throw TypeCastError();
    return member;
}

}  // namespace

std::string FloatToStrPonto(double value) {
    std::string out = formatGeneral(value, formatSettings().decimalSeparator);
    // The separator comes from the format settings, so a comma is turned into a dot whatever they
    // say.
    for (char& c : out) {
        if (c == ',') c = '.';
    }
    return std::string(text::trim(out));
}

std::string FormataNumeroZeros(int largura, int decimais, double valor) {
    // The factor is read back from its text, so a factor past the integer range is refused
    // like any other text that is not a valid integer.
    std::string fatorTexto = "1";
    if (decimais > 0) fatorTexto.append(static_cast<std::size_t>(decimais), '0');
    // With decimais 2 the factor is 100. Nine zeros still fit in 32 bits; ten make StrToInt throw.
    const std::int32_t fator = StrToInt(fatorTexto);

    // Extra decimals are cut, not rounded: with largura 8 and decimais 2, 12.5 gives "00001250"
    // and 1.999 gives "00000199".
    const double produto = std::trunc(valor * static_cast<double>(fator));
    const std::string escrito = formatGeneral(produto, formatSettings().decimalSeparator);
    std::string out = filtered(text::trim(escrito), [](char c) { return c != '.' && c != ','; });
    // Only short texts are filled; one longer than largura is returned whole.
    if (static_cast<int>(out.size()) < largura) {
        out.insert(0, static_cast<std::size_t>(largura) - out.size(), '0');
    }
    return out;
}

std::string CompletaZerosEsquerda(std::string_view texto, int largura) {
    const std::string_view aparado = text::trim(texto);
    if (largura <= 0) return {};
    const auto width = static_cast<std::size_t>(largura);
    const std::size_t count = detail::characterCount(aparado);
    // A text that is too long loses its left side: "123456" at width 4 gives "3456", while "42" at
    // width 5 gives "00042".
    if (count >= width) return std::string(detail::rightCharacters(aparado, width));
    return std::string(width - count, '0') + std::string(aparado);
}

std::string RemovePontuacao(std::string_view texto) {
    const std::string out = filtered(
        texto, [](char c) { return c != ',' && c != '.' && c != '-' && c != '/' && c != ':'; });
    // Trimming comes after the filter, so blanks that stood behind a removed sign go too: "- 12.3"
    // gives "123". Inner blanks stay.
    return std::string(text::trim(out));
}

// Unlike RemovePontuacao, this drops parentheses and the backslash but keeps commas and colons:
// "(12) 3456-7890" gives "12 34567890".
std::string RemoveCaracteresMascara(std::string_view texto) {
    const std::string out = filtered(texto, [](char c) {
        return c != '(' && c != ')' && c != '-' && c != '.' && c != '/' && c != '\\';
    });
    return std::string(text::trim(out));
}

std::string SomenteNumeros(std::string_view texto) { return filtered(texto, isDigit); }

std::int32_t StrToInt(std::string_view texto) {
    const auto numero = text::tryParseInt32(texto);
    if (!numero) throw ConversionError("'" + std::string(texto) + "' is not a valid integer value");
    return *numero;
}

// Both sides are trimmed and compared with exact case. An empty valor is found only where the list
// has an empty item, as in "1;"; an empty list has no items at all.
bool ExisteNaLista(std::string_view lista, std::string_view valor, char delimitador) {
    const std::string_view procurado = text::trim(valor);
    for (const std::string& item : delimitedItems(lista, delimitador)) {
        if (text::trim(item) == procurado) return true;
    }
    return false;
}

bool variantEquals(const Variant& a, const Variant& b) {
    auto number = [](const Variant& v) -> std::optional<double> {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return std::nullopt;
    };
    // Values of the same kind are compared directly. Across kinds only two numbers can be equal:
    // integer 1 equals 1.0, but the text "1" does not equal 1.
    if (a.index() == b.index()) return a == b;
    const auto x = number(a);
    const auto y = number(b);
    return x && y && *x == *y;
}

Variant DeParaTexto(bool& encontrado, std::string_view texto, std::span<const std::string> chaves,
                    std::span<const Variant> valores) {
    // The loop indexes valores by the position of the key, so each key needs a value; surplus
    // values are allowed.
    if (valores.size() < chaves.size()) {
        throw std::invalid_argument("DeParaTexto: menos valores que chaves");
    }
    // A match is tracked on its own: a value that happens to be -1 is still a match.
    encontrado = false;
    Variant resultado;
    // The search does not stop at a match, so the last of several equal keys wins.
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        if (detail::equalsIgnoreCase(texto, chaves[i])) {
            resultado = valores[i];
            encontrado = true;
        }
    }
    // The first value serves as the default, which is why the caller needs encontrado to tell it
    // from a real match.
    if (!encontrado) return valores.empty() ? Variant{} : valores.front();
    return resultado;
}

std::string DeParaValor(const Variant& valor, std::span<const std::string> textos,
                        std::span<const Variant> chaves) {
    if (textos.size() < chaves.size()) {
        throw std::invalid_argument("DeParaValor: menos textos que chaves");
    }
    std::string resultado;
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        // As in DeParaTexto, a later match replaces an earlier one; with no match the text stays
        // empty.
        if (variantEquals(valor, chaves[i])) resultado = textos[i];
    }
    return resultado;
}

bool ExibeMensagem(std::string_view texto, int tipo, const SaidaMensagem& saida) {
    std::string_view titulo;
    switch (tipo) {
        case kMensagemAviso:
            titulo = "Aviso";
            break;
        case kMensagemErro:
            titulo = "Erro";
            break;
        case kMensagemPergunta:
            titulo = "Mensagem";
            break;
        case kMensagemInformacao:
            titulo = "Informação";
            break;
        default:
            // An unknown kind sends nothing and still answers true.
            return true;
    }
    if (saida) saida(std::string(titulo) + ": " + std::string(texto));
    // A question is written like the others but never waits for a reply; its answer here is false.
    return tipo != kMensagemPergunta;
}

std::string JsonColunasParaObjetos(std::string_view texto) {
    std::string resultado = "[]";
    const auto raiz = cloud::UtilsJson::newJsonObject(texto);
    if (!raiz) return resultado;
    const json::Value* colunas = arrayMemberOrNull(*raiz, cloud::kCAM);
    const json::Value* linhas = arrayMemberOrNull(*raiz, cloud::kDAD);
    if (colunas == nullptr || linhas == nullptr) return resultado;

    json::Value objetos = json::Value::array();
    for (const json::Value& linha : linhas->items()) {
        if (!linha.isArray()) throw TypeCastError();
        json::Value objeto = json::Value::object();
        for (std::size_t c = 0; c < colunas->size(); ++c) {
            // Cells are paired with columns by position: columns A and B with the row [1] give A
            // the value 1 and B a default json::Value. Cells past the last column are ignored.
            objeto.add(colunas->at(c).text(), c < linha.size() ? linha.at(c) : json::Value());
        }
        objetos.push(std::move(objeto));
    }
    return json::write(objetos);
}

std::vector<std::string> ListaValoresCampo(cloud::TJsonClientDataSet& dataset,
                                           std::string_view campo, std::string_view filtro) {
    // The filter and the cursor moves are applied to the clone, not to the data set passed in.
    auto copia = dataset.Clone(true);
    if (!filtro.empty()) {
        copia->SetFilter(std::string(filtro));
        copia->SetFiltered(true);
    }
    std::vector<std::pair<std::string, std::string>> valores;  // folded key, value
    for (copia->First(); !copia->Eof(); copia->Next()) {
        std::string valor = copia->FieldByName(campo).AsString();
        std::string chave = detail::foldCase(valor);
        // valores stays sorted by folded key, which lets the binary search find both a duplicate
        // and the place to insert.
        auto pos = std::lower_bound(valores.begin(), valores.end(), chave,
                                    [](const auto& item, const std::string& k) { return item.first < k; });
        // The spelling met first is kept: Bia, Ana, ANA gives Ana, Bia.
        if (pos != valores.end() && pos->first == chave) continue;  // duplicates are ignored
        valores.insert(pos, {std::move(chave), std::move(valor)});
    }
    std::vector<std::string> lista;
    lista.reserve(valores.size());
    for (auto& v : valores) lista.push_back(std::move(v.second));
    return lista;
}

}  // namespace talvery::utils
