// A demo site's database built from its folder of SQL files: the tables the site's other
// programs create, the service's script lists, the columns those programs add afterwards, then
// the site's own files in name order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/database/connection.hpp"

namespace talvery::demo {

// The site's `*.sql` files, sorted by name.
std::vector<std::filesystem::path> arquivosDoSite(const std::filesystem::path& pasta);

// Builds the site on an empty database. A list entry that fails is passed over, as the
// service's own runner does on a connect; a failing site file throws, naming the file.
void montarSite(db::Connection& conn, const std::filesystem::path& pasta);

// The sites below `raiz` (each a folder), sorted by name.
std::vector<std::string> sitesDoConjunto(const std::filesystem::path& raiz);

}  // namespace talvery::demo
