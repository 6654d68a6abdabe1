// TVendaEndereco: the delivery address of a sale with its addressee, as the point of sale
// records it in pedido_endereco; it goes up with the sale only when it names an addressee of
// its own.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaEndereco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaEndereco)

    String pee_ds_pedido;               // the sale's code (CODI of PEDIDO), the key
    String pee_ds_cep;                  // postal code
    String pee_ds_bairro;               // district
    Integer pee_cd_cidade = 0;          // city code
    String pee_ds_cidade;               // city name
    String pee_ds_uf;                   // state
    String pee_ds_endereco;             // street
    String pee_ds_numero;
    String pee_ds_complemento;
    String pee_ds_cnpj_cpf;             // the addressee's CPF or CNPJ
    String pee_ds_cliente_nome;         // the addressee's name
    String pee_ds_inscricao_estadual;
    String pee_ds_tipo_logradouro;      // street type
    String pee_fl_cadastrar_cliente;    // register the addressee as a customer; passed on unread
    String pee_ds_telefone;
    String pee_ds_celular;
    String pee_ds_email;
    String pee_ds_contato;              // contact person
    // Not stored, and filled by nothing here: they stay empty and never reach the cloud.
    String pee_ds_razaosocial;
    String pee_ds_tipologradouro;
};

}  // namespace talvery::model
