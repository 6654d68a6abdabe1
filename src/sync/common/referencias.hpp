// A master row that other tables point to, deleted by a download: the rows that come again with
// a download go first; the site's own rows keep the parent, and the walk goes on.
#pragma once

#include <span>
#include <string_view>

#include "framework/persistence/query.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// One table whose column points to the parent's rows.
struct Referencia {
    std::string_view tabela;
    std::string_view coluna;
};

// A parent table and what points to it. Every name is a plain name written in the step's code.
struct Referencias {
    std::string_view tabela;  // the parent
    std::string_view coluna;  // the parent's column the references point to
    // Master data that a download writes again (images, mirror-screen rows, links): deleted
    // before the parent.
    std::span<const Referencia> dependentes = {};
    // Rows of their own (what the site recorded, other master records): never deleted; while
    // one points to the parent, the parent stays.
    std::span<const Referencia> proprias = {};
    // The parent's flag column and the value that marks it inactive; empty: no such flag.
    std::string_view inativa = {};
    std::string_view valorInativo = {};
};

// Before the parent row whose `coluna` is `valor` is deleted, inside the record's transaction.
// True: no row of its own points to it and the dependents are deleted; the caller deletes it.
// False: a row of its own points to it; nothing is deleted, the parent is marked inactive where
// it has the flag, and one line is logged: "Registro mantido: referenciado por
// <tabela>.<coluna>. Tabela: <pai> chave: <valor>".
bool LiberaExclusao(service::Tdmp& dmp, const Referencias& referencias,
                    const persistence::SqlParam& valor);

}  // namespace talvery::sync
