// The engine's mark of rows whose acceptance a step already holds: what a confirmation by key
// does, so that it too marks a row only as its packet now stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "service/dm_principal.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// A row the cloud accepted: its key as the selection reads it (Linha::chave), and the identifier
// the cloud gave it (a registration's; 0 otherwise), and, when the caller holds it, the text of
// the packet that went up: a row whose packet now reads otherwise changed since and is not marked.
struct Aceita {
    std::string chave;
    std::int64_t id = 0;
    std::optional<std::string> pacote = {};
};

// The pending rows of `envio` under the keys of `aceitas`, their packets built as they now stand,
// marked as EnvioEmCurso::marca marks a sent row; a key the selection does not find (sent
// already, or no longer pending), or whose packet is not the one given, marks nothing. Returns how many rows were marked.
std::size_t MarcaAceitas(service::Tdmp& dmp, const Envio& envio, std::span<const Aceita> aceitas);

}  // namespace talvery::sync
