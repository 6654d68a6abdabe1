// Mapping of TCbsIbsClassificacaoTributaria onto cbs_ibs_classificacao_tributaria, each property
// over the column of its name, and the classifications' pruning.
#include "model/fiscal/cbs_ibs_classificacao_tributaria.hpp"

#include "framework/persistence/describe.hpp"
#include "framework/persistence/lista_codigos.hpp"

namespace talvery::model {

// Describes the classification and its rates to the persistence layer, and prunes the stored rows
// against a list of codes. The prune gets a delete statement and its bound values from a helper,
// then runs the two together.
TALVERY_DESCRIBE(TCbsIbsClassificacaoTributaria, TableName("cbs_ibs_classificacao_tributaria"),
                 KeyField("cct_cd_cbs_ibs_classi_tributaria"))
    TALVERY_PROP(cct_cd_cbs_ibs_classi_tributaria, FieldName("cct_cd_cbs_ibs_classi_tributaria"))
    TALVERY_PROP(cct_cd_cbs_ibs, FieldName("cct_cd_cbs_ibs"))
    TALVERY_PROP(cct_vl_aliquota_cbs, FieldName("cct_vl_aliquota_cbs"))
    TALVERY_PROP(cct_vl_aliquota_ibs, FieldName("cct_vl_aliquota_ibs"))
    TALVERY_PROP(cct_vl_reducao_aliquota, FieldName("cct_vl_reducao_aliquota"))
    TALVERY_PROP(cct_vl_reducao_aliquota_ibs, FieldName("cct_vl_reducao_aliquota_ibs"))
    TALVERY_PROP(cct_vl_aliquota_efetiva_cbs, FieldName("cct_vl_aliquota_efetiva_cbs"))
    TALVERY_PROP(cct_vl_aliquota_efetiva_ibs, FieldName("cct_vl_aliquota_efetiva_ibs"))
    TALVERY_PROP(cic_ds_cst, FieldName("cic_ds_cst"))
    TALVERY_PROP(clt_ds_cod_class_tributaria, FieldName("clt_ds_cod_class_tributaria"))
TALVERY_END_DESCRIBE

void TCbsIbsClassificacaoTributariaDao::limpaListaTabela(std::string_view Lista) {
    // Takes the class and key property names, not the table's. The list is checked here, before
    // any statement runs, so an invalid one throws with the table untouched. With "3,7" the rows
    // keyed 3 and 7 stay and the others go.
    const auto exclusao = persistence::exclusaoForaDaLista(
        "TCbsIbsClassificacaoTributaria", "cct_cd_cbs_ibs_classi_tributaria", Lista);
    executaUpdateInsert(exclusao.sql, exclusao.valores);
}

}  // namespace talvery::model
