// Mapping of TAdministradoraParcelamento.
#include "model/prices/administradora_parcelamento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps one instalment rate per row, keyed by the row's own identifier. The administrator's
// identifier is a plain column, so one administrator can own many rows; the DAO lists them by it
// and then deletes row by row.
TALVERY_DESCRIBE(TAdministradoraParcelamento, TableName("administradora_parcelamento"),
                 KeyField("apa_cd_adm_parcelamento"))
    TALVERY_PROP(apa_cd_adm_parcelamento, FieldName("apa_cd_adm_parcelamento"))
    TALVERY_PROP(apa_cd_administradora, FieldName("apa_cd_administradora"))
    TALVERY_PROP(apa_cd_parcela, FieldName("apa_cd_parcela"))
    TALVERY_PROP(apa_vl_pr_taxa, FieldName("apa_vl_pr_taxa"))
    TALVERY_PROP(apa_cd_qtd_dias, FieldName("apa_cd_qtd_dias"))
    TALVERY_PROP(apa_vl_taxa_troca_valores, FieldName("apa_vl_taxa_troca_valores"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
