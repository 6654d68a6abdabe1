// TEmpresa: the site's company and business-unit record, the one row of EMPRESA that the login
// overlays with the cloud's company reply and saves whole. Credential columns are stored as sent
// (the site's other programs read them) and never shown in the log.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::service {

class TEmpresa : public persistence::TGenericEntity {
    TALVERY_ENTITY(TEmpresa)

    Integer unn_cd_unidade_negocio = 0;               // IDT
    String unn_ds_cnpj;                               // CNPJ
    String unn_ds_inscricao_estadual;                 // INSCRICAO_ESTADUAL
    String unn_ds_inscricao_municipal;                // INSCRICAO_MUNICIPAL
    String unn_ds_razao_social;                       // RAZAO_SOCIAL
    String unn_ds_fantasia;                           // NOME
    String unn_fl_usa_conexao_web;                    // USA_CONEXAO_TALVERY_WEB
    String unn_ds_versao_pdv;                         // VERSAO_TALVERYPDV
    String unn_ds_logradouro;                         // ENDERECO
    String unn_ds_bairro;                             // BAIRRO
    String cid_ds_cidade;                             // CIDADE
    String unn_ds_uf;                                 // ESTADO
    String unn_ds_cep;                                // CEP
    String unn_ds_proprietario;                       // PROPRIETARIO
    Integer cid_cd_cidade = 0;                        // COD_CIDADE
    String unn_cd_numero;                             // NUMERO
    String unn_ds_nfe_certificado;                    // UNN_DS_NFE_CERTIFICADO
    String unn_ds_nfe_pin;                            // UNN_DS_NFE_PIN; credential
    String unn_ds_versao_ibpt;                        // UNN_DS_VERSAO_IBPT
    String unn_ds_versao_anp;                         // UNN_DS_VERSAO_ANP
    Integer red_cd_vrs_banco = 0;                     // RED_CD_VRS_BANCO
    Integer red_cd_vrs_banco_local = 0;               // RED_CD_VRS_BANCO_LOCAL
    String unn_fl_premiacao_cliente;                  // UNN_FL_PREMIACAO_CLIENTE
    Integer red_cd_servidor_perfil = 0;               // RED_CD_SERVIDOR_PERFIL
    Integer unn_cd_conta = 0;                         // UNN_CD_CONTA
    Integer plano_conta_despesa_uso_consumo = 0;      // PLANO_CONTA_DESPESA_USO_CONSUMO
    Integer unn_cd_prefixo_vale = 0;                  // UNN_CD_PREFIXO_VALE
    String unn_fl_placa_sem_mascara;                  // UNN_FL_PLACA_SEM_MASCARA
    Boolean unn_bl_placa_sem_mascara = false;         // not stored
    Integer unn_cd_pre_venda_dias_aberta = 0;         // UNN_CD_PRE_VENDA_DIAS_ABERTA
    String unn_fl_imposto;                            // SUPERSIMPLES
    String unn_ds_telefone;                           // FONE
    String rep_ds_contato_suporte;                    // REP_DS_CONTATO_SUPORTE
    Boolean unn_bl_ctg = false;                       // unn_bl_ctg
    String unn_fl_data_base_bom_para;                 // unn_fl_data_base_bom_para
    Integer unn_cd_tabela_preco_cortesia = 0;         // unn_cd_tabela_preco_cortesia
    String sel_ds_ibm;                                // sel_ds_ibm
    String ipp_js_component;                          // ipp_js_component
    String tlo_ds_usuario;                            // tlo_ds_usuario
    String tlo_ds_senha;                              // tlo_ds_senha; credential
    String tlo_fl_preco_ticketlog;                    // tlo_fl_preco_ticketlog
    String rep_ds_nome;                               // REP_DS_NOME
    String rep_ds_telefone;                           // rep_ds_telefone
    String rep_fl_integrado;                          // rep_fl_integrado
    Boolean unn_bl_desc_icms_base_piscofins = false;  // UNN_BL_DESC_ICMS_BASE_PISCOFINS
    String rep_ds_link_suporte;                       // rep_ds_link_suporte
    String unn_ds_client_id_club_petro;               // unn_ds_client_id_club_petro
    String unn_ds_client_secret_club_petro;           // unn_ds_client_secret_club_petro; credential
    String unn_ds_token_club_petro;                   // unn_ds_token_club_petro; credential
    Boolean unn_bl_premiacao_cliente = false;         // not stored
    String unn_ds_representante_nome;                 // not stored
    String unn_ds_representante_telefone;             // not stored
    Boolean pfi_bl_cod_externo_nfce_sat = false;      // unn_bl_cod_externo_nfce_sat
    Boolean pfi_bl_cod_externo_nfe = false;           // unn_bl_cod_externo_nfe
    String scanntech;                                 // not stored
    Boolean unn_bl_integra_por_pdv = false;           // unn_bl_integra_por_pdv
    String unn_ds_premmia;                            // unn_ds_premmia
    Integer unn_cd_codigo_sem_parar = 0;              // unn_cd_codigo_sem_parar
    String unn_ds_durvane_token;                      // unn_ds_durvane_token; credential
    Boolean unn_bl_primeiro_vencimento = false;       // unn_bl_primeiro_vencimento
    String unn_ds_cibus_token;                        // unn_ds_cibus_token; credential
    String unn_fl_ativo;                              // unn_fl_ativo
    String gfu_ds_idaplicativo;                       // gfu_ds_idaplicativo
    String gfu_ds_identificador;                      // gfu_ds_identificador
    String unn_tx_certificado;                        // unn_tx_certificado; credential
    String cha_ds_email;                              // cha_ds_email
    String cha_ds_senha;                              // cha_ds_senha; credential
    String mpr_ds_url;                                // mpr_ds_url
    String mpr_ds_company_id;                         // mpr_ds_company_id
    String brc_ds_zbrm;                               // brc_ds_zbrm
    Boolean pcx_bl_abastecimento_mesa = false;        // pcx_bl_abastecimento_mesa
    Boolean zap_bl_envia_resgate_brinde = false;      // zap_bl_envia_resgate_brinde
    Integer pfi_cd_tipo_contato_filial = 0;           // pfi_cd_tipo_contato_filial
    Integer pfi_cd_prazo_rod = 0;                     // pfi_cd_prazo_rod
    Integer pfi_cd_cliente_rod = 0;                   // pfi_cd_cliente_rod
    Currency pfi_vl_por_litro_rod{};                  // pfi_vl_por_litro_rod
    Integer pfi_cd_crt = 0;                           // pfi_cd_crt
    String unn_ds_celular;                            // unn_ds_celular
    Integer cer_cd_versao = 0;                        // cer_cd_versao
    Boolean pcx_bl_bloq_bico_qtd_aberto = false;      // pcx_bl_bloq_bico_qtd_aberto
    TDateTime unn_ts_evento;                          // unn_ts_evento
    String ipi_fl_preco_pro_frotas;                   // unn_fl_preco_pro_frotas
    String itk_ds_token_rti_gotas;                    // itk_ds_token_rti_gotas; credential
    Boolean pcx_bl_pontua_resgate = false;            // pcx_bl_pontua_resgate
    TDateTime unn_ts_ultima_integracao;               // unn_ts_ultima_integracao
    Integer scn_cd_id_empresa = 0;                    // scn_cd_id_empresa
    Integer scn_cd_id_filial = 0;                     // scn_cd_id_filial
    TDateTime unn_ts_inicio_integracao;               // unn_ts_inicio_integracao
};

}  // namespace talvery::service
