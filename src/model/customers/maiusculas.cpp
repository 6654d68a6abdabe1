// The Latin case table, by code point ranges.
#include "model/customers/maiusculas.hpp"

#include <cstddef>
#include <optional>

#include "core/utf8.hpp"

namespace talvery::model {

namespace {

char32_t maiuscula(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xE0) return c == 0xB5 ? 0x39C : c;  // the micro sign becomes capital mu
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // the division sign has no case
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    // Latin Extended-A pairs its letters upper then lower, with an odd start in two runs.
    const bool parImpar = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    if (parImpar) return (c % 2 == 1) ? c - 1 : c;
    const bool imparPar = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (imparPar) return (c % 2 == 0) ? c - 1 : c;
    return c;
}

}  // namespace

std::string maiusculasLatinas(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::optional<char32_t> c = utf8::decodeUtf8(texto, i);
        if (!c) {
            saida.push_back(texto[i++]);
            continue;
        }
        utf8::appendUtf8(saida, maiuscula(*c));
    }
    return saida;
}

}  // namespace talvery::model
