// Test entities: one with a property of every declared type and the attribute orders the
// framework must tell apart, and one whose key column is spelled in another case.
#pragma once

#include <string>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/registry.hpp"

namespace talvery::testing {

class TTesteTipos : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteTipos)

    Integer tst_cd_inteiro = 0;
    Int64 tst_cd_grande = 0;
    Double tst_vl_double = 0;
    Real tst_vl_real = 0;
    Extended tst_vl_extended = 0;
    Currency tst_vl_moeda;
    String tst_ds_texto;
    Boolean tst_bl_ativo = false;
    TDateTime tst_ts_evento;
    TDate tst_dt_movimento;
    TTime tst_tm_hora;
    Integer tst_cd_zero_antes = 0;   // ZeroIsNull before FieldName
    Integer tst_cd_zero_depois = 0;  // ZeroIsNull after FieldName
    Integer tst_cd_estrangeira = 0;  // ForeingKey
    Double tst_vl_truncado = 0;      // Truncar(2)
    String tst_ds_nao_gravado;       // no FieldName
    String tst_fl_situacao;          // setter: "S" for "X" or "S", otherwise "N"

    void setSituacao(std::string value) {
        tst_fl_situacao = std::string((value == "X" || value == "S") ? "S" : "N");
    }
};

// A class whose first KeyField is written in upper case over a lower-case column.
class TTesteControle : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteControle)

    Integer controle = 0;
    Integer cid_cd_cartao_identfid = 0;
    String descricao;
};

void registerTestEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::testing
