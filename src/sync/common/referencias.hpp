// A master row that other tables point to, deleted or given a new code by a download: the rows
// that come again with a download go first; the site's own rows keep the parent, or move with
// it to the new code. And a downloaded row that points to a row the site does not hold: the
// reference dropped, or that one link row left out, so that the record still goes in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/query.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// One table whose column points to the parent's rows.
struct Referencia {
    std::string_view tabela;
    std::string_view coluna;
    // Only the rows this condition holds for (the open fuelings of a tank, not the closed
    // ones); empty: every row. Plain SQL over the table's columns, written in the step's code.
    std::string_view filtro = {};
};

// The fuelings still open (recorded, not yet settled by a sale or booked otherwise): the site's
// current state, which follows a new code of their tank, product and terminal. A closed fueling
// keeps the codes it was recorded with.
inline constexpr std::string_view kAbastecimentoAberto = "imprimiu is null";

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
    // The parent's key column (the cloud's identifier), by which TrocaCodigo moves it and
    // AssumeMantida gives it a new one; its digest column, which the change-detection walk
    // compares with the cloud's; and whether the parent's column is unique.
    std::string_view chave = {};
    std::string_view md5 = {};
    bool codigoUnico = false;
};

// Before the parent row whose `coluna` is `valor` is deleted, inside the record's transaction.
// True: no row of its own points to it and the dependents are deleted; the caller deletes it.
// False: a row of its own points to it; nothing is deleted, the parent is marked inactive where
// it has the flag, and one line is logged: "Registro mantido: referenciado por
// <tabela>.<coluna>. Tabela: <pai> chave: <valor>".
bool LiberaExclusao(service::Tdmp& dmp, const Referencias& referencias,
                    const persistence::SqlParam& valor);

// The code `codigo` a parent is about to be written with: an empty one
// (blanks alone included) throws RegistroSemCodigo, "Registro sem código na resposta da nuvem:
// <pai>.<coluna>", and the record's frame leaves it out. TrocaCodigo asks it first; a step that
// looks the code up before (another parent holding it) asks it itself.
void ExigeCodigo(const Referencias& referencias, std::string_view codigo);

// Before the parent row whose key is `chave` is written with the code `novo`, inside the
// record's transaction; `antigo` is the code it holds (empty: no stored row, a new record).
// An empty `novo` leaves the record out (ExigeCodigo). Equal codes: nothing. The parent moves
// by its key; the dependents under `antigo` are deleted (the download writes them again under
// `novo`) and the rows of their own move to `novo` with the parent's column in one statement,
// as an ON UPDATE CASCADE would move them, but only when no other parent still holds `antigo`:
// rows named by a code two parents hold are both parents'. When any moved, one line: "Registro
// movido para o novo código: <tabela>.<coluna> (<n>). Tabela: <pai> chave: <antigo> -> <novo>".
// Another parent holding `novo` leaves it first when the change-detection walk lists it with a
// digest other than the stored one (its own record, in this walk or a later one, gives its
// code): with its rows of their own it takes `antigo` when
// that is free, else a provisional code ("~<n>", free in the parent and its own rows), and its
// dependents under `novo` are deleted (its own download writes them again). One line each:
// "Registro deixa o código para outro da mesma caminhada: <novo> -> <código>. Tabela: <pai>
// chave: <chave>". So two parents that exchange codes, or several that rotate them, each end
// with their own rows, in whichever order the walk reaches them. A holder the walk lists
// unchanged keeps `novo` and the record waits (RegistroEmEspera, nothing written): under `novo`
// it would delete that parent's dependents or take its own rows. A holder the walk does not
// list (the site's own row, a kept one; or no walk at all) leaves a unique code and shares any
// other.
void TrocaCodigo(service::Tdmp& dmp, const Referencias& referencias, std::int32_t chave,
                 const std::string& antigo, const std::string& novo);

// True when the change-detection walk of the parent's table lists the row whose key is `chave`
// with a digest other than the stored one: its own record is still to be written, in this walk
// or, should the walk stop early or leave it out, a later one.
bool AindaSeraGravado(service::Tdmp& dmp, const Referencias& referencias, std::int32_t chave);

// An _INSERT of the parent whose key is `id` and whose column is `codigo`, inside the record's
// transaction: a row the site kept under that code with another key (the cloud removed it and
// registered it again) takes `id`, so that the record updates it instead of inserting a second
// row under a unique code. A row whose key the change-detection walk lists is no kept row (the
// cloud moved the code to the new record; TrocaCodigo frees it). True when a row took it; then
// one line: "Registro mantido assumido pelo novo identificador. Tabela: <pai> chave: <codigo>
// -> <id>".
bool AssumeMantida(service::Tdmp& dmp, const Referencias& referencias, std::int32_t id,
                   const std::string& codigo);

// A column of a downloaded row that points to another table's rows. Plain names, written in
// the step's code.
struct Aponta {
    std::string_view tabela;      // the downloaded row's table
    std::string_view coluna;      // its column
    std::string_view alvo;        // the table pointed to
    std::string_view alvoColuna;  // the column of `alvo` the value names
};

// What one downloaded record could not keep because the site lacks the row it points to,
// logged as one line when the record has been written. A reference to a missing row must
// not stop the record: the site cannot create the row, and the cloud offers the record again
// every cycle.
class Ausentes {
  public:
    // The record: its table and its key, as the log names them.
    Ausentes(service::Tdmp& dmp, std::string_view tabela, std::string chave);

    // True when `valor` names a row of `aponta.alvo`. Otherwise false, and the column and
    // the value are noted; 0 and the empty text name no row and are not looked up.
    bool presente(const Aponta& aponta, const persistence::SqlParam& valor);
    // A reference already known to be missing (a cloud identifier without a local code).
    void anota(std::string_view tabela, std::string_view coluna, std::string_view valor);

    // The record's one line, when anything was noted: "Referência sem registro no site,
    // deixada de fora: <tabela>.<coluna> = <valor>[, ...]. Tabela: <tabela> chave: <chave>".
    void registra();

  private:
    service::Tdmp& dmp_;
    std::string tabela_;
    std::string chave_;
    std::vector<std::string> notas_;
};

// A reference in a column that takes null: the row's own value when the site holds its row,
// else 0, which the step writes as null (a ForeingKey property, or the insert with zeros as
// null where the reference is the row's only zero). 0 stays 0 without a note.
template <class T>
void AnulaAusente(Ausentes& ausentes, T& registro, persistence::TGenericEntity::Integer T::*membro,
                  const Aponta& aponta) {
    if (registro.*membro != 0 && !ausentes.presente(aponta, registro.*membro)) {
        registro.*membro = 0;
    }
}

}  // namespace talvery::sync
