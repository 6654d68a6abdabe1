// The build's own version text and the order of published versions: dotted numbers compared
// field by field, so that 26.04.6.10 is newer than 26.04.6.4.
#pragma once

#include <compare>
#include <string_view>

#include "service/version.hpp"

namespace talvery::service {

// This program's row in `sistema_versao` (`siv_ds_referencia`).
inline constexpr std::string_view kReferenciaPrograma = "VintoraWebService";

// Each "."-separated field compared as a whole number; a missing field counts as 0, so "3" and
// "3.0" are equal. A field that is not all digits (empty included) sorts before every number,
// so a malformed or empty version never passes for a newer build.
std::strong_ordering compararVersoes(std::string_view a, std::string_view b);

// True when `publicada` is newer than `local`.
inline bool versaoMaisNova(std::string_view local, std::string_view publicada) {
    return compararVersoes(local, publicada) == std::strong_ordering::less;
}

}  // namespace talvery::service
