// TCaixaTanqueMedida: one tank's book stock beside the stock measured and typed in at one till
// (CAIXA_TANQUE_MEDIDA), recorded by the point of sale and uploaded one per packet. Beware the
// two till fields: the column ctm_cd_caixa holds the till's local code and belongs to
// ctm_cd_caixa_referencia; the property ctm_cd_caixa is not stored and carries the till's cloud
// identifier in the packet.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TCaixaTanqueMedida : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCaixaTanqueMedida)

    Integer ctm_cd_referencia = 0;        // local key; sent as the record's reference
    Real ctm_vl_escritural = 0;           // book stock
    Real ctm_vl_digitada = 0;             // stock measured and typed in
    String ctm_ds_tanque_referencia;      // tank's local code (CODTAN)
    TDateTime ctm_ts_medida;
    Integer ctm_cd_caixa_referencia = 0;  // till's local code (CAI_CD_CAIXA)
    String ctm_fl_enviado;                // null or "N" pending, "S" sent
    // Not stored: the cloud identifiers, filled in before the upload.
    Integer ctm_cd_tanque = 0;
    Integer ctm_cd_caixa = 0;
};

class TCaixaTanqueMedidaDao : public persistence::TGenericDAO<TCaixaTanqueMedida> {
  public:
    // Every measure whose sent flag is null or "N" and whose till has a cloud identifier above
    // 0; a measure of a till the cloud does not know yet, or of no till row, waits.
    static List getCaixaTanqueMedidaPendentes();
    // The same selection, for the upload, with the cloud identifiers its packet carries beside
    // each measure: the till's, and the tank's by its local code (null when no tank has it).
    // And the mark in class words (key $1).
    static constexpr std::string_view kSqlPendentes =
        "select * , TCaixa.cai_cd_caixa as ctm_cd_caixa_nuvem , ( select TTanque.tan_cd_tanque "
        "from TTanque where TTanque.tan_ds_referencia = "
        "TCaixaTanqueMedida.ctm_ds_tanque_referencia limit 1 ) as ctm_cd_tanque_nuvem   "
        "from TCaixaTanqueMedida  inner join TCaixa  on "
        "TCaixa.cai_cd_caixa_referencia = TCaixaTanqueMedida.ctm_cd_caixa_referencia  where "
        "( TCaixaTanqueMedida.ctm_fl_enviado is null   or "
        "TCaixaTanqueMedida.ctm_fl_enviado = 'N' )   and TCaixa.cai_cd_caixa > 0 ";
};

}  // namespace talvery::model
