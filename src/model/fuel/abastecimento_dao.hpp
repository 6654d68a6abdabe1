// TAbastecimentoDao: the pending lists of the fueling uploads, the restore's
// duplicate lookup and the per-row integrity test against the digests of `cripto`.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/fuel/abastecimento.hpp"

namespace talvery::model {

// Gives the integrity salt, the installation setting the other programs digest with too; empty
// when the installation has none. The composition root provides it: model code does not read
// the installation settings.
using FonteSalIntegridade = std::function<std::string()>;

class TAbastecimentoDao : public persistence::TGenericDAO<TAbastecimento> {
  public:
    // True when some row holds exactly that record text.
    static bool existeComEssaStringFull(std::string_view pStringFull);
    // Open fuelings not yet sent: state null, sent flag null or "N".
    static List getAbastecimentosPendentes();
    // Split, merged and deleted fuelings whose removal is not yet sent: state and sent flag
    // both "F", "U" or "E".
    static List getAbastecimentosPendentesFracionados();
    static List getAbastecimentosPendentesUnificados();
    static List getAbastecimentosPendentesExcluidos();
    // The same selections, in class words, for the uploads: the open fuelings, and the
    // removals whose letter is $1.
    static constexpr std::string_view kSqlPendentes =
        "select *   from TAbastecimento  where TAbastecimento.abt_fl_imprimiu is null   and "
        "( TAbastecimento.abt_fl_enviado is null or TAbastecimento.abt_fl_enviado = 'N') ";
    static constexpr std::string_view kSqlPendentesDeRemocao =
        "select *   from TAbastecimento  where ( TAbastecimento.abt_fl_imprimiu = $1 )   "
        " and ( TAbastecimento.abt_fl_enviado = $1 ) ";
    // True only when `cripto` holds a digest for the fueling and it differs from the MD5 of
    // the row's JSON (nulls left out) followed by the salt. No digest row, no fueling row or a
    // null digest read as false. Without a salt the test is not made and reads false: no
    // statement runs, and no digest is ever made without one.
    static bool isViolado(const TAbastecimento& pAbastecimento);

    // Installs the salt's source for the whole process; an empty function removes it.
    static void definirSalIntegridade(FonteSalIntegridade fonte);
};

}  // namespace talvery::model
