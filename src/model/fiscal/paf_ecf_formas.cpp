// The field forms of the register file and the column rendering of the signed texts.
#include <algorithm>
#include <string>

#include "core/text.hpp"
#include "core/utf8.hpp"
#include "model/fiscal/md5.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "service/utils/utils.hpp"

namespace talvery::model {

namespace {

// The three sets are not interchangeable: A has the colon and the backslash, B has neither, and C
// has the colon only. Using another set changes the text, and with it the digest, of a value that
// holds one of those marks.
constexpr std::string_view kMarcasA = ":,./-\\";
constexpr std::string_view kMarcasB = ",./-";
constexpr std::string_view kMarcasC = ",.-/:";

constexpr char32_t kLatinSmallFirst = 0xE0;  // à
constexpr char32_t kLatinSmallLast = 0xFE;   // þ
constexpr char32_t kDivisionSign = 0xF7;     // ÷, no letter
constexpr char32_t kSmallYDiaeresis = 0xFF;  // ÿ
constexpr char32_t kCapitalYDiaeresis = 0x178;
// Distance between a small letter and its capital both in ASCII and in the Latin-1 range: "a" 0x61
// to "A" 0x41, "é" 0xE9 to "É" 0xC9.
constexpr char32_t kCaseOffset = 0x20;
constexpr int kLarguraAliquota = 4;
constexpr int kLarguraValorUnitario = 12;
constexpr double kCentavos = 100;

std::string_view marcasDe(Marcas conjunto) {
    switch (conjunto) {
        case Marcas::A:
            return kMarcasA;
        case Marcas::B:
            return kMarcasB;
        case Marcas::C:
            break;
    }
    return kMarcasC;
}

}  // namespace

// Drops each mark it meets and copies the character after it without testing it, so the second of
// two adjacent marks stays: "1.234,56" gives "123456", but "12.-3" gives "12-3". Stored digests
// depend on this rule.
std::string RemoveMarcas(std::string_view texto, Marcas conjunto) {
    const std::string_view marcas = marcasDe(conjunto);
    std::string out;
    out.reserve(texto.size());
    // Marks are ASCII and no byte of a longer UTF-8 sequence is one, so walking bytes deletes
    // and skips exactly what walking characters would.
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (marcas.find(texto[i]) == std::string_view::npos) {
            out += texto[i];
        } else if (i + 1 < texto.size()) {
            // The bound check above lets a mark at the very end vanish without reading past the
            // text.
            out += texto[++i];
        }
    }
    return std::string(text::trim(out));
}

// Trims and pads on the right but does not shorten, so a field of fixed width must go through
// Corta first.
std::string FormaP(std::string_view texto, int n) { return TPAFECF::Completa(texto, ' ', n); }

// The last two digits are the decimals, with the separator removed: 1234.5 at width 12 becomes
// "1234,50", then "123450", then "000000123450".
std::string FormaV(double valor, int n) {
    const std::string texto = text::formatTwoDecimals(valor, formatSettings().decimalSeparator);
    return utils::CompletaZerosEsquerda(RemoveMarcas(texto, Marcas::C), n);
}

std::string FormaD8(TDate data) { return formatDateTime("yyyymmdd", data.days()); }

// Minutes are "nn" because "mm" means the month in these format strings.
std::string FormaT6(TTime hora) { return formatDateTime("hhnnss", hora.days()); }

std::string Corta(std::string_view texto, int n) {
    // Counts characters, not bytes, so an accented letter is not split. The max is needed because
    // a negative n would turn into a huge size_t.
    return std::string(utf8::leftCharacters(texto, static_cast<std::size_t>(std::max(n, 0))));
}

std::string Maiusculas(std::string_view texto) {
    // Invalid input is repaired first, so the decoding below works on well-formed text.
    const std::string valido = utf8::toValidUtf8(texto);
    std::string out;
    out.reserve(valido.size());
    std::size_t i = 0;
    while (i < valido.size()) {
        const std::size_t inicio = i;
        const std::optional<char32_t> cp = utf8::decodeUtf8(valido, i);
        if (!cp) {
            // Moves on by one byte when decoding fails, which keeps the loop from standing still.
            out += valido[i++];
            continue;
        }
        char32_t c = *cp;
        // The division sign lies inside the range of small letters but must be left out: 0xF7 -
        // 0x20 is 0xD7, the multiplication sign.
        if ((c >= 'a' && c <= 'z') ||
            (c >= kLatinSmallFirst && c <= kLatinSmallLast && c != kDivisionSign)) {
            c -= kCaseOffset;
        } else if (c == kSmallYDiaeresis) {
            // Needs its own case, because 0xFF - 0x20 would give 0xDF, "ß".
            c = kCapitalYDiaeresis;
        } else {
            out.append(valido, inicio, i - inicio);
            continue;
        }
        utf8::appendUtf8(out, c);
    }
    return out;
}

// Both separators are marks when they are a comma and a point, so only digits remain: 7.5 becomes
// "7,50", "750" and then "0750".
std::string FormaAliquota(double valor) {
    const FormatSettings& fs = formatSettings();
    const std::string texto =
        text::formatGroupedTwoDecimals(valor, fs.decimalSeparator, fs.thousandSeparator);
    return utils::CompletaZerosEsquerda(TPAFECF::TiraVirgulaPonto(texto), kLarguraAliquota);
}

std::string FormaValorUnitario(double valor) {
    const std::string texto =
        text::formatGeneral(valor * kCentavos, formatSettings().decimalSeparator);
    // Cutting before padding keeps the field at exactly 12 characters: 2.5 times 100 is "250",
    // padded to "000000000250".
    return utils::CompletaZerosEsquerda(
        Corta(TPAFECF::TiraVirgulaPonto(texto), kLarguraValorUnitario), kLarguraValorUnitario);
}

// The column's type decides the rendering, and the signed texts are built from it. Changing the
// decimal separator or a date format therefore changes digests computed for rows that nobody
// touched.
std::string TextoColuna(const db::Result& r, int row, int column) {
    if (r.isNull(row, column)) return {};
    switch (r.columnKind(column)) {
        case db::ColumnKind::Float32:
        case db::ColumnKind::Float64:
        case db::ColumnKind::Numeric:
            return text::formatGeneral(r.getDouble(row, column), formatSettings().decimalSeparator);
        case db::ColumnKind::Date:
            return dateText(r.getDateTime(row, column).days());
        case db::ColumnKind::Time:
            return timeText(r.getDateTime(row, column).days());
        case db::ColumnKind::Timestamp:
        case db::ColumnKind::TimestampTz:
            return dateTimeText(r.getDateTime(row, column).days());
        default:
            return std::string(text::trim(r.getText(row, column)));
    }
}

std::string TPAFECF::EncriptaStringMD5(std::string_view Texto) { return Md5Hex(Md5OfText(Texto)); }

std::string TPAFECF::EncriptaMD5(const std::filesystem::path& Arquivo) {
    constexpr char32_t kInicio = 16;
    constexpr std::size_t kCaracteres = 128;
    const Md5Digest digest = Md5OfFile(Arquivo);
    std::string bloco;
    utf8::appendUtf8(bloco, kInicio);
    for (const std::uint8_t byte : digest) utf8::appendUtf8(bloco, byte);
    // The block has 128 characters: the length mark, the 16 digest bytes as one code point each,
    // and 111 NULs. Digest values from 0x80 up take two bytes in UTF-8, so its size in bytes can
    // be larger.
    bloco.append(kCaracteres - 1 - digest.size(), '\0');
    return bloco;
}

std::string TPAFECF::TiraVirgulaPonto(std::string_view texto) {
    return RemoveMarcas(texto, Marcas::A);
}

std::string TPAFECF::Removecaracteres(std::string_view texto) {
    return RemoveMarcas(texto, Marcas::B);
}

std::string TPAFECF::Completa(std::string_view Texto, char Caractere, int Quantidade) {
    std::string out(text::trim(Texto));
    const std::size_t largura = static_cast<std::size_t>(std::max(Quantidade, 0));
    const std::size_t atual = utf8::characterCount(out);
    // The test also protects the unsigned subtraction, which would wrap around for a text already
    // longer than the width.
    if (atual < largura) out.append(largura - atual, Caractere);
    return out;
}

std::string TPAFECF::PreencheBranco(std::string_view text, char caracter) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ' ', caracter);
    return out;
}

}  // namespace talvery::model
