// TRegistroPaf: the row count of a fiscal table recorded for one day (REGISTROS_PAF), which the
// register file's count checks compare with the table itself.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TRegistroPaf : public persistence::TGenericEntity {
    TALVERY_ENTITY(TRegistroPaf)

    String rep_ds_tabela;         // "A2", "PRODUTOS", "B2", "C2", "ECF" or "TIPOR"
    Integer rep_cd_registro = 0;  // rows recorded
    TDate rep_dt_movimento;       // the day the count belongs to
    Integer rep_cd_ecf = 0;       // the printer
};

class TRegistroPafDao : public persistence::TGenericDAO<TRegistroPaf> {
  public:
    // The count of the table for the day; an empty object when none is recorded.
    static std::unique_ptr<TRegistroPaf> read(std::string_view pTaBela, TDate pDate);
};

}  // namespace talvery::model
