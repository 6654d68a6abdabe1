// Mapping of TBombaSubstituicao onto bombas_substituicao; the key is the row's own number.
#include "model/fuel/bomba_substituicao.hpp"

#include <utility>

#include "framework/persistence/describe.hpp"
#include "model/fuel/bico.hpp"

namespace talvery::model {

// Keeps the three properties without a column in step with the stored ones. The mapping below
// names these setters for codbom, data and hora, so a value arriving through one of them also
// refreshes what is derived from it: the nozzle code brings the cloud identifiers, and date and
// time are joined into one moment. The nozzle lookup runs a query each time the code is set.
void TBombaSubstituicao::setBibDsBico(String value) {
    bib_ds_bico = std::move(value);
    const auto bico = TBicoDao::ReadReferencia(bib_ds_bico);
    // ReadReferencia answers an unknown code with a new object, not a null pointer, so an
    // identifier of 0 is the sign that no nozzle was found.
    if (bico->bic_cd_bico > 0) {
        bib_cd_bico = bico->bic_cd_bico;
        boi_cd_bomba = bico->bic_cd_bomba;
    }
}

void TBombaSubstituicao::setBoiTsIntervencaoData(TDate value) {
    boi_ts_intervencao_data = value;
    // Both parts count in days, the time as a fraction: day 45000 at 18:00 gives 45000 + 0.75 =
    // 45000.75. Both setters compute the whole sum, so date and time may be set in either order.
    boi_ts_intervencao =
        TDateTime(boi_ts_intervencao_data.days() + boi_ts_intervencao_hora.days());
}

void TBombaSubstituicao::setBoiTsIntervencaoHora(TTime value) {
    boi_ts_intervencao_hora = value;
    boi_ts_intervencao =
        TDateTime(boi_ts_intervencao_data.days() + boi_ts_intervencao_hora.days());
}

TALVERY_DESCRIBE(TBombaSubstituicao, TableName("bombas_substituicao"),
                 KeyField("id_bombas_substituicao"))
    TALVERY_PROP(boi_cd_numero, FieldName("id_bombas_substituicao"))
    TALVERY_PROP(bib_ds_bico, Setter(&TBombaSubstituicao::setBibDsBico), FieldName("codbom"))
    TALVERY_PROP(bib_vl_abertura, FieldName("encerrante_antes"))
    TALVERY_PROP(bib_vl_fechamento, FieldName("encerrante_depois"))
    TALVERY_PROP(boi_ts_intervencao_data, Setter(&TBombaSubstituicao::setBoiTsIntervencaoData),
                 FieldName("data"))
    TALVERY_PROP(boi_ts_intervencao_hora, Setter(&TBombaSubstituicao::setBoiTsIntervencaoHora),
                 FieldName("hora"))
    TALVERY_PROP(boi_ds_cnpj_empresa_responsavel, FieldName("cnpj_empresa_manutencao"))
    TALVERY_PROP(boi_ds_cpf_tecnico_responsavel, FieldName("cpf_tecnico"))
    TALVERY_PROP(boi_ds_motivo, FieldName("motivo"))
    TALVERY_PROP(boi_ds_nome_interventor, FieldName("nome_interventor"))
    TALVERY_PROP(enviado, FieldName("enviado"))
    TALVERY_PROP(boi_ts_intervencao)
    TALVERY_PROP(bib_cd_bico)
    TALVERY_PROP(boi_cd_bomba)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
