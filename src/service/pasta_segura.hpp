// Folders root works in beside the service's account: each is opened without following a link,
// made with its mode, and handed to the account through handles, so an account that can write
// in one of them can never lead root to change anything outside it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "service/arquivo_privado.hpp"
#include "service/conta_servico.hpp"

namespace talvery::service {

// `pasta` opened as a folder, made with `modoNova` (exactly, whatever the umask) when missing.
// Its parents are made as create_directories makes them and are trusted: they belong to root
// (/var/lib, /var/log, /opt, or a test's root prefix). The last component is never a link
// followed. Throws talvery::Error naming the folder.
FileDescriptor abrirPasta(const std::filesystem::path& pasta, mode_t modoNova);

// The folder `nome` inside the opened folder `pai` (whose path is `caminhoPai`, for messages),
// as abrirPasta.
FileDescriptor abrirSubpasta(int pai, const std::filesystem::path& caminhoPai,
                             std::string_view nome, mode_t modoNova);

// A folder for this process's user alone (0700, set again when it is not): made when missing,
// and refused when it is a link or belongs to another user.
FileDescriptor abrirPastaPropria(const std::filesystem::path& pasta);

// Gives the opened folder `pasta` and everything below it to the account, one handle at a time:
// a link is neither followed nor changed, and a file with more than one name (a second name of
// a file elsewhere) is left as it is. Throws talvery::Error naming the entry that failed.
void entregarArvore(int pasta, const std::filesystem::path& caminho, IdsConta ids);

}  // namespace talvery::service
