// A cloud reply as the downloads read it: the text, as logged and kept, and the JSON value the
// cloud client parsed once on arrival, so that the record and its lists are read from that.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "json/json.hpp"

namespace talvery::sync {

struct RetornoNuvem {
    // A reply known only by its text (built by the step itself) is parsed here, once.
    RetornoNuvem(std::string texto);  // NOLINT(google-explicit-constructor)
    RetornoNuvem(std::string texto, std::optional<json::Value> valor)
        : texto(std::move(texto)), valor(std::move(valor)) {}

    // The value; a text that was not JSON fails as the packet readers do ("O pacote JSON é
    // inválido."). A record download's lists read this once the record loaded from it.
    const json::Value& objeto() const;

    std::string texto;
    std::optional<json::Value> valor;  // nullopt when the text is not JSON
};

}  // namespace talvery::sync
