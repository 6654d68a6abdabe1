// The declarations of Tdm_web's datasets: routine, function, connection and persistent fields,
// one line per field as the cloud names them.
#include "service/data_modules/dm_web.hpp"

#include "service/data_modules/declarar_dataset.hpp"

namespace talvery::service {

using namespace talvery::dataset;

// Prepares the datasets that hold the cloud's replies, so that a step finds routine, function,
// connection and typed fields already in place. The constructor passes each dataset through
// declarar, which keeps the connection as a bare pointer, so the connection must outlive the
// module. Some datasets get an empty routine or function name, and two get no connection at all;
// those cannot be requested from what is declared here alone. Once the declarations are done,
// DataModuleCreate gives a few datasets an empty table. Datasets hands out pointers to all of
// them, and errors go to the callback stored at construction.
Tdm_web::Tdm_web(cloud::TJsonConnection* JsonConnection1, LogErroRetorno logErroRetorno)
    : logErroRetorno_(std::move(logErroRetorno)) {
    // Read by the step InlcuirAlteraPreco.
    declarar(jcdsAlteraPreco, "TALVERY_PDV", "ALTERA_PRECO_CONSULTAR", JsonConnection1,
             {
                 IntegerField("alp_cd_altera_preco"),
                 IntegerField("app_cd_produto"),
                 FloatField("app_vl_preco"),
                 StringField("alp_fl_tipo_alteracao", 1),
                 IntegerField("alp_cd_turno"),
                 DateField("alp_dt_alteracao"),
                 TimeField("alp_tm_alteracao"),
                 BooleanField("alp_bl_confirmacao_pdv"),
                 FloatField("app_vl_tabela_preco"),
                 FloatField("app_vl_tabela_preco_anterior"),
                 FloatField("app_vl_preco_venda_c"),
                 FloatField("app_vl_preco_venda_anterior_c"),
                 StringField("alp_fl_tipo_produto", 1),
             });
    // Read by the step AtualizarPrazoPrecoEspecial.
    declarar(jcdsPrazoPrecoEspecial, "TALVERY_PDV", "PRAZO_PRECO_ESPECIAL_CONSULTAR",
             JsonConnection1,
             {
                 IntegerField("ppe_cd_prazo"),
                 IntegerField("ppe_cd_cliente"),
                 IntegerField("ppe_cd_produto_grupo"),
                 StringField("pgr_ds_produto_grupo", 60),
                 StringField("ppe_fl_tipo", 1),
                 FloatField("ppe_vl_pr_percentual"),
                 StringField("pgr_ds_referencia"),
                 IntegerField("prt_cd_produto_tabela"),
                 IntegerField("ppe_cd_produto"),
                 IntegerField("ppe_cd_cliente_grupo"),
             });
    // No step reads it.
    declarar(jcdsProgramado, "PRAZO_PROGRAMADO", "CONSULTAR", JsonConnection1,
             {
                 IntegerField("prp_cd_prazo_programado"),
                 IntegerField("prp_cd_prazo"),
                 IntegerField("prp_cd_vendas_de"),
                 IntegerField("prp_cd_vendas_ate"),
                 IntegerField("prp_cd_vence"),
                 IntegerField("prp_cd_usuario"),
                 DateTimeField("prp_ts_evento"),
                 StringField("prp_fl_venc_estendido", 1),
             });
    // No step reads it.
    declarar(jcdsVersao, "VERSAO", "CONSULTAR", JsonConnection1,
             {
                 StringField("VER_DS_VERSAO", 15),
                 BlobField("ver_tx_versao"),
                 StringField("ver_ds_schemas", 15),
                 StringField("ver_ds_vintoraweb", 10),
             });
    // Read by the step cliente_consultar_item.
    declarar(jcdsCliente, "CLIENTE", "CONSULTAR_PDV", JsonConnection1,
             {
                 IntegerField("cli_cd_cliente"),
                 IntegerField("cli_cd_rede"),
                 IntegerField("cli_cd_usuario"),
                 StringField("cli_ds_bairro", 60),
                 StringField("cli_ds_celular", 15),
                 StringField("cli_ds_cep", 10),
                 StringField("cli_ds_cnpj_cpf"),
                 StringField("cli_ds_email", 100),
                 StringField("cli_ds_fantasia", 60),
                 StringField("cli_ds_fax", 15),
                 StringField("cli_ds_inscricao_estadual"),
                 StringField("cli_ds_inscricao_municipal"),
                 StringField("cli_ds_logradouro", 80),
                 StringField("cli_ds_razao_social", 60),
                 StringField("cli_ds_telefone", 15),
                 StringField("cli_ds_tipo_logradouro", 60),
                 StringField("cli_ds_uf", 2),
                 DateTimeField("cli_ts_evento"),
                 StringField("cli_ds_contato", 60),
                 BlobField("cli_tx_obs", 5000),
                 StringField("cli_ds_site", 80),
                 DateField("cli_dt_cadastro"),
                 StringField("cli_ds_referencia", 6),
                 IntegerField("cli_cd_pais"),
                 IntegerField("cli_cd_cidade"),
                 StringField("cli_fl_pessoa"),
                 StringField("cli_ds_contato_telefone", 15),
                 StringField("cli_ds_contato_celular", 15),
                 StringField("cli_ds_contato_email", 100),
                 StringField("cli_fl_possui_end_cobranca", 1),
                 StringField("cli_fl_possui_cli_cobranca", 1),
                 IntegerField("cli_cd_cliente_cobranca"),
                 StringField("cli_fl_suspenso", 1),
                 StringField("cli_ds_motivo_suspenso", 100),
                 IntegerField("cli_cd_dias_atraso"),
                 StringField("cli_ds_aviso_frentista", 1000),
                 StringField("cli_fl_recebe_inf_email", 1),
                 StringField("cli_fl_vei_exige_placa", 1),
                 StringField("cli_fl_vei_exige_km", 1),
                 StringField("cli_fl_vei_exige_ordem_abast", 1),
                 StringField("cli_fl_vei_qualquer_placa", 1),
                 StringField("cli_fl_vei_exige_cartao", 1),
                 StringField("cli_fl_vei_exige_senha", 1),
                 IntegerField("cli_cd_cfop"),
                 StringField("cli_fl_usa_credito_icms", 1),
                 StringField("cli_fl_mot_exige_motorista", 1),
                 StringField("cli_fl_mot_edita_motorista", 1),
                 StringField("cli_fl_mot_qualquer_motorista", 1),
                 StringField("cli_fl_mot_exige_senha", 1),
                 StringField("cli_fl_participa_premiacao", 1),
                 IntegerField("cli_cd_pontuacao"),
                 IntegerField("cli_cd_acumulado"),
                 StringField("cli_fl_vei_edita_veiculo", 1),
                 StringField("cli_fl_emite_fatura", 1),
                 IntegerField("cun_cd_cliente_unidade_negocio"),
                 IntegerField("cun_cd_cliente"),
                 IntegerField("cun_cd_unidade_negocio"),
                 IntegerField("cun_cd_usuario"),
                 DateTimeField("cun_ts_evento"),
                 IntegerField("cun_cd_produto_tabela"),
                 StringField("cun_fl_ativo", 1),
                 IntegerField("cec_cd_cliente_end_cobranca"),
                 IntegerField("cec_cd_cliente"),
                 IntegerField("cec_cd_usuario"),
                 DateTimeField("cec_ts_evento"),
                 StringField("cec_ds_bairro", 60),
                 StringField("cec_ds_logradouro", 80),
                 StringField("cec_ds_cep", 10),
                 StringField("cec_ds_tipo_logradouro", 60),
                 StringField("cec_ds_uf", 2),
                 IntegerField("cec_cd_cidade"),
                 IntegerField("cec_cd_numero"),
                 StringField("cec_ds_email", 100),
                 StringField("cli_ds_cliente_cobranca", 80),
                 IntegerField("cli_cd_plano_conta"),
                 DateField("cli_dt_contato_aniversario"),
                 StringField("cli_cd_numero", 10),
                 StringField("cli_fl_identificado", 1),
                 StringField("cid_ds_cidade", 100),
                 StringField("cid_ds_estado", 60),
                 StringField("CLI_DS_CNPJ"),
                 StringField("cli_ds_cpf"),
                 StringField("cli_ds_cidade", 100),
                 StringField("cli_fl_limite_reais", 1),
                 StringField("cli_fl_limite_litros", 1),
                 FloatField("cli_vl_limite_reais"),
                 FloatField("cli_vl_limite_reais_disponivel"),
                 FloatField("cli_vl_limite_litros"),
                 FloatField("cli_vl_limite_litros_disponivel"),
                 StringField("cli_fl_bloq_financeiro_aberto", 1),
                 FloatField("cun_vl_saldo_pre_pago"),
                 StringField("cli_ds_md5", 32),
                 StringField("cli_fl_emprestimo", 1),
                 BooleanField("cli_bl_nota_simples_fatu_auto"),
                 IntegerField("cli_cd_documento_emissao"),
                 BooleanField("cli_bl_segunda_via_promissoria"),
                 StringField("cli_fl_empenho_obrigatorio", 1),
                 BooleanField("cli_bl_emite_nfce_identif"),
                 StringField("cli_ds_complemento", 60),
                 IntegerField("cli_cd_quant_prod_distintos"),
                 BooleanField("cli_bl_agrupar_itens_nfe"),
                 BooleanField("cli_bl_exige_centro_custo"),
                 BooleanField("cli_bl_venda_como_despesa"),
                 StringField("cli_fl_destaca_acresc_desconto", 1),
                 BooleanField("cli_bl_pontuar_motoristas"),
                 IntegerField("cli_cd_documentos_reinicio"),
                 IntegerField("cgc_cd_cliente_grupo"),
                 StringField("cli_ds_obs_promissoria", 250),
                 IntegerField("cli_cd_plano_conta_gerencial"),
                 BooleanField("cli_bl_vei_exige_assdigital"),
                 BooleanField("cli_bl_vei_exige_qrcode"),
                 BooleanField("cli_bl_vende_abaixo_custo"),
                 BooleanField("cli_bl_nfe_preco_custo"),
                 BooleanField("cli_bl_carta_frete_fin_venda"),
                 BooleanField("cli_bl_descontar_irrf_nfe_saida"),
                 IntegerField("cli_cd_regra_preco"),
                 BooleanField("cli_bl_emite_nfe_op_externa"),
                 BooleanField("cli_bl_limite_filial"),
                 BooleanField("cli_bl_vei_exige_foto"),
                 FloatField("cun_vl_limite_reais"),
                 FloatField("cun_vl_limite_reais_disponivel"),
                 BooleanField("cli_bl_exibir_saldo_pre_pago"),
                 StringField("cli_fl_usa_frota", 1),
                 BooleanField("cli_bl_exige_ordem"),
             });
    // Read by the step IncluirVale.
    declarar(jcdsVale, "VALE", "CONSULTAR_GERADO", JsonConnection1,
             {
                 IntegerField("val_cd_vale"),
                 FloatField("val_vl_vale"),
                 StringField("val_fl_tipo", 1),
                 IntegerField("val_cd_unidade_negocio"),
                 IntegerField("val_cd_sequencia"),
                 LargeIntField("numero"),
                 IntegerField("val_cd_cliente"),
                 StringField("cli_ds_cnpj_cpf"),
                 StringField("cli_ds_fantasia", 60),
             });
    // Read by the step SincronizarChequeTroco.
    declarar(jcdsChequeTroco, "CHEQUE_PAGAR", "CHEQUE_TROCO", JsonConnection1,
             {
                 IntegerField("chp_cd_cheque_pagar"),
                 StringField("chp_ds_numero_cheque"),
                 DateField("chp_dt_bom_para"),
                 FloatField("chp_vl_cheque_pagar"),
                 DateField("chp_dt_cheque_pagar"),
                 IntegerField("chp_cd_pdv"),
                 IntegerField("chp_cd_funcionario_troco"),
             });
    // declarar sets no parameters, so this one is added separately. It carries the value true from
    // construction on, and a step that uses the dataset need not supply it. It is the only
    // parameter this constructor adds; whatever the other datasets need has to be added by the
    // code that uses them.
    jcdsChequeTroco.Params.Add("CHP_BL_DISPONIVEL_PDV", FieldType::Boolean, true);
    // No step reads it.
    declarar(jcdsProdutoTabelaPreco, "PRODUTO_TABELA", "CONSULTAR", JsonConnection1,
             {
                 IntegerField("PRO_CD_PRODUTO"),
                 FloatField("PTP_VL_PRECO"),
                 IntegerField("CLI_CD_CLIENTE"),
                 StringField("PRA_DS_REFERENCIA", 3),
                 IntegerField("PRT_CD_PRODUTO_TABELA"),
                 StringField("ptp_fl_tipo", 1),
             });
    // Read by the step AtualizaSaldoDescontoIntegracao.
    declarar(jcdsDescontoFIdelidade, "ZIM_FORA", "CONSULTAR_SALDO", JsonConnection1,
             {
                 IntegerField("ubs_cd_zim_fora_saldo"),
                 StringField("ubs_ds_cnpj_cpf"),
                 FloatField("ubs_vl_saldo"),
             });
    // Read by the step AtualizaSequenciaNfce.
    declarar(jcdsSeriesNFCe, "", "", nullptr,  // filled from replies at hand
             {
                 IntegerField("nfc_cd_serie"),
                 StringField("numero"),
             });
    // Read by the step IncluirNotaEmpenho.
    declarar(jcdsNotaEmpenho, "TALVERY_PDV", "NOTA_EMPENHO_CONSULTAR", JsonConnection1,
             {
                 IntegerField("nem_cd_nota_empenho"),
                 StringField("nem_ds_descricao", 100),
                 StringField("nem_ds_numero_nota", 9),
                 StringField("nem_ds_referencia", 6),
                 DateField("nem_dt_inicio"),
                 DateField("nem_dt_encerramento"),
             });
    // Read by the step IncluirNotaEmpenho.
    declarar(jcdsNotaEmpenhoCliente, "TALVERY_PDV", "NOTA_EMPENHO_CLIENTE_CONSULTAR",
             JsonConnection1,
             {
                 IntegerField("nec_cd_nota_empenho_cliente"),
                 IntegerField("nec_cd_cliente"),
                 IntegerField("nec_cd_nota_empenho"),
             });
    // Read by the step IncluirNotaEmpenho.
    declarar(jcdsNotaEmpenhoProduto, "TALVERY_PDV", "NOTA_EMPENHO_PRODUTO_CONSULTAR",
             JsonConnection1,
             {
                 IntegerField("nep_cd_nota_empenho_produto"),
                 IntegerField("nep_cd_produto"),
                 IntegerField("nep_cd_nota_empenho"),
                 FloatField("nep_vl_quantidade"),
                 FloatField("nep_vl_dinheiro"),
                 FloatField("nep_vl_saldo_quantidade"),
                 FloatField("nep_vl_saldo_dinheiro"),
                 BooleanField("nep_bl_usa_quantidade"),
                 BooleanField("nep_bl_usa_dinheiro"),
             });
    // Read by the step bico_consultar_item.
    declarar(JCDSBombas, "BOMBA", "CONSULTAR", JsonConnection1,
             {
                 IntegerField("bom_cd_bomba"),
                 StringField("bom_ds_referencia", 3),
             });
    // No step reads it.
    declarar(jcdsCentroCusto, "CENTRO_CUSTO", "CONSULTAR_ITEM", JsonConnection1,
             {
                 IntegerField("ccu_cd_centro_custo"),
                 StringField("ccu_ds_referencia", 8),
             });
    // Read by the step pdv_consulta_fechamento_turno.
    declarar(JCDSFechamentoTurnoPdv, "TALVERY_PDV", "", JsonConnection1,
             {
                 IntegerField("ftp_cd_fechamento_turno_pdv"),
                 IntegerField("ftp_cd_turno"),
                 IntegerField("ftp_cd_pdv"),
                 DateTimeField("ftp_tm_fechamento"),
             });
    // Read by the step IncluirUnidadeNegocio.
    declarar(jcdsUnidadeNegocio, "UNIDADE_NEGOCIO", "COMBOBOX_REDE", JsonConnection1,
             {
                 IntegerField("unn_cd_unidade_negocio"),
                 StringField("unn_ds_fantasia", 60),
             });
    // No step reads it.
    declarar(JCDSVendaCentroCusto, "", "", JsonConnection1, {});
    // Read by the step AtualizaVersoesSistemas.
    declarar(CdsSistemaVersao, "TALVERY_PDV", "BUSCA_VERSAO_SISTEMA", JsonConnection1,
             {
                 StringField("REFERENCIA", 100),
                 StringField("VERSAO", 100),
                 StringField("LINK", 250),
                 BooleanField("OBRIGATORIA"),
                 StringField("siv_ds_hash", 200),
             });
    // Read by the step EnviarEquipamentoSat.
    declarar(JCDSSatEquipamento, "", "", nullptr,
             {
                 IntegerField("sae_cd_sat_equipamento"),
                 StringField("sae_ds_sat_equipamento"),
                 StringField("sae_tx_chave_ac", 450),
                 StringField("sae_tx_codigo_ativacao", 200),
                 StringField("sae_ds_tcp_ip"),
                 StringField("sae_ds_porta_tcp", 8),
                 StringField("sae_ds_mfe_chave_requisicao", 60),
             });
    // Read by the step EnviarTrevonWeb.
    declarar(jcdsTrevonWeb, "TREVON_WEB", "", JsonConnection1,
             {
                 StringField("MED_DS_REDE"),
                 StringField("MED_DS_IP"),
                 StringField("MED_DS_PORTA_SOCKET"),
                 StringField("MED_DS_PORTA_COM"),
                 StringField("MED_DS_PARIDADE"),
                 StringField("MED_DS_BITS_SEGUNDO"),
                 StringField("MED_DS_BITSDADOS"),
                 IntegerField("MED_CD_UNIDADE_NEGOCIO"),
                 StringField("MED_DS_LOG"),
                 StringField("MED_DS_TEMPO"),
                 StringField("MED_DS_POSICAO"),
                 StringField("MED_DS_PROTOCOLO"),
                 StringField("MED_DS_LERDESCARGA"),
                 StringField("MED_DS_USUARIO"),
                 StringField("MED_DS_SENHA"),
                 IntegerField("MED_CD_MEDIDOR"),
             });
    // Read by the step EnviarConcentrador.
    declarar(jcdsConcentrador, "", "", JsonConnection1,
             {
                 IntegerField("CON_CD_CONCENTRADOR"),
                 StringField("CON_DS_STRINGSTATUS", 300),
                 StringField("CON_DS_IP", 15),
                 IntegerField("CON_CD_PORTA_TCP"),
                 IntegerField("CON_CD_PORTA_SERIAL"),
                 StringField("CON_FL_USA_REDE", 1),
                 StringField("CON_DS_MODELO", 15),
                 StringField("CON_DS_PROTOCOLO", 15),
                 StringField("CON_FL_DUPLA_IDENTIFICACAO", 1),
                 IntegerField("CON_CD_TEMPO_RETORNO"),
                 BooleanField("CON_BL_USA_CARTAO_PRECO"),
                 BooleanField("CON_BL_ENCERRANTE_FISCAL"),
                 StringField("CON_DS_MAC"),
                 IntegerField("CON_CD_ULTIMO_REG"),
                 BooleanField("CON_BL_LEITURA_ABAST_BLOQ"),
                 BooleanField("CON_BL_DUPLA_IDENTIFICACAO"),
                 BooleanField("CON_BL_ABST_VALOR_ZERADO"),
                 IntegerField("CON_CD_PORTA_TCP_AUX"),
                 IntegerField("CON_CD_LIMITE_DESCONTINUIDADE"),
                 BooleanField("CON_BL_DESCARTAR_ABAST_BICO"),
                 BooleanField("CON_BL_LER_STATUS"),
                 BooleanField("CON_BL_SINCRONIZAR_IDF"),
                 IntegerField("CON_CD_IDT"),
             });
    // Has to stay after the declarations: the tables are built from the field lists that declarar
    // has just added. Called earlier, it would find jcdsUnidadeNegocio, for one, without its code
    // and name fields. A dataset that is to get its table in DataModuleCreate must therefore be
    // declared above this line.
    DataModuleCreate();
}

// Gives five of the 22 datasets an empty table straight away, with no request to the cloud. The
// other 17 leave the constructor with nothing but their declaration, so do not assume that every
// dataset of the module has a table once it is built. Adding a dataset here requires that its
// fields are declared in the constructor first.
void Tdm_web::DataModuleCreate() {
    // The step IncluirNotaEmpenho reads this table and the two after it. Each has a field for the
    // note's code under its own prefix: nem_cd_nota_empenho here, nec_cd_nota_empenho in the
    // client rows and nep_cd_nota_empenho in the product rows. Keep the three creations together,
    // so that none of them is left without a table when the step runs.
    jcdsNotaEmpenho.CreateDataSet();
    jcdsNotaEmpenhoCliente.CreateDataSet();
    jcdsNotaEmpenhoProduto.CreateDataSet();
    jcdsUnidadeNegocio.CreateDataSet();
    CdsSistemaVersao.CreateDataSet();
}

// Passes on only the text of what(); the exception's type is lost, so the message has to say
// enough by itself. Nothing is rethrown, and the exception is not kept after the call.
void Tdm_web::aplctnvnts1Exception(const std::exception& E) {
    // The callback is optional: calling an empty std::function throws std::bad_function_call,
    // which would raise a second error while the first is being reported. Without one, the message
    // is dropped.
    if (logErroRetorno_) logErroRetorno_(E.what());
}

// Lets a caller treat all the datasets alike without knowing their names. The vector is built anew
// on each call, so changing it does not affect the module, but its pointers lead to the module's
// own members: they must not be deleted, and they dangle once the module is destroyed.
std::vector<TJsonClientDataSet*> Tdm_web::Datasets() {
    // Lists each of the 22 datasets once, in the order in which the constructor declares them. The
    // list is kept by hand: a dataset that is declared above but not added here is missed by
    // callers that loop over the result. Callers must also allow for the entries with a null
    // connection, jcdsSeriesNFCe and JCDSSatEquipamento, for those with an empty routine or
    // function name, such as jcdsConcentrador, and for JCDSVendaCentroCusto, which is declared
    // without fields.
    return {
        &jcdsAlteraPreco,
        &jcdsPrazoPrecoEspecial,
        &jcdsProgramado,
        &jcdsVersao,
        &jcdsCliente,
        &jcdsVale,
        &jcdsChequeTroco,
        &jcdsProdutoTabelaPreco,
        &jcdsDescontoFIdelidade,
        &jcdsSeriesNFCe,
        &jcdsNotaEmpenho,
        &jcdsNotaEmpenhoCliente,
        &jcdsNotaEmpenhoProduto,
        &JCDSBombas,
        &jcdsCentroCusto,
        &JCDSFechamentoTurnoPdv,
        &jcdsUnidadeNegocio,
        &JCDSVendaCentroCusto,
        &CdsSistemaVersao,
        &JCDSSatEquipamento,
        &jcdsTrevonWeb,
        &jcdsConcentrador,
    };
}

}  // namespace talvery::service
