// Brings a local database's schema up to date on every connect: the correction list, the three
// numbered script lists with their counters in EMPRESA, the time zone, the duplicate-index
// removal and the promotion-item key repair.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvery::service {

class Tdmp;

// Runs the pending entries of the correction list and stores its counter. Never throws: a
// failure outside the entries is logged ("Erro de Conexao").
void ExecutarScriptsCorrecao(Tdmp& dmp);

// List 1, then ExecutarScripts2 and ExecutarScripts3. `banco` is the database of the line when
// `isPostgresSql` is true (it serves only the time-zone statement), empty otherwise. A failure
// to store a counter or to set the time zone does not stop the later lists; the last such
// failure is thrown once they have run. When the connection is lost, the run stops at once
// without storing the counter and the error is thrown.
void ExecutarScripts(Tdmp& dmp, std::string_view banco);
// List 2, `anteriores` being the entries of list 1; called by ExecutarScripts.
void ExecutarScripts2(Tdmp& dmp, std::string_view banco, std::size_t anteriores);
// List 3, `anteriores` being the entries of lists 1 and 2; called by ExecutarScripts2.
void ExecutarScripts3(Tdmp& dmp, std::string_view banco, std::size_t anteriores);

// Appends the 238 entries of the opening block of list 1.
void ScriptsLegado(std::vector<std::string>& lista);

// "GMT " + the whole hours, truncated towards zero, of `biasMinutos`: the minutes to add to
// local time to reach UTC (daylight time included), so a zone three hours behind UTC is
// "GMT 3", which PostgreSQL reads as a POSIX zone.
std::string FusoHorarioGmt(int biasMinutos);
// The same for this machine's local time zone now.
std::string FusoHorarioGmt();

// Runs the entries from `inicio` (counted from 0), each logged as `prefixo` + its text; a
// failing entry's message is logged and the next follows. When the connection itself is lost
// the error is thrown at once and no later entry runs.
void ExecutarEntradas(Tdmp& dmp, std::span<const std::string> entradas, std::size_t inicio,
                      std::string_view prefixo);

// One row of the duplicate-index query: the index name and the table as the server writes it.
struct IndiceDuplicado {
    std::string indice;
    std::string tabela;
};

// Drops the indexes that the catalogue reports twice for the same table. A failure of the query
// is thrown; a failing drop is logged and the next row follows.
void RemoverIndicesDuplicados(Tdmp& dmp);
// The drops of RemoverIndicesDuplicados for the given rows, in order.
void RemoverIndices(Tdmp& dmp, const std::vector<IndiceDuplicado>& indices);

// When promotion items without a key exist: deletes every promotion item and promotion and puts
// the primary key on pri_cd_promocao_item. Never throws.
void CorrigirPromocaoItem(Tdmp& dmp);

// Executes one statement on `Conect`; a failure is logged with its message and goes no further.
void ExecutarSqlLog(Tdmp& dmp, const std::string& sql);

}  // namespace talvery::service
