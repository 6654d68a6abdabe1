/*
 * Cuts the local product code out of a cloud reference; the two functions agree on six-character
 * references but can differ at other lengths.
 */
#include "model/products/codigo_produto.hpp"

#include "core/utf8.hpp"

namespace talvery::model {

std::string codigoLocalProduto(std::string_view referencia) {
    // "012345" gives "12345", while "12345" comes back whole, so applying this to a code already
    // cut to five characters changes nothing.
    if (utf8::characterCount(referencia) != kReferenciaWebCaracteres) {
        return std::string(referencia);
    }
    return std::string(utf8::rightCharacters(referencia, kReferenciaWebCaracteres - 1));
}

std::string codigoProdutoDaReferencia(std::string_view referencia) {
    // The start index counts from 0: "ABCDEFGH" gives "BCDEF", and "12345" gives "2345".
    return utf8::characterSubstr(referencia, 1, kReferenciaWebCaracteres - 1);
}

}  // namespace talvery::model
