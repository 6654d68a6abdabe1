// The local product code the site's older tables name a product by, from the cloud's product
// reference: the product record, kit components and agreed products all derive it this way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talvery::model {

// The cloud's references have this many characters; the local code drops the first.
inline constexpr std::size_t kReferenciaWebCaracteres = 6;

// Characters 2 to 6 of a six-character reference; any other reference unchanged. Lengths
// count characters, so an accented letter is never cut in half.
std::string codigoLocalProduto(std::string_view referencia);

// Characters 2 to 6 of any reference, as the print-trigger and coupon product lists write it
// (a short reference gives what it has after its first character).
std::string codigoProdutoDaReferencia(std::string_view referencia);

}  // namespace talvery::model
