// The last version list the cloud sent this service, kept in its state folder where only its
// own user reads it. The self-update installs a build only while the program's row in
// `sistema_versao`, which the site's other programs can reach, still says what this list says.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/paths.hpp"

namespace talvery::service {

inline constexpr std::string_view kArquivoVersoesPublicadas = "versoes_publicadas.json";
inline constexpr std::string_view kArquivoVersaoRecusada = "versao_recusada.json";

// One program's entry as the cloud published it (the columns the update reads).
struct VersaoPublicada {
    std::string referencia;
    std::string versao;
    std::string link;
    std::string hash;
    friend bool operator==(const VersaoPublicada&, const VersaoPublicada&) = default;
};

using VersoesPublicadas = std::vector<VersaoPublicada>;

std::filesystem::path arquivoVersoesPublicadas(const Paths& paths);

// Replaces the kept list (estado() created 0700 when missing, the file 0600). Throws
// talvery::Error when it cannot be written.
void gravarVersoesPublicadas(const Paths& paths, const VersoesPublicadas& versoes);

// The list last kept; std::nullopt when none was kept or it cannot be read.
std::optional<VersoesPublicadas> lerVersoesPublicadas(const Paths& paths);

// Remembers `linha` (std::nullopt: no row) as the last row refused for not being the published
// one. True when it differs from the row remembered before, that is, when the refusal is new and
// is to be logged; a row refused again on later cycles or after a restart gives false.
bool registrarRecusa(const Paths& paths, const std::optional<VersaoPublicada>& linha);

// Forgets the refused row, once the program's row is the published one again.
void esquecerRecusa(const Paths& paths);

}  // namespace talvery::service
