// The mark of an accepted row that covers only what was sent: a change made at the site while
// the row was on its way stays pending for the next upload.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/query.hpp"
#include "platform/database/result.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// One value the packet carried: the table's column and the selection's column that read it.
struct ColunaEnviada {
    std::string_view tabela;
    std::string_view selecao;
};

// Where LinhasLidas finds the table's own columns among the selection's.
enum class OrigemLida {
    Servidor,  // the server's description of the result only
    // That, and the name of a column the server describes with no table: a union of the rows of
    // one table (each branch its own filter) comes back with no origin for any column.
    Nome,
};

// What one selection read of the rows of one table, for their confirmations: each column of the
// selection that is a column of `tabela` itself (known from the server's description of the
// result, whatever alias the selection gave it), each of `calculadas` (a value the packet
// carries that the selection computed from the row, e.g. "coalesce(dinheiro, 0)", with the
// selection's column) and `estado`, the condition over the row's own columns that the selection
// chose it by (plain SQL; empty when the row's read columns already hold its state). Built once
// per selection (one catalogue read). An empty `tabela` takes `calculadas` alone: for a step that
// itself writes a column of the row between its selection and its packet (the till closing's
// time). With OrigemLida::Nome a column without an origin is the table's column of its name.
class LinhasLidas {
  public:
    LinhasLidas(service::Tdmp& dmp, const db::Result& linhas, std::string_view tabela,
                std::span<const ColunaEnviada> calculadas = {}, std::string estado = {},
                OrigemLida origem = OrigemLida::Servidor);
    // What another run of the same statement read (`mesma` over its first result): the same
    // columns over `linhas`, without another catalogue read.
    LinhasLidas(const LinhasLidas& mesma, const db::Result& linhas)
        : linhas_(linhas), colunas_(mesma.colunas_), estado_(mesma.estado_) {}

    const db::Result& linhas() const noexcept { return linhas_; }

  private:
    friend bool ConfirmaComoLido(service::Tdmp& dmp, std::string_view marca,
                                 persistence::SqlParams chave, const LinhasLidas& lidas, int row);
    struct Coluna {
        std::string tabela;  // the condition's left side
        int selecao = 0;
        bool comoTexto = false;  // a type without equality (json, xml): compared as its text
        bool secreto = false;    // a credential: bound as a secret, masked in the log
    };
    const db::Result& linhas_;
    std::vector<Coluna> colunas_;
    std::string estado_;
};

// The confirmation of an accepted row through what its selection read: `marca` as for
// ConfirmaComoEnviado, and only while the row still holds every value `lidas` read of it in row
// `row` and still meets the selection's state condition. A row the till changed while it was on
// its way (any column the packet carried, or its state) matches nothing, stays pending for the
// next upload and is logged as ConfirmaComoEnviado logs it.
bool ConfirmaComoLido(service::Tdmp& dmp, std::string_view marca, persistence::SqlParams chave,
                      const LinhasLidas& lidas, int row);

// The confirmation of a registration, whose reply gives the row its cloud identifier: `marca`
// (the identifier and the sent flag, up to the key condition; its values in `chave`) through
// ConfirmaComoLido. A row the till changed on its way keeps its change pending, but takes the
// identifier all the same through `identifica` (the identifier alone, by key; its values in
// `valores`): the cloud holds the row from now on, and a second registration would make a
// second one. The change then goes up as a change. True when the row was marked sent.
bool RegistraComoLido(service::Tdmp& dmp, std::string_view marca, persistence::SqlParams chave,
                      std::string_view identifica, const persistence::SqlParams& valores,
                      const LinhasLidas& lidas, int row);

}  // namespace talvery::sync
