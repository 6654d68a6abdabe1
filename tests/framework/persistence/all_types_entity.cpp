// Declarations of the test entities.
#include "all_types_entity.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::testing {

// Maps the members of two test entities to tables, columns, keys and key-generating queries, then
// offers both to a registry. The first entity spreads its attributes over many property types and
// combinations: ZeroIsNull stands before FieldName on one property and after it on another, some
// properties have no FieldName, and one goes through a setter and has a column name unlike its
// own. The second declares two key fields, in upper case where the property names are lower case.
TALVERY_DESCRIBE(TTesteTipos, TableName("TESTE_TIPOS"), KeyField("tst_cd_inteiro"),
                 GeneratedQry("select nextval('teste_tipos_seq' )"))
    TALVERY_PROP(tst_cd_inteiro, FieldName("tst_cd_inteiro"))
    TALVERY_PROP(tst_cd_grande, FieldName("tst_cd_grande", tkInt64))
    TALVERY_PROP(tst_vl_double, FieldName("tst_vl_double"))
    TALVERY_PROP(tst_vl_real, FieldName("tst_vl_real"))
    TALVERY_PROP(tst_vl_extended)
    TALVERY_PROP(tst_vl_moeda, FieldName("tst_vl_moeda"))
    TALVERY_PROP(tst_ds_texto, FieldName("tst_ds_texto"))
    TALVERY_PROP(tst_bl_ativo, FieldName("tst_bl_ativo"))
    TALVERY_PROP(tst_ts_evento, FieldName("tst_ts_evento"))
    TALVERY_PROP(tst_dt_movimento, FieldName("tst_dt_movimento"))
    TALVERY_PROP(tst_tm_hora, FieldName("tst_tm_hora"))
    TALVERY_PROP(tst_cd_zero_antes, ZeroIsNull(), FieldName("tst_cd_zero_antes"))
    TALVERY_PROP(tst_cd_zero_depois, FieldName("tst_cd_zero_depois"), ZeroIsNull())
    TALVERY_PROP(tst_cd_estrangeira, ForeingKey(), FieldName("tst_cd_estrangeira"))
    TALVERY_PROP(tst_vl_truncado, Truncar(2), FieldName("tst_vl_truncado"))
    TALVERY_PROP(tst_ds_nao_gravado)
    TALVERY_PROP(tst_fl_situacao, Setter(&TTesteTipos::setSituacao), FieldName("SITU"))
TALVERY_END_DESCRIBE

TALVERY_DESCRIBE(TTesteControle, TableName("TESTE_CONTROLE"), KeyField("CONTROLE"),
                 KeyField("CID_CD_CARTAO_IDENTFID"),
                 GeneratedQry("select coalesce(max(controle),0)+1 from teste_controle"))
    TALVERY_PROP(controle, FieldName("controle"))
    TALVERY_PROP(cid_cd_cartao_identfid, FieldName("cid_cd_cartao_identfid"))
    TALVERY_PROP(descricao, FieldName("descricao"))
TALVERY_END_DESCRIBE

void registerTestEntities(persistence::EntityRegistry& registry) {
    // The caller supplies the registry, and a test that uses either entity through it needs this
    // call first.
    registry.add(TTesteTipos::staticClass());
    registry.add(TTesteControle::staticClass());
}

}  // namespace talvery::testing
