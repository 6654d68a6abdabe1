// Mapping of TPrecoEspecialIndividual and its two code rules.
#include "model/prices/preco_especial_individual.hpp"

#include <utility>

#include "framework/persistence/describe.hpp"
#include "model/products/codigo_produto.hpp"

namespace talvery::model {

namespace {
// The only width whose local customer codes are shorter than the cloud's references.
constexpr TPrecoEspecialIndividual::Integer kLarguraCodigoCurto = 5;
}  // namespace

void TPrecoEspecialIndividual::setCliDsReferencia(String value) {
    // A customer's cloud reference has the six-character form of a product's.
    cli_ds_referencia = tamanho_codigo_cliente == kLarguraCodigoCurto ? codigoLocalProduto(value)
                                                                      : std::move(value);
}

void TPrecoEspecialIndividual::setProDsReferencia(String value) {
    pro_ds_referencia = codigoLocalProduto(value);
}

TALVERY_DESCRIBE(TPrecoEspecialIndividual, TableName("PRECO_ESPECIAL_INDIVIDUAL"),
                 KeyField("CODCLI"), KeyField("CODPRO"), KeyField("PRAZO"),
                 KeyField("PRT_DS_DIAS_PERMITIDOS"))
    TALVERY_PROP(cli_ds_referencia, Setter(&TPrecoEspecialIndividual::setCliDsReferencia),
                 FieldName("CODCLI"))
    TALVERY_PROP(pro_ds_referencia, Setter(&TPrecoEspecialIndividual::setProDsReferencia),
                 FieldName("CODPRO"))
    TALVERY_PROP(pra_ds_referencia, FieldName("PRAZO"))
    TALVERY_PROP(ptp_fl_tipo, FieldName("TIPO"))
    TALVERY_PROP(ptp_vl_preco, FieldName("PRECO"))
    TALVERY_PROP(prt_ds_dias_permitidos, FieldName("PRT_DS_DIAS_PERMITIDOS"))
    TALVERY_PROP(ptp_cd_tipo_transacao, FieldName("TRANSACAO"))
    TALVERY_PROP(ptp_fl_bc_preco_venda, FieldName("ptp_fl_bc_preco_venda"))
    TALVERY_PROP(ptp_vl_percentual_troco, FieldName("ptp_vl_percentual_troco"))
    TALVERY_PROP(ptp_cd_produto_tabela)
    TALVERY_PROP(tamanho_codigo_cliente)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
