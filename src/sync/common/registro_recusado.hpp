// The net under every download: a record the site database cannot store, or that does not load
// into its entity, is left out on its own, and the walk goes on with the next one.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// The record a download frame writes, as its log line and its error report name it.
struct RegistroBaixado {
    // The local table; for a whole list, the table the list fills.
    std::string tabela;
    // The record's key as the cloud names it; empty for a whole list.
    std::string chave = {};
    // The digest the change-detection walk lists for it; nullopt outside a walk.
    std::optional<std::string> md5 = std::nullopt;
};

// A record whose code (the column the site stores it and finds it under, and that its child rows
// name) arrived empty: it cannot be a row of its own, and stored under the empty code it would
// share or take the rows of every other record that arrived so. It is left out as a refused one.
class RegistroSemCodigo : public Error {
  public:
    using Error::Error;
};

// True when `erro` says the record's own values were refused, and nothing worse: the server
// refused them (a data exception, an integrity violation, a trigger's exception: see
// db::refusesValues) or a member of the reply did not load into the entity or the dataset's
// fields (a value of a shape the loader rejects), or the record has no code (RegistroSemCodigo).
// A reply that is no record at all (not JSON, two records for one) is none of them. A lost
// connection, a server that shut down, a full disk or an error of the service's own statements
// is none of them.
bool RecusaDoRegistro(const std::exception& erro);

// After the record's transaction rolled back on `erro`: when it is a refusal of the record
// (RecusaDoRegistro), one line "Registro recusado pelo banco do site, deixado de fora: <message>.
// Tabela: <tabela> chave: <chave>" is logged, the error report goes to the cloud the first time
// the process meets that table, key and digest (without a digest, the server's message stands
// for it), and the result is true: the caller goes on with the next record. Otherwise false,
// nothing done: the caller hands the error on as before.
bool DeixaDeForaRecusado(service::Tdmp& dmp, const std::exception& erro,
                         const RegistroBaixado& registro);

}  // namespace talvery::sync
