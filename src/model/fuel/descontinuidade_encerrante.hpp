// TDescontinuidadeEncerrante: a break in the run of a nozzle's totaliser readings, recorded by
// the station's other programs in descontinuidade_encerrante and uploaded one per packet; an
// empty table is filled once from the cloud, its rows stored as already sent.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TDescontinuidadeEncerrante : public persistence::TGenericEntity {
    TALVERY_ENTITY(TDescontinuidadeEncerrante)

    Integer dee_cd_referencia = 0;  // local key; the cloud keeps it as the record's reference
    String dee_ds_bomba;            // pump number
    String dee_ds_bico_referencia;  // nozzle's local code
    TDate dee_dt_descontinuidade;
    TTime dee_tm_descontinuidade;
    String dee_tx_motivo;
    String dee_tx_justificativa;
    String dee_tx_medidas_adotadas;
    Real dee_vl_encerrante_inicial = 0;
    Real dee_vl_encerrante_final = 0;
    Real dee_vl_encerrante_inicio_dia = 0;
    String dee_vl_situacao;         // passed through unread
    String dee_fl_enviado;          // null or "N" pending, "S" sent
};

class TDescontinuidadeEncerranteDao
    : public persistence::TGenericDAO<TDescontinuidadeEncerrante> {
  public:
    // Every discontinuity whose sent flag is null or "N".
    static List getDescontinuidadesPendentes();
    // The same selection in class words, for the upload.
    static constexpr std::string_view kSqlPendentes =
        "select *   from TDescontinuidadeEncerrante  where "
        "TDescontinuidadeEncerrante.dee_fl_enviado is null   or "
        "TDescontinuidadeEncerrante.dee_fl_enviado = 'N' ";
};

}  // namespace talvery::model
