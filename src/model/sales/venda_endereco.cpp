// Mapping of TVendaEndereco onto pedido_endereco, keyed by the sale's code.
#include "model/sales/venda_endereco.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs each property of the delivery address with its column, so that the address DAO can word
// its statements in class and property names. The sale's code is the only key, although the DAO's
// list read also orders by ctid and so allows for several rows of one sale. The last two
// properties name no column. One of them, pee_ds_tipologradouro, is easily mistaken for
// pee_ds_tipo_logradouro, which is the stored street type.
TALVERY_DESCRIBE(TVendaEndereco, TableName("pedido_endereco"), KeyField("pee_ds_pedido"))
    TALVERY_PROP(pee_ds_pedido, FieldName("pee_ds_pedido"))
    TALVERY_PROP(pee_ds_cep, FieldName("pee_ds_cep"))
    TALVERY_PROP(pee_ds_bairro, FieldName("pee_ds_bairro"))
    TALVERY_PROP(pee_cd_cidade, FieldName("pee_cd_cidade"))
    TALVERY_PROP(pee_ds_cidade, FieldName("pee_ds_cidade"))
    TALVERY_PROP(pee_ds_uf, FieldName("pee_ds_uf"))
    TALVERY_PROP(pee_ds_endereco, FieldName("pee_ds_endereco"))
    TALVERY_PROP(pee_ds_numero, FieldName("pee_ds_numero"))
    TALVERY_PROP(pee_ds_complemento, FieldName("pee_ds_complemento"))
    TALVERY_PROP(pee_ds_cnpj_cpf, FieldName("pee_ds_cnpj_cpf"))
    TALVERY_PROP(pee_ds_cliente_nome, FieldName("pee_ds_cliente_nome"))
    TALVERY_PROP(pee_ds_inscricao_estadual, FieldName("pee_ds_inscricao_estadual"))
    TALVERY_PROP(pee_ds_tipo_logradouro, FieldName("pee_ds_tipo_logradouro"))
    TALVERY_PROP(pee_fl_cadastrar_cliente, FieldName("pee_fl_cadastrar_cliente"))
    TALVERY_PROP(pee_ds_telefone, FieldName("pee_ds_telefone"))
    TALVERY_PROP(pee_ds_celular, FieldName("pee_ds_celular"))
    TALVERY_PROP(pee_ds_email, FieldName("pee_ds_email"))
    TALVERY_PROP(pee_ds_contato, FieldName("pee_ds_contato"))
    TALVERY_PROP(pee_ds_razaosocial)
    TALVERY_PROP(pee_ds_tipologradouro)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
