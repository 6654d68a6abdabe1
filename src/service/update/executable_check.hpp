// What a downloaded build must be before it replaces the installed one: the digest published
// with its version, and an executable for this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace talvery::service {

// SHA-256 of the file's bytes as 64 lower-case hexadecimal digits; std::nullopt when the file
// cannot be read.
std::optional<std::string> digestArquivo(const std::filesystem::path& arquivo);

// True when the file starts with an ELF header of a 64-bit executable for the machine this
// program was built for (x86-64 here).
bool executavelDestaMaquina(const std::filesystem::path& arquivo);

}  // namespace talvery::service
