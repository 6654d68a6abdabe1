// Entities for the generic data access tests: one column of every server type, credentials,
// a single-row table, a key query by max()+1, and a key that names no column.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/registry.hpp"

namespace talvery::testing {

// TESTE_COLUNAS: one column of each server type the reader meets.
class TTesteColunas : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteColunas)

    Integer col_cd_codigo = 0;
    String col_ds_varchar;
    String col_ds_text;
    String col_ds_char;
    Integer col_nr_small = 0;
    Integer col_nr_int = 0;
    Int64 col_nr_big = 0;
    Boolean col_bl_flag = false;
    Double col_vl_double = 0;
    Double col_vl_real = 0;
    Double col_vl_numeric = 0;
    TDate col_dt_data;
    TTime col_tm_hora;
    TDateTime col_ts_stamp;
    TDateTime col_ts_stamptz;
    Double col_vl_money = 0;
    String col_ds_bytes;
};

// TESTE_TOKEN: texts whose names mark credentials, and look-alikes that do not.
class TTesteToken : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteToken)

    Integer tok_cd_codigo = 0;
    String tok_ds_senha;
    String tok_ds_token;
    String tok_ds_client_secret;
    String tok_ds_pin;
    String tok_ds_spin;  // "spin" is no credential
    String tok_ds_login;
    String tok_tx_certificado;
};

// TESTE_EMPRESA: a single-row table, no KeyField.
class TTesteEmpresa : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteEmpresa)

    Integer emp_cd_empresa = 0;
    String emp_ds_nome;
};

// TESTE_MAXIMO: the key comes from max()+1.
class TTesteMaximo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteMaximo)

    Integer max_cd_codigo = 0;
    String max_ds_nome;
};

// TESTE_SOLTA: its KeyField is none of its columns.
class TTesteSolta : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteSolta)

    Integer sol_cd_codigo = 0;
    String sol_ds_nome;
};

// TESTE_VALORES: numbers bound into columns of another type, and columns read into texts.
class TTesteValores : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTesteValores)

    Integer val_cd_codigo = 0;
    Double val_vl_inteiro = 0;    // into an integer column
    Currency val_vl_moeda;        // into an integer column
    Double val_cd_decimal = 0;
    String val_ds_uuid;
    String val_ds_json;
    String val_ds_jsonb;
    String val_ds_data;
    String val_ds_hora;
    String val_ds_momento;
};

// TESTE_PRAZO: no KeyField and not single-row; one row of many.
class TTestePrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTestePrazo)

    Integer pra_cd_funcionario = 0;
    Integer pra_cd_prazo = 0;
};

void registerDaoTestEntities(persistence::EntityRegistry& registry);

// The tables of these entities, of TCidade and of the entities in all_types_entity.hpp.
extern const char* const kDaoTestSchema;

}  // namespace talvery::testing
