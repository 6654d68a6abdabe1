// Dotted version comparison.
#include "service/update/version.hpp"

#include <string>
#include <vector>

namespace talvery::service {
namespace {

// Splits each version at its dots into fields and compares them pairwise from the left, the first
// difference deciding. Numbers are kept as digit texts without leading zeros, so a field of any
// length is compared without overflow.
struct Campo {
    bool numerico = true;
    std::string texto;  // digits without leading zeros, or the field as written
};

std::vector<Campo> campos(std::string_view v) {
    std::vector<Campo> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = v.find('.', start);
        std::string_view f = v.substr(start, dot == std::string_view::npos ? v.npos : dot - start);
        Campo c;
        c.numerico = !f.empty() && f.find_first_not_of("0123456789") == std::string_view::npos;
        if (c.numerico) {
            // "04" becomes "4", and "0" or "000" becomes the empty text, the same as a default
            // Campo.
            const std::size_t nz = f.find_first_not_of('0');
            c.texto = nz == std::string_view::npos ? std::string() : std::string(f.substr(nz));
        } else {
            c.texto = std::string(f);
        }
        out.push_back(std::move(c));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

std::strong_ordering compararCampo(const Campo& a, const Campo& b) {
    if (a.numerico != b.numerico) {
        return a.numerico ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    // With leading zeros gone, more digits mean a larger number: "10" beats "4" by 2 digits to 1.
    // Equal lengths fall through to the text order, which is then the numeric order.
    if (a.numerico && a.texto.size() != b.texto.size()) {
        return a.texto.size() <=> b.texto.size();
    }
    const int c = a.texto.compare(b.texto);
    return c <=> 0;
}

}  // namespace

std::strong_ordering compararVersoes(std::string_view a, std::string_view b) {
    const std::vector<Campo> ca = campos(a);
    const std::vector<Campo> cb = campos(b);
    // Stands in for the fields the shorter version lacks, so "3" against "3.0.1" is decided at the
    // third field, 0 against 1.
    const Campo zero;
    for (std::size_t i = 0; i < std::max(ca.size(), cb.size()); ++i) {
        const Campo& x = i < ca.size() ? ca[i] : zero;
        const Campo& y = i < cb.size() ? cb[i] : zero;
        const auto r = compararCampo(x, y);
        if (r != std::strong_ordering::equal) return r;
    }
    return std::strong_ordering::equal;
}

}  // namespace talvery::service
