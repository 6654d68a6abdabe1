// Mapping of TFechaBomba onto FECHABOMBA and its lookup.
#include "model/fuel/fecha_bomba.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Stores the closing readings of a nozzle and finds one again by date, shift and nozzle. A new key
// is computed from the table itself: with 41 as the highest CONTROLE the next row gets 42, and an
// empty table starts at 1 because coalesce turns the null maximum into 0. The lookup speaks in
// property names, which the mapping ties to the columns.
TALVERY_DESCRIBE(TFechaBomba, TableName("FECHABOMBA"), KeyField("CONTROLE"),
                 GeneratedQry("select coalesce(max(fechabomba.controle),0)+1 from fechabomba"))
    TALVERY_PROP(enc_cd_encerrante, FieldName("CONTROLE"))
    TALVERY_PROP(enc_dt_movimento, FieldName("DTMOV"))
    TALVERY_PROP(enc_ds_turno, FieldName("TURNO"))
    TALVERY_PROP(enc_cd_pdv, FieldName("CODPDV"))
    TALVERY_PROP(enc_cd_bico, FieldName("CODBOM"))
    TALVERY_PROP(enc_cd_tanque, FieldName("CODTAN"))
    TALVERY_PROP(enc_cd_produto, FieldName("CODPRO"))
    TALVERY_PROP(enc_vl_fechamento, FieldName("ENCLTS"))
    TALVERY_PROP(enc_vl_abertura, FieldName("ENCLTSA"))
    TALVERY_PROP(enc_cd_produto_lmc, FieldName("CODLMC"))
    TALVERY_PROP(enc_cd_bomba, FieldName("ILHA"))
    TALVERY_PROP(enc_cd_substituicao, FieldName("FEC_CD_ID_DESCONTINUIDADE"))
    TALVERY_PROP(enc_fl_preco_alterado, FieldName("ALTERA_PRECO"))
    TALVERY_PROP(enc_vl_preco_venda, FieldName("PRECO"))
    TALVERY_PROP(enc_vl_preco_custo, FieldName("PCUSTO"))
TALVERY_END_DESCRIBE

std::unique_ptr<TFechaBomba> TFechaBombaDao::read(std::string_view pTurno,
                                                  std::string_view pBico,
                                                  TFechaBomba::TDate pDataMovimento) {
    // The values are bound in the order of the placeholders, date, shift, nozzle, which differs
    // from the order of the parameters. A row with anything but null in the price-changed flag is
    // passed over, even 'N'.
    return ReadObject(
        "select *   from TFechaBomba  where TFechaBomba.enc_dt_movimento = $1   and "
        "TFechaBomba.enc_ds_turno = $2   and TFechaBomba.enc_fl_preco_alterado is null   and "
        "TFechaBomba.enc_cd_bico = $3 ",
        {pDataMovimento, pTurno, pBico});
}

}  // namespace talvery::model
