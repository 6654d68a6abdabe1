-- Schema script list 3: positions 880-1485; new statements are appended at the end only.
-- Each entry follows its "--@ <position>" marker line; the final newline is not part of it.
--@ 880
CREATE TABLE IF NOT EXISTS public.cbs_ibs_classificacao_tributaria (
	cct_cd_cbs_ibs_classi_tributaria int4 NOT NULL,
	cct_cd_cbs_ibs int4 NULL,
	cct_vl_aliquota_cbs numeric(15,4) NULL,
	cct_vl_aliquota_ibs numeric(15,4) NULL,
	cct_vl_reducao_aliquota numeric(15,4) NULL,
	cct_vl_aliquota_efetiva_cbs numeric(15,4) NULL,
	cct_vl_aliquota_efetiva_ibs numeric(15,4) NULL,
	cic_ds_cst varchar(100) NULL,
	CONSTRAINT cbs_ibs_classificacao_tributaria_pkey PRIMARY KEY (cct_cd_cbs_ibs_classi_tributaria)
)
--@ 881
CREATE TABLE IF NOT EXISTS public.cliente_embarcacao (
	cle_cd_cliente_embarcacao int4 NOT NULL,
	cle_cd_cliente int4 NOT NULL,
	cle_ds_inscricao_capitania varchar(60) NOT NULL,
	cle_ds_inscricao_ibama varchar(60) NOT NULL,
	cle_bl_ativo bool NOT NULL,
	CONSTRAINT cliente_embarcacao_pkey PRIMARY KEY (cle_cd_cliente_embarcacao)
)
--@ 882
CREATE TABLE IF NOT EXISTS public.cupom_desconto (
	cud_cd_cupom_desconto serial NOT NULL,
	cud_ds_descricao varchar(100) NOT NULL,
	cud_dt_cupom date NOT NULL,
	cud_dt_validade date NULL,
	cud_cd_tipo_desconto int4 NOT NULL DEFAULT 0,
	cud_vl_valor numeric(18,2) NOT NULL,
	cud_cd_inclusao int4 NOT NULL,
	cud_ds_md5 varchar(35) NULL,
	CONSTRAINT cupom_desconto_pkey PRIMARY KEY (cud_cd_cupom_desconto)
)
--@ 883
CREATE TABLE IF NOT EXISTS public.cupom_desconto_produto (
	cdp_cd_cupom_desconto_produto serial NOT NULL,
	cdp_cd_cupom_desconto int4 NOT NULL,
	cdp_cd_produto int4 NOT NULL,
	cdp_ds_produto varchar(5) NULL,
	CONSTRAINT cupom_desconto_produto_pkey PRIMARY KEY (cdp_cd_cupom_desconto_produto)
)
--@ 884
CREATE TABLE IF NOT EXISTS public.documentos_assinados (
	doa_cd_documento_assinado serial NOT NULL,
	doa_cd_documento int4 NULL,
	doa_cd_tipo_documento int4 NULL,
	doa_ds_base64_bmp text NULL,
	doa_ds_base64_png text NULL,
	doa_ds_assinatura_base64_png text NULL,
	CONSTRAINT documentos_assinados_pkey PRIMARY KEY (doa_cd_documento_assinado)
)
--@ 885
CREATE TABLE IF NOT EXISTS public.fechamento_turno_pdv (
	ftp_cd_fechamento_turno_pdv serial NOT NULL,
	ftp_cd_turno int4 NULL,
	ftp_cd_pdv int4 NULL,
	CONSTRAINT fechamento_turno_pdv_pkey PRIMARY KEY (ftp_cd_fechamento_turno_pdv)
)
--@ 886
CREATE TABLE IF NOT EXISTS public.nota_empenho (
	nem_cd_nota_empenho serial NOT NULL,
	nem_ds_descricao varchar(100) NULL,
	nem_ds_numero_nota varchar(100) NULL,
	nem_ds_referencia varchar(100) NULL,
	nem_dt_inicio date NULL,
	CONSTRAINT nota_empenho_pkey PRIMARY KEY (nem_cd_nota_empenho)
)
--@ 887
CREATE TABLE IF NOT EXISTS public.nota_empenho_cliente (
	nec_cd_nota_empenho_cliente serial NOT NULL,
	nec_cd_cliente int4 NULL,
	CONSTRAINT nota_empenho_cliente_pkey PRIMARY KEY (nec_cd_nota_empenho_cliente)
)
--@ 888
CREATE TABLE IF NOT EXISTS public.nota_empenho_produto (
	nep_cd_nota_empenho_produto serial NOT NULL,
	nep_cd_produto int4 NULL,
	nep_cd_nota_empenho int4 NULL,
	nep_vl_quantidade numeric(15,4) NULL,
	nep_vl_dinheiro numeric(15,4) NULL,
	nep_vl_saldo_quantidade numeric(15,4) NULL,
	nep_vl_saldo_dinheiro numeric(15,4) NULL,
	CONSTRAINT nota_empenho_produto_pkey PRIMARY KEY (nep_cd_nota_empenho_produto)
)
--@ 889
CREATE TABLE IF NOT EXISTS public.observacoes_preparo (
	obp_cd_observacao serial NOT NULL,
	obp_ds_referencia varchar(6) NOT NULL,
	obp_ds_observacao varchar(100) NOT NULL,
	obp_ds_md5 varchar(35) NULL,
	CONSTRAINT observacoes_preparo_pkey PRIMARY KEY (obp_cd_observacao)
)
--@ 890
CREATE TABLE IF NOT EXISTS public.ordem_pagamento (
	ord_cd_ordem_pagamento serial NOT NULL,
	ord_cd_centro_custo int4 NULL,
	ord_cd_cliente int4 NULL,
	ord_cd_funcionario int4 NULL,
	ord_cd_caixa int4 NULL,
	ord_cd_plano_conta_gerencial int4 NULL,
	ord_vl_ordem_pagamento numeric(15,4) NULL,
	ord_dt_ordem_pagamento date NULL,
	ord_ds_cnpj_cpf varchar(100) NULL,
	ord_ds_favorecido varchar(100) NULL,
	ord_cd_banco int4 NULL,
	ord_ds_agencia varchar(100) NULL,
	ord_ds_conta_favorecido varchar(100) NULL,
	ord_ds_documento varchar(100) NULL,
	ord_tx_obs text NULL,
	ord_vl_dinheiro numeric(15,4) NULL,
	ord_vl_cheque numeric(15,4) NULL,
	CONSTRAINT ordem_pagamento_pkey PRIMARY KEY (ord_cd_ordem_pagamento)
)
--@ 891
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_cd_qtd_km int4
--@ 892
CREATE TABLE IF NOT EXISTS public.parametros_sefaz (
	psf_cd_parametros_sefaz int4 NULL,
	psf_ds_uf varchar(2) NOT NULL,
	psf_bl_producao bool NOT NULL,
	psf_bl_nfe_sincrono bool NULL,
	psf_bl_nfce_sincrono bool NULL,
	psf_bl_emite_cnpj_nfce bool NULL,
	CONSTRAINT parametros_sefaz_pkey PRIMARY KEY (psf_ds_uf, psf_bl_producao)
)
--@ 893
CREATE TABLE IF NOT EXISTS public.pedido_empenho (
	pde_cd_pedido_empenho serial NOT NULL,
	pde_codi_pedido varchar(100) NULL,
	CONSTRAINT pedido_empenho_pkey PRIMARY KEY (pde_cd_pedido_empenho)
)
--@ 894
CREATE TABLE IF NOT EXISTS public.pessoa_lista_negra (
	cln_ds_cnpj_cpf varchar(20) NOT NULL,
	cln_ds_observacao varchar(300) NULL,
	CONSTRAINT pessoa_lista_negra_pkey PRIMARY KEY (cln_ds_cnpj_cpf)
)
--@ 895
CREATE TABLE IF NOT EXISTS public.produto_aliq_efetiva (
	pae_cd_produto_aliq_efetiva serial NOT NULL,
	pae_cd_produto int4 NULL,
	pae_ds_uf varchar(100) NULL,
	pae_vl_pr_aliquota_efetiva numeric(15,4) NULL,
	CONSTRAINT produto_aliq_efetiva_pkey PRIMARY KEY (pae_cd_produto_aliq_efetiva)
)
--@ 896
CREATE TABLE IF NOT EXISTS public.produto_imagem (
	pdi_cd_produto_imagem serial NOT NULL,
	pdi_cd_produto int4 NOT NULL,
	CONSTRAINT produto_imagem_pk PRIMARY KEY (pdi_cd_produto_imagem)
)
--@ 897
CREATE TABLE IF NOT EXISTS public.produto_integracao (
	pin_cd_produto int4 NOT NULL,
	pin_vl_preco_postoaki numeric(18,3) NOT NULL,
	CONSTRAINT produto_integracao_pkey PRIMARY KEY (pin_cd_produto)
)
--@ 898
CREATE TABLE IF NOT EXISTS public.produto_observacoes_preparo (
	pop_cd_produto_observacoes int4 NOT NULL,
	pop_cd_produto int4 NOT NULL,
	CONSTRAINT produto_observacoes_pkey PRIMARY KEY (pop_cd_produto_observacoes)
)
--@ 899
CREATE TABLE IF NOT EXISTS public.sistema_dispositivo (
	sid_cd_codigo serial NOT NULL,
	sid_cd_sistema_dispositivo int4 NULL,
	sid_ds_sistema varchar(100) NULL,
	sid_ds_dispositivo_mac varchar(100) NULL,
	sid_ds_dispositivo_nome varchar(100) NULL,
	sid_ds_versao varchar(100) NULL,
	sid_ts_cadastro timestamp NULL,
	sid_ts_interacao timestamp NULL,
	sid_ds_bd varchar(100) NULL,
	sid_ds_ip_dispositivo varchar(100) NULL,
	CONSTRAINT sistema_dispositivo_pkey PRIMARY KEY (sid_cd_codigo)
)
--@ 900
CREATE TABLE IF NOT EXISTS public.sistema_versao (
	siv_cd_sistema_versao serial NOT NULL,
	siv_ds_referencia varchar(100) NULL,
	siv_ds_versao varchar(100) NULL,
	siv_ds_link varchar(250) NULL,
	siv_bl_obrigatoria bool NULL
)
--@ 901
CREATE TABLE IF NOT EXISTS public.tela_espelho_descanso (
	ted_cd_tela_espelho_descanso int4 NOT NULL,
	ted_cd_ordem int4 NOT NULL,
	arq_ds_chave varchar(36) NOT NULL,
	CONSTRAINT tela_espelho_descanso_pkey PRIMARY KEY (ted_cd_tela_espelho_descanso)
)
--@ 902
CREATE TABLE IF NOT EXISTS public.tela_espelho_imagem (
	tei_cd_tela_espelho_imagem int4 NOT NULL,
	tei_cd_ordem int4 NOT NULL,
	arq_ds_chave varchar(36) NOT NULL,
	CONSTRAINT tela_espelho_imagem_pkey PRIMARY KEY (tei_cd_tela_espelho_imagem)
)
--@ 903
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS sel_ds_ean_pac varchar(100)
--@ 904
CREATE TABLE IF NOT EXISTS public.tela_espelho_produto (
	tep_cd_tela_espelho_produto int4 NOT NULL,
	tep_cd_ordem int4 NOT NULL,
	tep_cd_produto int4 NOT NULL,
	CONSTRAINT tela_espelho_produto_pkey PRIMARY KEY (tep_cd_tela_espelho_produto),
	CONSTRAINT tela_espelho_produto_produtos_fk FOREIGN KEY (tep_cd_produto) REFERENCES public.produtos (idt)
)
--@ 905
CREATE TABLE IF NOT EXISTS public.ticket_estacionamento_zerbanto (
	tew_cd_ticket_zerbanto serial NOT NULL,
	tew_ds_descricao varchar(100) NULL,
	tew_ds_contato varchar(100) NULL,
	tew_cd_agregado int4 NULL,
	tew_cd_cliente int4 NULL,
	tew_bl_finalizado bool NULL,
	tew_ts_entrada timestamp NULL,
	tew_ts_finalizacao timestamp NULL,
	CONSTRAINT ticket_estacionamento_zerbanto_pkey PRIMARY KEY (tew_cd_ticket_zerbanto)
)
--@ 906
CREATE TABLE IF NOT EXISTS public.transferencia_bancaria (
	trb_cd_transferencia_bancaria serial NOT NULL,
	ven_ds_referencia varchar(20) NOT NULL,
	trb_ds_documento varchar(40) NULL,
	trb_ds_conta_origem varchar(100) NULL,
	trb_cd_conta int4 NOT NULL,
	trb_dt_transferencia_bancaria date NOT NULL,
	trb_vl_transferencia_bancaria numeric(18,2) NOT NULL,
	trb_vl_taxa numeric(18,2) NULL,
	trb_cd_tipo int4 NULL DEFAULT 1,
	trb_ds_cpf_cnpj varchar(20) NULL,
	trb_ds_instituicao varchar(100) NULL,
	trb_ds_nome_pagador varchar(100) NULL,
	trb_cd_servico int4 NULL,
	trb_cd_tipo_inclusao int4 NULL,
	trb_cd_troca_valores int4 NULL,
	trb_ds_telefone_cliente varchar(15) NULL,
	trb_ds_codigo_banco varchar(3) NULL,
	trb_ds_agencia varchar(8) NULL,
	CONSTRAINT transferencia_bancaria_pkey PRIMARY KEY (trb_cd_transferencia_bancaria),
	CONSTRAINT transferencia_bancaria_trb_ds_codigo_banco_fkey FOREIGN KEY (trb_ds_codigo_banco) REFERENCES public.banco(codban)
)
--@ 907
CREATE TABLE IF NOT EXISTS public.tribut_icms_aliq_efetiva (
	tia_cd_produto_tribut_icms int4 NOT NULL,
	tia_ds_uf varchar(100) NOT NULL,
	tia_vl_pr_aliquota_efetiva numeric(15,4) NULL
)
--@ 908
CREATE TABLE IF NOT EXISTS public.tribut_icms_inf_comp (
	tii_cd_tribut_icms_inf_comp int4 NOT NULL,
	tii_cd_produto_tribut_icms int4 NULL,
	CONSTRAINT tribut_icms_inf_comp_pkey PRIMARY KEY (tii_cd_tribut_icms_inf_comp)
)
--@ 909
CREATE TABLE IF NOT EXISTS public.tributo_cfop (
	tcf_cd_tributo_cfop int4 NOT NULL,
	tcf_cd_referencia int4 NULL,
	tcf_ds_referencia varchar(100) NULL,
	tcf_cd_cfop int4 NULL,
	tcf_cd_produto_tributo_icms int4 NULL,
	tcf_cd_produto_tributo_pis_cof int4 NULL,
	pti_vl_pr_icms_saida numeric(15,4) NULL,
	pti_ds_cst_saida varchar(100) NULL,
	pti_vl_pr_fcp numeric(15,4) NULL,
	pti_ds_csosn_saida varchar(100) NULL,
	pti_vl_pr_red_bc_icms_de numeric(15,4) NULL,
	pti_vl_pr_red_bc_icms_para numeric(15,4) NULL,
	pti_vl_pr_red_bc_icms numeric(15,4) NULL,
	pti_cd_produto_tribut_icms int4 NULL,
	pti_cd_motivo_desoneracao int4 NULL,
	ptp_vl_pr_cofins_saida numeric(15,4) NULL,
	ptp_vl_pr_bc_cofins_saida numeric(15,4) NULL,
	CONSTRAINT tributo_cfop_pkey PRIMARY KEY (tcf_cd_tributo_cfop)
)
--@ 910
CREATE TABLE IF NOT EXISTS public.troca_valores (
	trv_cd_troca_valores serial NOT NULL,
	trv_ds_documento varchar(20) NOT NULL,
	trv_cd_cliente int4 NOT NULL,
	trv_cd_funcionario int4 NOT NULL,
	trv_cd_caixa int4 NULL,
	trv_cd_caixa_funcionario int4 NOT NULL,
	trv_tx_obs varchar(5000) NULL,
	trv_vl_entrada numeric(18,2) NOT NULL,
	trv_vl_saida numeric(18,2) NOT NULL,
	trv_vl_e_cheque numeric(18,2) NOT NULL,
	trv_vl_e_dinheiro numeric(18,2) NOT NULL,
	trv_vl_e_carta_frete numeric(18,2) NOT NULL,
	trv_vl_e_vale numeric(18,2) NOT NULL,
	trv_vl_s_servico numeric(18,2) NOT NULL,
	trv_vl_s_cheque_troco numeric(18,2) NOT NULL,
	trv_vl_s_vale numeric(18,2) NOT NULL,
	trv_vl_s_dinheiro numeric(18,2) NOT NULL,
	trv_fl_status bpchar(1) NOT NULL,
	trv_ts_inclusao timestamp NOT NULL,
	trv_ts_cancelamento timestamp NULL,
	trv_fl_integracaoweb bpchar(1) NOT NULL DEFAULT 'N',
	trv_cd_idt int4 NULL,
	CONSTRAINT troca_valores_trv_ds_documento_key UNIQUE (trv_ds_documento)
)
--@ 911
CREATE TABLE IF NOT EXISTS public.venda_abasteceai (
	vab_cd_venda_abastece_ai serial NOT NULL,
	vab_ts_evento timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP,
	vab_fl_tipo bpchar(1) NOT NULL,
	vab_ds_venda_referencia varchar(8) NOT NULL,
	vab_ds_id_pedido varchar(50) NOT NULL,
	vab_ds_id_transacao varchar(50) NOT NULL,
	vab_ds_qr_code varchar(50) NOT NULL,
	vab_vl_transacao numeric(18,2) NOT NULL,
	vab_vl_dinheiro numeric(18,2) NOT NULL,
	vab_cd_venda_prazo_dinheiro int4 NULL,
	vab_vl_saldo numeric(18,2) NOT NULL,
	CONSTRAINT venda_abasteceai_pkey PRIMARY KEY (vab_cd_venda_abastece_ai)
)
--@ 912
CREATE TABLE IF NOT EXISTS public.venda_avaliacao (
	vda_ds_pedido varchar(8) NOT NULL,
	vda_cd_avaliacao int4 NOT NULL,
	vda_bl_integrada bool NOT NULL DEFAULT false,
	CONSTRAINT venda_avaliacao_pkey PRIMARY KEY (vda_ds_pedido),
	CONSTRAINT venda_avaliacao_vda_ds_pedido_fkey FOREIGN KEY (vda_ds_pedido) REFERENCES public.pedido (codi)
)
--@ 913
CREATE TABLE IF NOT EXISTS public.venda_centro_custo (
	vcc_cd_venda_centro_custo serial NOT NULL,
	vcc_ds_pedido bpchar(8) NOT NULL REFERENCES public.pedido (codi),
	CONSTRAINT venda_centro_custo_pkey PRIMARY KEY (vcc_cd_venda_centro_custo)
)
--@ 914
CREATE TABLE IF NOT EXISTS public.venda_cupom (
	vdc_cd_venda_cupom serial NOT NULL,
	vdc_ds_pedido varchar(8) NOT NULL REFERENCES public.pedido (codi),
	vdc_fl_tipo bpchar(1) NOT NULL,
	vdc_cd_cupom_desconto int4 NULL
)
--@ 915
ALTER TABLE public.cheques ADD COLUMN IF NOT EXISTS chq_fl_tipo_inclusao bpchar(1) DEFAULT 'N'
--@ 916
CREATE SEQUENCE IF NOT EXISTS public.venda_item_obervacao_seq MAXVALUE 2147483647
--@ 917
CREATE TABLE IF NOT EXISTS public.venda_item_observacao (
	vio_cd_venda_item_observacao serial NOT NULL,
	vio_cd_venda_item int4 NOT NULL,
	CONSTRAINT venda_item_observacao_pkey PRIMARY KEY (vio_cd_venda_item_observacao)
)
--@ 918
CREATE SEQUENCE IF NOT EXISTS public.venda_item_variavel_seq MAXVALUE 2147483647
--@ 919
CREATE SEQUENCE IF NOT EXISTS public.venda_item_voucher_seq MAXVALUE 2147483647
--@ 920
CREATE TABLE IF NOT EXISTS public.venda_motorista (
	vmo_cd_venda_motorista serial NOT NULL,
	vmo_ds_pedido bpchar(8) NOT NULL REFERENCES public.pedido (codi),
	CONSTRAINT venda_motorista_pkey PRIMARY KEY (vmo_cd_venda_motorista)
)
--@ 921
CREATE TABLE IF NOT EXISTS public.venda_valor (
	vvl_cd_venda_valor serial NOT NULL,
	vvl_ds_pedido varchar(8) NOT NULL REFERENCES public.pedido (codi),
	vvl_fl_tipo bpchar(1) NOT NULL,
	vvl_bl_desconto bool NULL DEFAULT false,
	vvl_vl_valor numeric(18,2) NULL,
	vvl_ds_tipo_voucher varchar(100) NULL,
	vvl_ds_voucher varchar(100) NULL,
	vvl_bl_fidelidade bool NULL DEFAULT false
)
--@ 922
CREATE TABLE IF NOT EXISTS public.vinculo_prazo_produto_grupo (
	vpg_cd_vinculo_produto_grupo serial NOT NULL,
	vpg_cd_produto_grupo int4 NULL,
	CONSTRAINT vinculo_prazo_produto_grupo_pkey PRIMARY KEY (vpg_cd_vinculo_produto_grupo)
)
--@ 923
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS abt_vl_preco_venda_a numeric(15,4)
--@ 924
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_fl_contabilizar_fds bpchar(1) DEFAULT 'N'
--@ 925
ALTER TABLE public.afericao ADD COLUMN IF NOT EXISTS afe_cd_abastecimento int4
--@ 926
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS cartao varchar(40)
--@ 927
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS TURNO VARCHAR(10)
--@ 928
ALTER TABLE public.alteracao_preco_cartao ADD COLUMN IF NOT EXISTS apc_fl_nivel_preco bpchar(1) DEFAULT 'A'
--@ 929
ALTER TABLE public.biometria ADD COLUMN IF NOT EXISTS bio_cd_registro int4 NOT NULL
--@ 930
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS tipo_cartao bpchar(1)
--@ 931
ALTER TABLE public.caixa_movimento ADD COLUMN IF NOT EXISTS cmo_vl_transferencia numeric(18,2)
--@ 932
ALTER TABLE public.carta ADD COLUMN IF NOT EXISTS car_ds_doc_troca_valores varchar(20)
--@ 933
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_ds_doc_troca_valores varchar(20)
--@ 934
ALTER TABLE public.centro_custo_produto ADD COLUMN IF NOT EXISTS pro_ds_referencia varchar(5)
--@ 935
ALTER TABLE public.cheques ADD COLUMN IF NOT EXISTS cd_prepago int4
--@ 936
ALTER TABLE public.chequesd ADD COLUMN IF NOT EXISTS chp_vl_novo_valor numeric(18,2)
--@ 937
ALTER TABLE public.cliente_centro_custo ADD COLUMN IF NOT EXISTS ccc_bl_ativo bool NOT NULL DEFAULT true
--@ 938
ALTER TABLE public.cliente_grupo_cliente ADD COLUMN IF NOT EXISTS cgc_cd_cliente_grupo int4
--@ 939
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_nfe_pin varchar(100)
--@ 940
ALTER TABLE public.cliente_motorista ADD COLUMN IF NOT EXISTS clm_fl_exige_biometria bpchar(1) NOT NULL DEFAULT 'N'
--@ 941
ALTER TABLE public.cliente_veiculo_motorista ADD COLUMN IF NOT EXISTS cvm_cd_cliente_motorista int4
--@ 942
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_cd_documentos_reinicio int4
--@ 943
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_cd_porta_tcp_aux int4
--@ 944
ALTER TABLE public.configpista ADD COLUMN IF NOT EXISTS descricao varchar(200)
--@ 945
ALTER TABLE public.conta ADD COLUMN IF NOT EXISTS con_cd_fornecedor int4
--@ 946
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS cpf_cnpj varchar(100)
--@ 947
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_cd_cliente_grupo int4 DEFAULT 0
--@ 948
ALTER TABLE public.despesa_pista ADD COLUMN IF NOT EXISTS pedido varchar(100)
--@ 949
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_client_secret_club_petro varchar(200)
--@ 950
ALTER TABLE public.fechacaixa ADD COLUMN IF NOT EXISTS cai_cd_notas_pendentes int4
--@ 951
ALTER TABLE AGREGADO ADD COLUMN IF NOT EXISTS CLV_VL_LIMITE_GASTO_LITROS NUMERIC(15,4)
--@ 952
ALTER TABLE public.fidelidade ADD COLUMN IF NOT EXISTS fdf_cd_tipo_fidelidade int4
--@ 953
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_ds_assinatura_bmp_base64 varchar(100)
--@ 954
ALTER TABLE public.formaspagrecebida ADD COLUMN IF NOT EXISTS vep_cd_documento int4
--@ 955
CREATE OR REPLACE FUNCTION public.abastecimentos_valida()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
BEGIN
	RAISE EXCEPTION 'permission denied';
END;
$function$
--@ 956
CREATE OR REPLACE TRIGGER abastecimento_validacao BEFORE DELETE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION public.abastecimentos_valida();
--@ 957
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_cd_dias_expira_senha int4
--@ 958
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_bl_resgatar_cash_back bool DEFAULT false
--@ 959
ALTER TABLE public.impressora_disparo ADD COLUMN IF NOT EXISTS imd_bl_pedido_cozinha bool NOT NULL DEFAULT false
--@ 960
ALTER TABLE public.integracao_prazo ADD COLUMN IF NOT EXISTS pfi_cd_prazo_fidelidade_item int4
--@ 961
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_bc_icms_efet numeric(18,2)
--@ 962
ALTER TABLE public.medidor_tanque ADD COLUMN IF NOT EXISTS med_ds_porta_com varchar(100)
--@ 963
ALTER TABLE public.nfce ADD COLUMN IF NOT EXISTS nfc_ds_protocolo varchar(100)
--@ 964
ALTER TABLE public.operacoes ADD COLUMN IF NOT EXISTS opr_cd_usuario_autorizador int4
--@ 965
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_cd_cliente_veiculo int4
--@ 966
 
--@ 967
CREATE SCHEMA IF NOT EXISTS audit
--@ 968
CREATE OR REPLACE FUNCTION audit.func_audit()
 RETURNS trigger
 LANGUAGE plpgsql
 SECURITY DEFINER
AS $function$
DECLARE
	audit_table text := TG_TABLE_NAME || '_audit';
	linha jsonb;
BEGIN
	EXECUTE format('CREATE TABLE IF NOT EXISTS audit.%I (
		id bigserial PRIMARY KEY,
		data_hora_utc timestamp with time zone DEFAULT now(),
		operacao varchar(1),
		query text,
		pg_username text,
		pg_application_name text,
		row_log jsonb,
		is_new_row boolean)', audit_table);
	IF TG_OP = 'DELETE' THEN
		linha := to_jsonb(OLD);
	ELSE
		linha := to_jsonb(NEW);
	END IF;
	EXECUTE format('INSERT INTO audit.%I (operacao, query, row_log, is_new_row, pg_username, pg_application_name) VALUES ($1, $2, $3, $4, $5, $6)', audit_table)
		USING left(TG_OP, 1), current_query(), linha, TG_OP <> 'DELETE', session_user::text, current_setting('application_name');
	RETURN NULL;
END;
$function$
--@ 969
CREATE OR REPLACE TRIGGER tg_func_audit_abastecimentos AFTER INSERT OR UPDATE OR DELETE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION audit.func_audit();
--@ 970
CREATE SCHEMA IF NOT EXISTS audit
--@ 971
CREATE OR REPLACE FUNCTION audit.func_audit()
 RETURNS trigger
 LANGUAGE plpgsql
 SECURITY DEFINER
AS $function$
DECLARE
	audit_table text := TG_TABLE_NAME || '_audit';
	linha jsonb;
BEGIN
	EXECUTE format('CREATE TABLE IF NOT EXISTS audit.%I (
		id bigserial PRIMARY KEY,
		data_hora_utc timestamp with time zone DEFAULT now(),
		operacao varchar(1),
		query text,
		pg_username text,
		pg_application_name text,
		row_log jsonb,
		is_new_row boolean)', audit_table);
	IF TG_OP = 'DELETE' THEN
		linha := to_jsonb(OLD);
	ELSE
		linha := to_jsonb(NEW);
	END IF;
	EXECUTE format('INSERT INTO audit.%I (operacao, query, row_log, is_new_row, pg_username, pg_application_name) VALUES ($1, $2, $3, $4, $5, $6)', audit_table)
		USING left(TG_OP, 1), current_query(), linha, TG_OP <> 'DELETE', session_user::text, current_setting('application_name');
	RETURN NULL;
END;
$function$
--@ 972
CREATE OR REPLACE TRIGGER tg_func_audit_abastecimentos AFTER INSERT OR UPDATE OR DELETE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION audit.func_audit();
--@ 973
CREATE OR REPLACE TRIGGER tg_func_audit_restaurante AFTER INSERT OR UPDATE OR DELETE ON public.restaurante FOR EACH ROW EXECUTE FUNCTION audit.func_audit();
--@ 974
CREATE OR REPLACE TRIGGER tg_func_audit_restaurante_itens AFTER INSERT OR UPDATE OR DELETE ON public.restaurante_itens FOR EACH ROW EXECUTE FUNCTION audit.func_audit();
--@ 975
 
--@ 976
 
--@ 977
 
--@ 978
 
--@ 979
CREATE OR REPLACE FUNCTION public.abastecimentos_fc_imprimiu()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
DECLARE
	novo text := coalesce(NEW.imprimiu, '');
BEGIN
	IF novo = coalesce(OLD.imprimiu, '') THEN
		RETURN NEW;
	END IF;
	IF novo = 'X' AND trim(coalesce(NEW.motivo_erro, '')) = '' THEN
		RAISE EXCEPTION 'Erro';
	ELSIF novo IN ('U', 'E') AND coalesce(NEW.vintoraweb, '') <> novo THEN
		RAISE EXCEPTION 'Erro';
	ELSIF novo NOT IN ('', 'F', 'A', 'S', 'X', 'E', 'U') THEN
		RAISE EXCEPTION 'Erro';
	ELSIF novo = 'S' AND NOT EXISTS (SELECT 1 FROM public.itemped i WHERE i.idabast = NEW.controle) THEN
		RAISE EXCEPTION 'Quitação do abastecimento com dados invalidos';
	ELSIF novo = 'A' AND NOT EXISTS (SELECT 1 FROM public.afericao f WHERE f.afe_cd_abastecimento = NEW.controle) THEN
		RAISE EXCEPTION 'Afericao com dados invalidos';
	ELSIF novo = 'F' AND NOT EXISTS (SELECT 1 FROM public.abastecimentos o WHERE o.controle_origem = NEW.controle) THEN
		RAISE EXCEPTION 'Fracionamento com dados invalidos';
	END IF;
	RETURN NEW;
END;
$function$
--@ 980
CREATE OR REPLACE TRIGGER abastecimento_imprimiu AFTER UPDATE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION public.abastecimentos_fc_imprimiu();
--@ 981
CREATE OR REPLACE FUNCTION public.abastecimentos_fc_imprimiu()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
DECLARE
	novo text := coalesce(NEW.imprimiu, '');
BEGIN
	IF novo = coalesce(OLD.imprimiu, '') THEN
		RETURN NEW;
	END IF;
	IF novo = 'X' AND trim(coalesce(NEW.motivo_erro, '')) = '' THEN
		RAISE EXCEPTION 'Erro';
	ELSIF novo IN ('U', 'E') AND coalesce(NEW.vintoraweb, '') <> novo THEN
		RAISE EXCEPTION 'Erro';
	ELSIF novo NOT IN ('', 'F', 'A', 'S', 'X', 'E', 'U') THEN
		RAISE EXCEPTION 'Erro';
	ELSIF novo = 'S' AND NOT EXISTS (SELECT 1 FROM public.itemped i WHERE i.idabast = NEW.controle) THEN
		RAISE EXCEPTION 'Quitação do abastecimento com dados invalidos';
	ELSIF novo = 'A' AND NOT EXISTS (SELECT 1 FROM public.afericao f WHERE f.afe_cd_abastecimento = NEW.controle) THEN
		RAISE EXCEPTION 'Afericao com dados invalidos';
	ELSIF novo = 'F' AND NOT EXISTS (SELECT 1 FROM public.abastecimentos o WHERE o.controle_origem = NEW.controle) THEN
		RAISE EXCEPTION 'Fracionamento com dados invalidos';
	END IF;
	RETURN NEW;
END;
$function$
--@ 982
CREATE OR REPLACE TRIGGER abastecimento_imprimiu AFTER UPDATE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION public.abastecimentos_fc_imprimiu();
--@ 983
CREATE OR REPLACE TRIGGER abastecimento_imprimiu AFTER UPDATE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION public.abastecimentos_fc_imprimiu();
--@ 984
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_ds_loja_club_petro varchar(100)
--@ 985
ALTER TABLE public.plano_conta_transacao ADD COLUMN IF NOT EXISTS pct_cd_tipo int4
--@ 986
ALTER TABLE public.prazo_parcelamento ADD COLUMN IF NOT EXISTS ppr_cd_qtd_dias int4
--@ 987
ALTER TABLE public.prazo_tabela_preco ADD COLUMN IF NOT EXISTS ptb_ds_dias_permitidos varchar(7) NOT NULL DEFAULT '1234567'
--@ 988
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_gerar_cashback bool DEFAULT true
--@ 989
 
--@ 990
 
--@ 991
 
--@ 992
 
--@ 993
CREATE SCHEMA IF NOT EXISTS audit
--@ 994
ALTER TABLE public.preco_especial_individual ADD COLUMN IF NOT EXISTS ptp_fl_bc_preco_venda bpchar(1) DEFAULT 'P'
--@ 995
ALTER TABLE public.preco_programado ADD COLUMN IF NOT EXISTS app_vl_preco_venda_c numeric(18,3)
--@ 996
ALTER TABLE public.premiacao_prazo ADD COLUMN IF NOT EXISTS prp_cd_prazo int4 NOT NULL CONSTRAINT premiacao_prazo_prp_cd_prazo_fkey REFERENCES public.prazos(idt), ADD CONSTRAINT premiacao_prazo_un UNIQUE (prp_cd_prazo, prp_cd_premiacao_acumulada)
--@ 997
ALTER TABLE public.produto_sub_grupo ADD COLUMN IF NOT EXISTS psg_cd_imagem int4
--@ 998
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_bl_ducha bool DEFAULT false
--@ 999
ALTER TABLE public.promocao ADD COLUMN IF NOT EXISTS prm_cd_dias_semana varchar(15) DEFAULT '[0,1,2,3,4,5,6]'
--@ 1000
ALTER TABLE public.restaurante ADD COLUMN IF NOT EXISTS travado bpchar(1)
--@ 1001
ALTER TABLE public.restaurante ADD COLUMN IF NOT EXISTS pessoas int4
--@ 1002
ALTER TABLE public.restaurante_itens ADD COLUMN IF NOT EXISTS jvendaitem int4
--@ 1003
ALTER TABLE public.restaurante_transferencia ADD COLUMN IF NOT EXISTS quantidade numeric(15,4)
--@ 1004
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS cre_cd_conta int4
--@ 1005
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS san_vl_atual_fundo_caixa numeric(15,4)
--@ 1006
ALTER TABLE public.sat_equipamento ADD COLUMN IF NOT EXISTS sae_ds_mfe_chave_acesso_validador varchar(100)
--@ 1007
ALTER TABLE public.suprimento ADD COLUMN IF NOT EXISTS cmo_fl_tipo_documento bpchar(1) DEFAULT 'N'
--@ 1008
CREATE INDEX IF NOT EXISTS idx_tabela_preco_prazo_tpp_cd_prazo ON public.tabela_preco_prazo USING btree (tpp_cd_prazo, tpp_cd_produto_tabela)
--@ 1009
CREATE INDEX IF NOT EXISTS idx_venda_mobile_transacao_idt ON public.venda_mobile_transacao USING btree (idt)
--@ 1010
ALTER TABLE public.promocao_item DROP CONSTRAINT IF EXISTS promocao_item_ck
--@ 1011
ALTER TABLE public.pafecf_e2 ADD CONSTRAINT pafecf_e2_pkey PRIMARY KEY (id)
--@ 1012
ALTER TABLE public.conta ADD COLUMN IF NOT EXISTS con_bl_suprimento_pdv bool DEFAULT false
--@ 1013
ALTER TABLE public.cbs_ibs_classificacao_tributaria ADD COLUMN IF NOT EXISTS clt_ds_cod_class_tributaria varchar(100)
--@ 1014
ALTER TABLE public.cliente_embarcacao ADD COLUMN IF NOT EXISTS cle_ds_embarcacao varchar(60) NOT NULL
--@ 1015
ALTER TABLE public.cupom_desconto ADD COLUMN IF NOT EXISTS cud_cd_inclusao int4
--@ 1016
ALTER TABLE public.cupom_desconto_produto ADD COLUMN IF NOT EXISTS cdp_ds_produto varchar(5)
--@ 1017
ALTER TABLE public.documentos_assinados ADD COLUMN IF NOT EXISTS doa_bl_integrado bool DEFAULT false
--@ 1018
ALTER TABLE public.fechamento_turno_pdv ADD COLUMN IF NOT EXISTS ftp_tm_fechamento timestamp
--@ 1019
ALTER TABLE public.nota_empenho ADD COLUMN IF NOT EXISTS nem_dt_encerramento date
--@ 1020
ALTER TABLE public.nota_empenho_cliente ADD COLUMN IF NOT EXISTS nec_cd_nota_empenho int4
--@ 1021
ALTER TABLE public.nota_empenho_produto ADD COLUMN IF NOT EXISTS nep_fl_usa_quantidade bpchar(1) DEFAULT 'N'
--@ 1022
ALTER TABLE public.observacoes_preparo ADD COLUMN IF NOT EXISTS obp_ds_md5 varchar(35)
--@ 1023
ALTER TABLE public.ordem_pagamento ADD COLUMN IF NOT EXISTS ord_cd_caixa_funcionario int4
--@ 1024
ALTER TABLE public.centro_custo_cliente ADD COLUMN IF NOT EXISTS ccc_ds_referencia varchar(8) NOT NULL
--@ 1025
DROP TABLE IF EXISTS public.preco_especial
--@ 1026
ALTER TABLE public.parametros_sefaz ADD COLUMN IF NOT EXISTS psf_cd_id_csrt int4
--@ 1027
ALTER TABLE public.pedido_empenho ADD COLUMN IF NOT EXISTS pde_cd_nota_empenho int4
--@ 1028
ALTER TABLE public.pessoa_lista_negra ADD COLUMN IF NOT EXISTS cln_cd_cliente_lista_negra serial NOT NULL UNIQUE, DROP CONSTRAINT IF EXISTS pessoa_lista_negra_pkey, ADD CONSTRAINT pessoa_lista_negra_pkey PRIMARY KEY (cln_cd_cliente_lista_negra)
--@ 1029
ALTER TABLE public.produto_aliq_efetiva ADD COLUMN IF NOT EXISTS pae_vl_pr_reducao_efetiva numeric(15,4)
--@ 1030
ALTER TABLE public.produto_imagem ADD COLUMN IF NOT EXISTS pdi_ds_chave_imagem varchar NULL
--@ 1031
ALTER TABLE public.produto_integracao ADD COLUMN IF NOT EXISTS pin_vl_preco_gasfourus numeric(18,3) NULL
--@ 1032
ALTER TABLE public.produto_observacoes_preparo ADD COLUMN IF NOT EXISTS pop_cd_observacao int4 NOT NULL
--@ 1033
ALTER TABLE public.sistema_dispositivo ADD COLUMN IF NOT EXISTS sid_ds_ip_bd varchar(100)
--@ 1034
ALTER TABLE public.sistema_versao ADD COLUMN IF NOT EXISTS siv_ds_hash varchar(200)
--@ 1035
ALTER TABLE public.tela_espelho_descanso ADD COLUMN IF NOT EXISTS pdv_ds_referencia varchar(3) NOT NULL CONSTRAINT tela_espelho_descanso_pdv_fk REFERENCES public.pdv (codpdv), ADD CONSTRAINT tela_espelho_descanso_arquivo_pdv_un UNIQUE (arq_ds_chave, pdv_ds_referencia)
--@ 1036
ALTER TABLE public.tela_espelho_imagem ADD COLUMN IF NOT EXISTS pdv_ds_referencia varchar(3) NOT NULL CONSTRAINT tela_espelho_imagem_pdv_fk REFERENCES public.pdv (codpdv), ADD CONSTRAINT tela_espelho_imagem_arquivo_pdv_un UNIQUE (arq_ds_chave, pdv_ds_referencia)
--@ 1037
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS PONTUACAO INTEGER
--@ 1038
ALTER TABLE public.tela_espelho_produto ADD COLUMN IF NOT EXISTS pdv_ds_referencia varchar(3) NOT NULL CONSTRAINT tela_espelho_produto_pdv_fk REFERENCES public.pdv (codpdv)
--@ 1039
ALTER TABLE public.ticket_estacionamento_zerbanto ADD COLUMN IF NOT EXISTS tew_vl_valor numeric(15,4)
--@ 1040
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_ds_numero_conta varchar(15)
--@ 1041
ALTER TABLE public.tribut_icms_aliq_efetiva ADD COLUMN IF NOT EXISTS tia_vl_pr_reducao_efetiva numeric(15,4)
--@ 1042
ALTER TABLE public.tribut_icms_inf_comp ADD COLUMN IF NOT EXISTS tii_ds_informacao_complementar text
--@ 1043
ALTER TABLE public.tributo_cfop ADD COLUMN IF NOT EXISTS ptp_ds_cst_cofins_saida varchar(100)
--@ 1044
ALTER TABLE public.troca_valores ADD COLUMN IF NOT EXISTS trv_vl_e_cartao numeric(18,2) NOT NULL DEFAULT 0
--@ 1045
ALTER TABLE public.venda_abasteceai ADD COLUMN IF NOT EXISTS vab_cd_venda_prazo_saldo int4
--@ 1046
ALTER TABLE public.venda_avaliacao ADD COLUMN IF NOT EXISTS vda_cd_venda int4
--@ 1047
ALTER TABLE public.venda_centro_custo ADD COLUMN IF NOT EXISTS vcc_cd_cliente_centro_custo int4 NOT NULL
--@ 1048
ALTER TABLE public.venda_cupom ADD COLUMN IF NOT EXISTS vdc_vl_valor numeric(18,2)
--@ 1049
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_fl_permite_troco bpchar(1) NOT NULL DEFAULT 'S'
--@ 1050
CREATE TABLE IF NOT EXISTS public.venda_item_obervacao (
	vio_venda_item_obervacao int4 NOT NULL DEFAULT nextval('venda_item_obervacao_seq'::regclass),
	vio_cd_venda_item int4 NULL,
	CONSTRAINT venda_item_obervacao_pkey PRIMARY KEY (vio_venda_item_obervacao)
)
--@ 1051
ALTER TABLE public.venda_item_observacao ADD COLUMN IF NOT EXISTS vio_cd_observacao int4
--@ 1052
CREATE TABLE IF NOT EXISTS public.venda_item_variavel (
	viv_cd_venda_item_variavel int4 NOT NULL DEFAULT nextval('venda_item_variavel_seq'::regclass),
	viv_cd_venda_item int4 NOT NULL,
	viv_cd_produto_variavel int4 NULL,
	viv_vl_qtd_estoque float NULL,
	viv_vl_quantidade float NULL,
	viv_vl_preco_unitario float NULL,
	viv_vl_total float NULL,
	viv_fl_tipo varchar(1) NULL,
	viv_fl_estoque varchar(1) NULL,
	viv_cd_complemento int4 NULL,
	CONSTRAINT venda_item_variavel_pkey PRIMARY KEY (viv_cd_venda_item_variavel)
)
--@ 1053
CREATE TABLE IF NOT EXISTS public.venda_item_voucher (
	viv_cd_venda_item_voucher int4 NOT NULL DEFAULT nextval('venda_item_voucher_seq'::regclass),
	viv_cd_venda_item int4 NOT NULL,
	viv_bl_finalizacao bool NULL,
	viv_bl_rateio bool NULL,
	viv_cd_integracao int4 NULL,
	viv_ds_tipo_voucher varchar(100) NULL,
	viv_ds_voucher varchar(100) NULL,
	viv_vl_voucher float NULL,
	viv_bl_cashback bool NOT NULL DEFAULT false,
	viv_ds_codigo_fidelidade varchar(100) NULL,
	CONSTRAINT venda_item_voucher_pkey PRIMARY KEY (viv_cd_venda_item_voucher)
)
--@ 1054
ALTER TABLE public.venda_motorista ADD COLUMN IF NOT EXISTS vmo_ds_motorista varchar(60)
--@ 1055
ALTER TABLE public.venda_valor ADD COLUMN IF NOT EXISTS vvl_cd_integracao int4
--@ 1056
ALTER TABLE public.vinculo_prazo_produto_grupo ADD COLUMN IF NOT EXISTS vpg_cd_prazo int4
--@ 1057
CREATE EXTENSION IF NOT EXISTS "uuid-ossp"
--@ 1058
SELECT uuid_generate_v4()
--@ 1059
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS abt_vl_preco_venda_b numeric(15,4)
--@ 1060
ALTER TABLE public.administradora ALTER COLUMN nomadm TYPE varchar(60)
--@ 1061
ALTER TABLE public.afericao ADD COLUMN IF NOT EXISTS afe_vl_quantidade_aferida numeric(15,4)
--@ 1062
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_bl_dias_abastecimento bool DEFAULT false
--@ 1063
ALTER TABLE public.premiacao_acumulada_item ADD COLUMN IF NOT EXISTS pai_vl_quant_vias_cupom int4 NOT NULL DEFAULT 1
--@ 1064
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_fl_tabela_preco bpchar(1) DEFAULT 'N'
--@ 1065
ALTER TABLE public.carta ALTER COLUMN docu TYPE int4
--@ 1066
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_ds_bandeira varchar(100)
--@ 1067
ALTER TABLE public.cheques ADD COLUMN IF NOT EXISTS numero_ordem_pagamento int4
--@ 1068
ALTER TABLE public.chequesd ADD COLUMN IF NOT EXISTS chp_dt_novo_bom_para date
--@ 1069
update public.cliente_centro_custo set ccc_bl_ativo = false where ccc_bl_ativo is null
--@ 1070
ALTER TABLE public.cliente_motorista ADD COLUMN IF NOT EXISTS clm_pontuacao_acumulada numeric(18,2) DEFAULT 0
--@ 1071
ALTER TABLE public.clientes ALTER COLUMN codgrucli TYPE int4
--@ 1072
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_bl_dupla_identificacao bool DEFAULT true
--@ 1073
ALTER TABLE public.configpista ADD COLUMN IF NOT EXISTS valor_padrao text
--@ 1074
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS nome_cliente varchar(100)
--@ 1075
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS vintoraweb bpchar(1)
--@ 1076
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_cd_produto_sub_grupo int4
--@ 1077
ALTER TABLE public.despesa_pista ADD COLUMN IF NOT EXISTS cmo_bl_cashback bool DEFAULT false
--@ 1078
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_token_club_petro varchar(200)
--@ 1079
CREATE INDEX IF NOT EXISTS idx_fechacaixa_matricula ON public.fechacaixa USING btree (matricula)
--@ 1080
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_ds_foto_placa bytea
--@ 1081
ALTER TABLE public.formaspagrecebida ADD COLUMN IF NOT EXISTS vep_bl_gerar_cashback bool NOT NULL DEFAULT false
--@ 1082
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_vl_desconto_maximo numeric(15,4)
--@ 1083
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_cd_imagem int4
--@ 1084
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_icms_efet numeric(18,4)
--@ 1085
ALTER TABLE public.nfce ADD COLUMN IF NOT EXISTS nfc_ds_protocolo_cancelamento varchar(100)
--@ 1086
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_ppi int4
--@ 1087
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_hash_csrt varchar(100)
--@ 1088
ALTER TABLE public.prazo_tabela_preco ADD COLUMN IF NOT EXISTS ptb_bl_hora_dia bool NOT NULL DEFAULT false
--@ 1089
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_contabilizar_fds bool DEFAULT true
--@ 1090
ALTER TABLE public.preco_especial_individual ADD COLUMN IF NOT EXISTS ptp_vl_percentual_troco float8
--@ 1091
ALTER TABLE public.preco_programado ADD COLUMN IF NOT EXISTS app_vl_preco_venda_anterior_c numeric(18,3)
--@ 1092
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_cd_imagem int4
--@ 1093
ALTER TABLE public.restaurante ADD COLUMN IF NOT EXISTS idecf_coo_conferencia int4
--@ 1094
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS cre_ts_coleta timestamp
--@ 1095
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS cre_ds_uuid varchar(36)
--@ 1096
ALTER TABLE public.suprimento ADD COLUMN IF NOT EXISTS cmo_ds_documento varchar(100)
--@ 1097
ALTER TABLE public.promocao_item ADD CONSTRAINT promocao_item_ck CHECK (pri_cd_promocao > 0)
--@ 1098
ALTER TABLE public.cbs_ibs_classificacao_tributaria ADD COLUMN IF NOT EXISTS cct_vl_reducao_aliquota_ibs numeric(15,4)
--@ 1099
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pis numeric(18,3)
--@ 1100
ALTER TABLE public.cupom_desconto ADD COLUMN IF NOT EXISTS cud_ds_md5 varchar(35)
--@ 1101
ALTER TABLE public.cupom_desconto_produto DROP CONSTRAINT IF EXISTS cupom_desconto_produto_un
--@ 1102
ALTER TABLE public.nota_empenho_cliente DROP CONSTRAINT IF EXISTS nota_empenho_cliente_un
--@ 1103
ALTER TABLE public.nota_empenho_produto ADD COLUMN IF NOT EXISTS nep_fl_usa_dinheiro bpchar(1) DEFAULT 'N'
--@ 1104
ALTER TABLE public.ordem_pagamento ADD COLUMN IF NOT EXISTS ord_ts_inclusao timestamp
--@ 1105
ALTER TABLE public.parametros_sefaz ADD COLUMN IF NOT EXISTS psf_ds_hash_csrt varchar(100)
--@ 1106
ALTER TABLE public.produto_imagem ADD CONSTRAINT produto_imagem_produtos_fk FOREIGN KEY (pdi_cd_produto) REFERENCES public.produtos (idt)
--@ 1107
ALTER TABLE public.sistema_dispositivo ADD COLUMN IF NOT EXISTS sid_ds_ip_real varchar(100)
--@ 1108
ALTER TABLE public.sistema_versao DROP CONSTRAINT IF EXISTS sistema_versao_pkey
--@ 1109
COMMENT ON COLUMN public.tela_espelho_produto.pdv_ds_referencia IS 'Descrição referencia'
--@ 1110
ALTER TABLE public.ticket_estacionamento_zerbanto ADD COLUMN IF NOT EXISTS tew_ds_placa varchar(100)
--@ 1111
ALTER TABLE public.formaspagrecebida ADD COLUMN IF NOT EXISTS vep_cd_parcelas int4
--@ 1112
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_pre_pago int4
--@ 1113
ALTER TABLE public.tribut_icms_inf_comp ADD CONSTRAINT tribut_icms_inf_comp_un UNIQUE (tii_cd_produto_tribut_icms, tii_cd_tribut_icms_inf_comp)
--@ 1114
ALTER TABLE public.tributo_cfop ADD COLUMN IF NOT EXISTS ptp_vl_pr_pis_saida numeric(15,4)
--@ 1115
ALTER TABLE public.troca_valores ADD COLUMN IF NOT EXISTS trv_vl_e_tef numeric(18,2) NOT NULL DEFAULT 0
--@ 1116
ALTER TABLE public.venda_abasteceai ADD COLUMN IF NOT EXISTS vab_vl_kmv_acumulado int4 NULL
--@ 1117
CREATE INDEX IF NOT EXISTS idx_venda_centro_custo_vcc_ds_pedido ON public.venda_centro_custo USING btree (vcc_ds_pedido)
--@ 1118
ALTER TABLE public.venda_cupom DROP CONSTRAINT IF EXISTS venda_cupom_pkey
--@ 1119
ALTER TABLE public.venda_item_obervacao ADD COLUMN IF NOT EXISTS vio_cd_observacao int4
--@ 1120
ALTER TABLE public.venda_item_variavel ADD COLUMN IF NOT EXISTS viv_vl_preco_custo float
--@ 1121
ALTER TABLE public.venda_item_voucher ADD COLUMN IF NOT EXISTS viv_vl_taxa_total numeric(18,2)
--@ 1122
CREATE INDEX IF NOT EXISTS idx_venda_motorista_vmo_ds_pedido ON public.venda_motorista USING btree (vmo_ds_pedido)
--@ 1123
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS pontuacao_acumulada numeric(18,2)
--@ 1124
ALTER TABLE public.venda_valor ADD COLUMN IF NOT EXISTS vvl_ds_codigo_fidelidade varchar(100)
--@ 1125
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS abt_vl_preco_venda_c numeric(15,4)
--@ 1126
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_bl_ticketlog bool NOT NULL DEFAULT false
--@ 1127
ALTER TABLE public.afericao ADD COLUMN IF NOT EXISTS afe_cd_velocidade_bomba int4
--@ 1128
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_cd_qtd_dias_abastecimento int4
--@ 1129
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS preco_b numeric(15,4)
--@ 1130
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS valor numeric(18,2)
--@ 1131
ALTER TABLE public.cheques ADD COLUMN IF NOT EXISTS chq_ds_doc_troca_valores varchar(20)
--@ 1132
ALTER TABLE public.chequesd ADD COLUMN IF NOT EXISTS chp_cd_funcionario_troco int4
--@ 1133
ALTER TABLE public.cliente_motorista ADD COLUMN IF NOT EXISTS clm_ds_integracaoweb bpchar(1) NOT NULL DEFAULT 'S'
--@ 1134
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_ds_obs_promissoria varchar(250)
--@ 1135
ALTER TABLE public.fidelidade ADD COLUMN IF NOT EXISTS fdf_bl_pre_pagamento bool DEFAULT false
--@ 1136
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_bl_descartar_abast_bico bool DEFAULT false
--@ 1137
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_fl_tipo_documento_gerado bpchar(1) DEFAULT 'N'
--@ 1138
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppi_fl_bc_preco_venda bpchar(1) DEFAULT 'N'
--@ 1139
ALTER TABLE public.despesa_pista ADD COLUMN IF NOT EXISTS adt_cd_fornecedor int4
--@ 1140
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_cod_externo_nfce_sat bool DEFAULT false
--@ 1141
CREATE INDEX IF NOT EXISTS idx_fechacaixa_dtmov ON public.fechacaixa USING btree (dtmov)
--@ 1142
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_cd_cliente_embarcacao int4
--@ 1143
CREATE INDEX IF NOT EXISTS idx_formaspagrecebida_idt ON public.formaspagrecebida USING btree (idt)
--@ 1144
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_tm_inicio_turno time
--@ 1145
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_cd_imagem_sub_grupoa int4
--@ 1146
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_icms_efet numeric(18,2)
--@ 1147
ALTER TABLE public.funcionario_cargo_grupo ADD COLUMN IF NOT EXISTS fcg_cd_produto_grupo int4 NOT NULL
--@ 1148
CREATE INDEX IF NOT EXISTS idx_nfce_idt ON public.nfce USING btree (idt)
--@ 1149
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_conta int4
--@ 1150
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_utilizacao_cupom_sorteio bool NOT NULL DEFAULT true
--@ 1151
ALTER TABLE public.preco_programado ALTER COLUMN app_vl_preco_venda_anterior_c SET DEFAULT 0
--@ 1152
CREATE OR REPLACE FUNCTION public.abastecimentos_fc_alteracao()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
BEGIN
	IF current_user <> 'suporte' AND (
		   coalesce(NEW.litros, 0) <> coalesce(OLD.litros, 0)
		OR coalesce(NEW.total, 0) <> coalesce(OLD.total, 0)
		OR coalesce(NEW.pu, 0) <> coalesce(OLD.pu, 0)) THEN
		RAISE EXCEPTION 'Permison Denied';
	END IF;
	RETURN NEW;
END;
$function$
--@ 1153
CREATE OR REPLACE TRIGGER abastecimento_alteracao AFTER UPDATE ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION public.abastecimentos_fc_alteracao();
--@ 1154
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_ds_codigo_externo varchar(100)
--@ 1155
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS san_vl_atual_transferencia numeric(15,4)
--@ 1156
ALTER TABLE public.sangria_exclusao ALTER COLUMN san_vl_atual_fundo_caixa SET DEFAULT 0
--@ 1157
ALTER TABLE public.suprimento ADD COLUMN IF NOT EXISTS cmo_cd_conta int4
--@ 1158
ALTER TABLE public.cbs_ibs_classificacao_tributaria ALTER COLUMN cct_vl_reducao_aliquota_ibs SET DEFAULT 0
--@ 1159
ALTER TABLE public.ordem_pagamento ADD COLUMN IF NOT EXISTS ord_fl_status bpchar(1) DEFAULT 'N'
--@ 1160
ALTER TABLE public.sistema_dispositivo ADD COLUMN IF NOT EXISTS sid_bl_integracao bool DEFAULT false
--@ 1161
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_mfe_estabelecimento varchar(100)
--@ 1162
ALTER TABLE public.sistema_versao ADD CONSTRAINT sistema_versao_pkey PRIMARY KEY (siv_cd_sistema_versao)
--@ 1163
ALTER TABLE public.tela_espelho_produto ADD CONSTRAINT tela_espelho_produto_un UNIQUE (tep_cd_produto, pdv_ds_referencia)
--@ 1164
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_vale int8
--@ 1165
ALTER TABLE public.tributo_cfop ADD COLUMN IF NOT EXISTS ptp_vl_pr_bc_pis_saida numeric(15,4)
--@ 1166
ALTER TABLE public.troca_valores ADD COLUMN IF NOT EXISTS trv_vl_s_taxa numeric(18,2) NOT NULL DEFAULT 0
--@ 1167
ALTER TABLE public.venda_abasteceai ADD COLUMN IF NOT EXISTS vab_vl_cash_back_acumulado numeric(18,2) NULL
--@ 1168
ALTER TABLE public.venda_cupom ADD CONSTRAINT venda_cupom_pkey PRIMARY KEY (vdc_cd_venda_cupom)
--@ 1169
ALTER TABLE public.venda_item_variavel ADD COLUMN IF NOT EXISTS viv_vl_custo_unitario numeric(18,3)
--@ 1170
ALTER TABLE public.venda_item_voucher ADD COLUMN IF NOT EXISTS viv_vl_taxa numeric(18,2)
--@ 1171
GRANT ALL ON TABLE public.view_usuario TO suporte
--@ 1172
ALTER TABLE public.venda_valor DROP CONSTRAINT IF EXISTS venda_valor_pkey
--@ 1173
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS abt_fl_tabela_preco bpchar(1) DEFAULT 'N'
--@ 1174
ALTER TABLE public.controle_estacionamento ADD COLUMN IF NOT EXISTS cre_ds_md5 varchar
--@ 1175
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS tla_cd_estabelecimento int4
--@ 1176
CREATE INDEX IF NOT EXISTS idx_afericao_controle ON public.afericao USING btree (controle)
--@ 1177
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_cd_inter_dias_abastecimento int4
--@ 1178
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_cd_impressora_disparo int4
--@ 1179
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_cd_venda_prazo int4
--@ 1180
CREATE INDEX IF NOT EXISTS idx_cheques_controle ON public.cheques USING btree (controle)
--@ 1181
ALTER TABLE public.chequesd ADD COLUMN IF NOT EXISTS chp_cd_novo_funcionario_troco int4
--@ 1182
ALTER TABLE public.cliente_motorista ADD COLUMN IF NOT EXISTS clm_ds_celular varchar(15)
--@ 1183
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_cd_plano_conta_gerencial int4 CONSTRAINT cliente_fk_plano_conta_gerencial REFERENCES public.plano_conta_gerencial (plg_cd_plano_conta)
--@ 1184
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_bl_ler_status bool DEFAULT true
--@ 1185
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_ds_documento_gerado varchar(20)
--@ 1186
ALTER TABLE public.estoque ADD COLUMN IF NOT EXISTS est_bl_venda_pdv bool DEFAULT true
--@ 1187
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_fl_bc_preco_venda bpchar(1) DEFAULT 'P'
--@ 1188
update public.despesa_pista set cmo_bl_cashback = false where cmo_bl_cashback is null
--@ 1189
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_cod_externo_nfe bool DEFAULT false
--@ 1190
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_ds_rod_sindicato varchar(100)
--@ 1191
CREATE INDEX IF NOT EXISTS idx_formaspagrecebida_nomeforma ON public.formaspagrecebida USING btree (nomeforma)
--@ 1192
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_tm_final_turno time
--@ 1193
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_cd_imagem_sub_grupob int4
--@ 1194
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_desc_fidelidade numeric(15,4)
--@ 1195
CREATE INDEX IF NOT EXISTS idx_nfce_nfc_cd_pedido ON public.nfce USING btree (nfc_cd_pedido)
--@ 1196
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_bl_alterado bool DEFAULT false
--@ 1197
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_ds_codigo_externo varchar(10)
--@ 1198
ALTER TABLE CONCENTRADOR ADD COLUMN IF NOT EXISTS CON_FL_INTEGRACAOWEB CHAR(1) DEFAULT 'N'
--@ 1199
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS csosn_entrada varchar(100)
--@ 1200
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS cre_ds_uuid varchar(36)
--@ 1201
ALTER TABLE public.ordem_pagamento ADD COLUMN IF NOT EXISTS ord_ts_cancelamento timestamp
--@ 1202
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_ds_pix_transacaoid varchar(200)
--@ 1203
ALTER TABLE public.tributo_cfop ADD COLUMN IF NOT EXISTS ptp_ds_cst_pis_saida varchar(100)
--@ 1204
ALTER TABLE public.troca_valores ADD COLUMN IF NOT EXISTS trv_vl_e_transferencia_bancaria numeric(18,2) NOT NULL DEFAULT 0, ADD CONSTRAINT ordem_pagamento_valores_entrada_validos CHECK (trv_vl_e_cheque + trv_vl_e_dinheiro + trv_vl_e_carta_frete + trv_vl_e_vale + trv_vl_e_cartao + trv_vl_e_tef + trv_vl_e_transferencia_bancaria = trv_vl_entrada)
--@ 1205
ALTER TABLE public.venda_abasteceai ADD COLUMN IF NOT EXISTS vab_tx_retorno text
--@ 1206
ALTER TABLE public.venda_item_variavel ADD COLUMN IF NOT EXISTS viv_vl_custo_medio numeric(18,3)
--@ 1207
ALTER TABLE public.venda_item_voucher DROP CONSTRAINT IF EXISTS venda_item_voucher_ck
--@ 1208
ALTER TABLE public.venda_valor ADD CONSTRAINT venda_valor_pkey PRIMARY KEY (vvl_cd_venda_valor)
--@ 1209
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS abt_ds_placa varchar(100)
--@ 1210
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS nota_base64 text
--@ 1211
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_vl_taxa_troca numeric(18,2)
--@ 1212
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS cvc_cd_cliente_centro_custo int4
--@ 1213
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_cd_concentrador int4
--@ 1214
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_cd_servico int4
--@ 1215
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS exigeassinatura bpchar(1)
--@ 1216
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_cd_codigo_local serial
--@ 1217
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_fl_tipo_documento_usado bpchar(1) DEFAULT 'N'
--@ 1218
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_cd_tipo_intervalo int4 NOT NULL DEFAULT 0
--@ 1219
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_premmia varchar(100)
--@ 1220
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_ds_rod_seap varchar(100)
--@ 1221
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_ds_premmia varchar(100)
--@ 1222
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_acrescimo_bruto numeric(18,3)
--@ 1223
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_cd_imagem_sub_grupoc int4
--@ 1224
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS viv_cd_integracao int4
--@ 1225
CREATE INDEX IF NOT EXISTS idx_nfce_nfc_ds_chave ON public.nfce USING btree (nfc_ds_chave)
--@ 1226
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_ds_br_vibra text
--@ 1227
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_venda_prod_com_comb bool DEFAULT true
--@ 1228
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_densidade numeric(15,4)
--@ 1229
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS san_ds_numero_documento varchar(100)
--@ 1230
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_ds_pix_endtoendid varchar(200)
--@ 1231
COMMENT ON COLUMN public.tributo_cfop.ptp_ds_cst_cofins_saida IS 'Descrição cst cofins saida'
--@ 1232
ALTER TABLE public.troca_valores ADD COLUMN IF NOT EXISTS trv_vl_s_transferencia_bancaria numeric(18,2) NOT NULL DEFAULT 0, ADD CONSTRAINT ordem_pagamento_valores_saida_validos CHECK (trv_vl_s_servico + trv_vl_s_cheque_troco + trv_vl_s_dinheiro + trv_vl_s_vale + trv_vl_s_taxa + trv_vl_s_transferencia_bancaria = trv_vl_saida)
--@ 1233
COMMENT ON COLUMN public.venda_item_variavel.viv_vl_preco_custo IS 'Valor preco custo'
--@ 1234
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_fl_fechamento_turno_pdv bpchar(1) DEFAULT 'N'
--@ 1235
ALTER TABLE public.venda_item_voucher ADD CONSTRAINT venda_item_voucher_ck CHECK (viv_vl_voucher >= 0)
--@ 1236
CREATE INDEX IF NOT EXISTS idx_abastecimentos_imprimiu ON public.abastecimentos USING btree (imprimiu)
--@ 1237
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_bl_perc_troca_valor bool DEFAULT false
--@ 1238
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS senha char(32)
--@ 1239
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_ts_ultima_falha timestamp
--@ 1240
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_bl_lancamento_avulso bool DEFAULT false
--@ 1241
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_vei_exige_qrcode bool DEFAULT false
--@ 1242
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_ds_documento_usado varchar(20)
--@ 1243
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_cd_descontos serial
--@ 1244
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_integra_por_pdv bool DEFAULT false
--@ 1245
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_vl_litragem numeric(15,4)
--@ 1246
ALTER TABLE public.nfce ADD COLUMN IF NOT EXISTS nfc_cd_serie int4
--@ 1247
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_vl_desconto_cargo numeric(15,4)
--@ 1248
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_cd_nivel_autoatendimento int4
--@ 1249
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS viv_vl_valor_voucher numeric(15,4)
--@ 1250
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS hash_pdv varchar(100)
--@ 1251
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_venda_comb_diferente bool DEFAULT true
--@ 1252
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_ds_codigo_premmia varchar(100)
--@ 1253
COMMENT ON COLUMN public.transferencia_bancaria.trb_ds_numero_conta IS 'Descrição numero conta'
--@ 1254
ALTER TABLE public.troca_valores DROP CONSTRAINT IF EXISTS troca_valores_pkey
--@ 1255
CREATE INDEX IF NOT EXISTS idx_abastecimentos_litros ON public.abastecimentos USING btree (litros)
--@ 1256
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_bl_cashback_zerbanto_promo bool NOT NULL DEFAULT true
--@ 1257
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS motorista_vinculado int4
--@ 1258
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_vinculo_novo_cliente bool NOT NULL DEFAULT false
--@ 1259
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_ds_ip_sem_parar varchar(100)
--@ 1260
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_vende_abaixo_custo bool DEFAULT false
--@ 1261
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_bl_sangrado bool DEFAULT false
--@ 1262
CREATE SEQUENCE IF NOT EXISTS public.descontos_ppe_cd_descontos_seq
--@ 1263
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS scn_cd_id_empresa int4
--@ 1264

--@ 1265
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_vl_valor_litro numeric(15,4)
--@ 1266
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_ds_ref_cofre varchar(100)
--@ 1267
update public.grupos set pgr_bl_resgatar_cash_back = false where pgr_bl_resgatar_cash_back is null
--@ 1268
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vvl_ds_tipo_voucher varchar(100)
--@ 1269
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_venda_outro_prazo bool DEFAULT true
--@ 1270
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_pr_mono_icms_ret numeric(15,4)
--@ 1271
ALTER TABLE PDV ADD COLUMN IF NOT EXISTS PDV_DS_MD5 VARCHAR(35)
--@ 1272
CREATE INDEX IF NOT EXISTS idx_transferencia_bancaria_trb_ds_documento ON public.transferencia_bancaria USING btree (trb_ds_documento)
--@ 1273
ALTER TABLE public.troca_valores ADD CONSTRAINT troca_valores_pkey PRIMARY KEY (trv_cd_troca_valores)
--@ 1274
CREATE INDEX IF NOT EXISTS idx_abastecimentos_controle ON public.abastecimentos USING btree (controle)
--@ 1275
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_cd_gestora_pay int4
--@ 1276
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_fl_validakm bpchar(1) DEFAULT 'N'
--@ 1277
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_ts_ultima_integracao timestamp
--@ 1278
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_nfe_preco_custo bool DEFAULT false
--@ 1279
CREATE UNIQUE INDEX IF NOT EXISTS creditoscliente_numero_vale_idx ON public.creditoscliente USING btree (numero_vale, val_cd_sequencia, val_cd_unidade_negocio)
--@ 1280
CREATE INDEX IF NOT EXISTS idx_descontos_idt ON public.descontos USING btree (idt)
--@ 1281
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS scn_cd_id_filial int4
--@ 1282
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_cd_venda_prazo int4
--@ 1283
ALTER TABLE public.tabela_preco ADD COLUMN IF NOT EXISTS prt_ds_dias_permitidos varchar(7) NOT NULL DEFAULT '1234567'
--@ 1284
ALTER TABLE public.grupos ALTER COLUMN pgr_cd_imagem_sub_grupoa SET DEFAULT 0
--@ 1285
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vvl_ds_voucher text
--@ 1286
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pti_vl_pr_red_bc_icms numeric(15,4)
--@ 1287
CREATE INDEX IF NOT EXISTS idx_transferencia_bancaria_ven_ds_referencia ON public.transferencia_bancaria USING btree (ven_ds_referencia)
--@ 1288
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_ds_codigo_externo varchar(100)
--@ 1289
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_cd_capacidade_tanque int4
--@ 1290
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_bl_sem_parar bool DEFAULT false
--@ 1291
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_exibir_saldo_pre_pago bool DEFAULT false
--@ 1292
CREATE INDEX IF NOT EXISTS idx_descontos_codpra ON public.descontos USING btree (codpra)
--@ 1293
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS scn_ts_ultimo_envio timestamp
--@ 1294
CREATE INDEX IF NOT EXISTS idx_financeiro_controle ON public.financeiro USING btree (controle)
--@ 1295
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS red_cd_servidor_perfil int4
--@ 1296
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_codigo_benef varchar(20)
--@ 1297
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pti_vl_pr_red_bc_icms_st numeric(15,4)
--@ 1298
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_bl_info_complementar bool NOT NULL DEFAULT false
--@ 1299
CREATE INDEX IF NOT EXISTS agregado_idx_clv_cd_cliente_veiculo ON public.agregado USING btree (clv_cd_cliente_veiculo)
--@ 1300
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_fl_integracaoweb bpchar(1) DEFAULT 'N'
--@ 1301
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_carta_frete_fin_venda bool DEFAULT false
--@ 1302
CREATE UNIQUE INDEX IF NOT EXISTS descontos_codcli_idx ON public.descontos USING btree (codcli, codgru, codpra, codpro, ppe_fl_tipo_transacao, ppe_cd_cliente_grupo, ppe_cd_produto_sub_grupo, ppe_vl_de, ppe_vl_ate, ppe_cd_tipo_intervalo)
--@ 1303
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS scn_tm_hora_envio time
--@ 1304
CREATE INDEX IF NOT EXISTS idx_financeiro_codcli ON public.financeiro USING btree (codcli)
--@ 1305
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_motivo_desoneracao int4
--@ 1306
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_ds_descricao_pro_frotas varchar(100)
--@ 1307
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_centro_custo int4
--@ 1308
update public.administradora set adm_fl_contabilizar_fds = 'N' where adm_fl_contabilizar_fds is null
--@ 1309
update public.bombas set bic_bl_sem_parar = false where bic_bl_sem_parar is null
--@ 1310
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_descontar_irrf_nfe_saida bool DEFAULT false
--@ 1311
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_durvane_token varchar(100)
--@ 1312
CREATE INDEX IF NOT EXISTS idx_financeiro_dtmov ON public.financeiro USING btree (dtmov)
--@ 1313
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_icms_desonerado numeric(18,2)
--@ 1314
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_ds_cod_grupo varchar(100)
--@ 1315
COMMENT ON COLUMN public.bombas.bic_ts_ultima_integracao IS 'Data e hora ultima integracao'
--@ 1316
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_cd_regra_preco int4
--@ 1317
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_cd_codigo_sem_parar int4
--@ 1318
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_base_calc_fcp numeric(18,2)
--@ 1319
ALTER TABLE public.restaurante_transferencia ADD COLUMN IF NOT EXISTS hora time
--@ 1320
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_vl_pr_mistura_biodisel numeric(15,4)
--@ 1321
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_mot_exige_motorista bool DEFAULT false
--@ 1322
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_primeiro_vencimento bool DEFAULT false
--@ 1323
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_fcp numeric(18,2)
--@ 1324
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_js_produto_origem jsonb
--@ 1325
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_emite_nfe_op_externa bool DEFAULT false
--@ 1326
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_fl_ativo bpchar(1) DEFAULT 'N'
--@ 1327
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_fcp numeric(18,2)
--@ 1328
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS prs_vl_sorteio_a_partir_de numeric(15,4)
--@ 1329
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cun_vl_limite_reais_disponivel numeric(15,4)
--@ 1330
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_cibus_token varchar(100)
--@ 1331
ALTER TABLE public.caixa_movimento ADD COLUMN IF NOT EXISTS cmo_ds_operador_referencia bpchar(5)
--@ 1332
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_bico int4
--@ 1333
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS prs_vl_sorteio_a_cada numeric(15,4)
--@ 1334
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cun_vl_limite_reais numeric(15,4)
--@ 1335
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS gfu_ds_idaplicativo varchar(100)
--@ 1336
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_tanque int4
--@ 1337
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS prs_cd_quant_vias_cupom_sorteio int4
--@ 1338
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_limite_filial bool DEFAULT false
--@ 1339
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS gfu_ds_identificador varchar(100)
--@ 1340
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_tipo_beneficio_premmia varchar(255)
--@ 1341
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS gfp_cd_codigo_gasfourus int4
--@ 1342
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_vei_exige_foto bool DEFAULT false
--@ 1343
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_ctg bool DEFAULT false
--@ 1344
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_tx_certificado text
--@ 1345
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_tipo_premmia int4 NOT NULL DEFAULT 0
--@ 1346
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_cd_produto_sub_grupo_b int4
--@ 1347
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_exige_ordem bool DEFAULT false
--@ 1348
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS mpr_ds_url varchar(200)
--@ 1349
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_codigo_premmia varchar(100)
--@ 1350
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_cd_produto_sub_grupo_c int4
--@ 1351
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_usa_frota bpchar(1) DEFAULT 'N'
--@ 1352
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS mpr_ds_company_id varchar(200)
--@ 1353
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_resgate_beneficio_premmia varchar(255)
--@ 1354
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ptc_vl_pr_ir numeric(15,4)
--@ 1355
CREATE SCHEMA IF NOT EXISTS movimento AUTHORIZATION postgres
--@ 1356
CREATE TABLE IF NOT EXISTS public.caixa_tanque_medida (
	ctm_cd_caixa_tanque_medida serial NOT NULL,
	ctm_vl_escritural numeric(18,2) NOT NULL,
	ctm_vl_digitada numeric(18,2) NOT NULL,
	ctm_ds_tanque_referencia varchar(3) NOT NULL,
	ctm_ts_medida timestamp NOT NULL DEFAULT now(),
	ctm_cd_caixa int4 NOT NULL,
	CONSTRAINT caixa_tanque_medida_pkey PRIMARY KEY (ctm_cd_caixa_tanque_medida),
	CONSTRAINT caixa_tanque_medida_tanque_fkey FOREIGN KEY (ctm_ds_tanque_referencia) REFERENCES public.tanques (codtan),
	CONSTRAINT caixa_tanque_medida_caixa_fkey FOREIGN KEY (ctm_cd_caixa) REFERENCES public.fechacaixa (cai_cd_caixa)
)
--@ 1357
update public.clientes set cli_bl_descontar_irrf_nfe_saida = false where cli_bl_descontar_irrf_nfe_saida is null
--@ 1358
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS brc_ds_zbrm varchar(100)
--@ 1359
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_custo_unitario numeric(18,3)
--@ 1360
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ptc_vl_pr_bc_ir numeric(15,4)
--@ 1361
ALTER TABLE public.clientes ALTER COLUMN cli_bl_mot_exige_motorista SET DEFAULT false
--@ 1362
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS cha_ds_email varchar(200)
--@ 1363
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_custo_medio numeric(18,3)
--@ 1364
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ptc_vl_pr_csll numeric(15,4)
--@ 1365
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS cha_ds_senha varchar(200)
--@ 1366
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_cbs_ibs int4
--@ 1367
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ptc_vl_pr_bc_csll numeric(15,4)
--@ 1368
CREATE TABLE IF NOT EXISTS public.saldo_estoque (
	sle_cd_produto int4 NOT NULL,
	sle_vl_padrao numeric(18,3) NOT NULL,
	sle_vl_estoque numeric(18,3) NOT NULL,
	sle_cd_estoque int4 NOT NULL,
	CONSTRAINT saldo_estoque_produto_estoque UNIQUE (sle_cd_produto, sle_cd_estoque) DEFERRABLE INITIALLY DEFERRED
)
--@ 1369
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS tlo_fl_preco_ticketlog bpchar(1) DEFAULT 'N'
--@ 1370
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_cbs_ibs_classi_trib int4
--@ 1371
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS brp_ds_posicao_livre varchar(100)
--@ 1372
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pcx_bl_abastecimento_mesa bool DEFAULT false
--@ 1373
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_cbs_cst varchar(10)
--@ 1374
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pti_cd_produto_tribut_icms int4
--@ 1375
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS zap_bl_envia_resgate_brinde bool DEFAULT false
--@ 1376
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_cbs_classi_trib varchar(10)
--@ 1377
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_ds_unidade_tributavel varchar(100)
--@ 1378
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pfi_cd_prazo_rod int4
--@ 1379
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_bc_cbs numeric(18,2) NOT NULL DEFAULT 0
--@ 1380
CREATE TABLE IF NOT EXISTS public.pre_pago (
	pre_cd_pre_pago serial NOT NULL,
	pre_ts_evento timestamp NOT NULL,
	pre_vl_pre_pago numeric(18,2) NOT NULL,
	pre_fl_tipo bpchar(1) NOT NULL DEFAULT 'C',
	pre_cd_cliente int4 NOT NULL,
	pre_cd_funcionario int4 NULL,
	pre_dt_movimento date NOT NULL,
	pre_ds_turno varchar(10) NULL,
	pre_ds_pdv bpchar(3) NULL,
	pre_ds_integracaoweb bpchar(1) NULL DEFAULT 'N',
	CONSTRAINT pre_pago_pkey PRIMARY KEY (pre_cd_pre_pago)
)
--@ 1381
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_conversao_tributavel numeric(15,4)
--@ 1382
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pfi_cd_cliente_rod int4
--@ 1383
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_aliquota_efetiva_cbs numeric(18,4) NOT NULL DEFAULT 0
--@ 1384
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS brp_ds_ean_br varchar(100)
--@ 1385
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pfi_vl_por_litro_rod numeric(15,4)
--@ 1386
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_cbs numeric(18,3) NOT NULL DEFAULT 0
--@ 1387
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS codigo_premmia varchar(100)
--@ 1388
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pfi_cd_tipo_contato_filial int4
--@ 1389
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_ibs_cst varchar(10)
--@ 1390
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ptp_vl_pr_bc_pis_saida numeric(15,4)
--@ 1391
 
--@ 1392
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_celular varchar(100)
--@ 1393
CREATE TABLE IF NOT EXISTS public.caixa_movimento (
	cmo_cd_controle serial NOT NULL,
	cmo_ds_historico varchar(255) NOT NULL,
	cmo_cd_plano_conta int4 NOT NULL,
	cmo_ds_integracaoweb bpchar(1) NOT NULL DEFAULT 'N',
	cmo_ds_turno varchar(255) NOT NULL,
	cmo_ds_pdv bpchar(3) NOT NULL,
	cmo_dt_movimento date NULL,
	cmo_vl_valor numeric(18,2) NULL,
	cmo_ds_operador bpchar(5) NOT NULL,
	cmo_fl_tipo bpchar(1) NOT NULL,
	cmo_bl_fundo_caixa bool NOT NULL DEFAULT false,
	cmo_fl_tipo_documento bpchar(1) NULL,
	cmo_ds_documento varchar(20) NULL,
	cmo_ds_pdv_referencia bpchar(3) NULL,
	CONSTRAINT caixa_movimento_pkey PRIMARY KEY (cmo_cd_controle)
)
--@ 1394
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_ibs_classi_trib varchar(10)
--@ 1395
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ptp_vl_pr_bc_cofins_saida numeric(15,4)
--@ 1396
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pcx_bl_bloq_bico_qtd_aberto bool DEFAULT false
--@ 1397
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_bc_ibs numeric(18,2) NOT NULL DEFAULT 0
--@ 1398
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_ds_unidade_medida_etiqueta varchar(100)
--@ 1399
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS cer_cd_versao int4
--@ 1400
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_aliquota_efetiva_ibs numeric(18,4) NOT NULL DEFAULT 0
--@ 1401
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_preco_unidade_medida numeric(15,4)
--@ 1402
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ts_evento timestamp
--@ 1403
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_ibs numeric(18,3) NOT NULL DEFAULT 0
--@ 1404
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_ad_rem_cbs numeric(15,4)
--@ 1405
CREATE TABLE IF NOT EXISTS public.cartao_preco (
	crp_ds_produto_referencia varchar(5) NOT NULL,
	crp_vl_preco numeric(18,3) NOT NULL,
	crp_ds_cartao varchar(16) NOT NULL,
	crp_cd_cartao_preco serial NOT NULL,
	crp_fl_tipo_preco bpchar(1) NOT NULL DEFAULT 'V',
	crp_fl_tipo_transacao bpchar(1) NULL,
	CONSTRAINT cartao_preco_pkey PRIMARY KEY (crp_cd_cartao_preco)
)
--@ 1406
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS itk_ds_token_rti_gotas varchar(1000)
--@ 1407
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_ad_rem_cbs numeric(18,6) NOT NULL DEFAULT 0
--@ 1408
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_ad_rem_ibs numeric(15,4)
--@ 1409
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pfi_cd_crt int4
--@ 1410
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_ad_rem_cbs numeric(18,2) NOT NULL DEFAULT 0
--@ 1411
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ctp_cd_cbs_ibs_classi_trib int4
--@ 1412
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS pcx_bl_pontua_resgate bool DEFAULT false
--@ 1413
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_ad_rem_ibs numeric(18,6) NOT NULL DEFAULT 0
--@ 1414
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_custo_unitario numeric(15,4)
--@ 1415
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ts_inicio_integracao timestamp
--@ 1416
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_ad_rem_ibs numeric(18,2) NOT NULL DEFAULT 0
--@ 1417
CREATE TABLE IF NOT EXISTS public.tabela_preco (
	prt_cd_produto_tabela int4 NOT NULL,
	prt_ds_produto_tabela varchar(60) NOT NULL,
	prt_ds_md5 varchar(32) NOT NULL,
	prt_bl_ativo bool NOT NULL DEFAULT true,
	CONSTRAINT PK_TABELA_PRECO PRIMARY KEY (prt_cd_produto_tabela)
)
--@ 1418
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_custo_medio numeric(15,4)
--@ 1419
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_aliquota_cbs numeric(18,4) NOT NULL DEFAULT 0
--@ 1420
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS bcc_dt_data_final_br date
--@ 1421
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_aliquota_ibs numeric(18,4) NOT NULL DEFAULT 0
--@ 1422
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS aud_ds_uf varchar(100)
--@ 1423
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_reducao_aliquota numeric(18,4) NOT NULL DEFAULT 0
--@ 1424
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS aud_ds_ncm varchar(100)
--@ 1425
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_reducao_aliquota_ibs numeric(18,4) NOT NULL DEFAULT 0
--@ 1426
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS aud_ds_descricao_anp varchar(100)
--@ 1427
ALTER TABLE public.itemped ALTER COLUMN vei_vl_bc_icms_efet DROP DEFAULT
--@ 1428
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS aud_cd_versao int4
--@ 1429
CREATE TABLE IF NOT EXISTS public.tabela_preco_produto (
	ptp_cd_tabela_preco_produto serial NOT NULL,
	ptp_cd_produto_tabela int4 NOT NULL,
	ptp_cd_produto int4 NOT NULL,
	ptp_vl_preco numeric(18,3) NOT NULL,
	ptp_fl_tipo bpchar(1) NOT NULL,
	transacao int4 NOT NULL DEFAULT 0,
	CONSTRAINT tabela_preco_produto_pkey PRIMARY KEY (ptp_cd_tabela_preco_produto)
)
--@ 1430
ALTER TABLE public.itemped ALTER COLUMN vei_vl_pr_icms_efet DROP DEFAULT
--@ 1431
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pci_ds_informacao_complementar varchar(100)
--@ 1432
CREATE SEQUENCE IF NOT EXISTS public.itemped_seq
--@ 1433
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS bcc_dt_data_inicial_br date
--@ 1434
ALTER TABLE public.itemped ALTER COLUMN vei_cd_itemped SET DEFAULT nextval('public.itemped_seq'::regclass)
--@ 1435
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pci_ds_info_adicional_fisco varchar(100)
--@ 1436
CREATE SEQUENCE IF NOT EXISTS public.itemped_kit
--@ 1437
update public.produtos set pun_bl_ducha = false where pun_bl_ducha is null
--@ 1438
CREATE INDEX IF NOT EXISTS idx_itemped_vei_cd_itemped ON public.itemped USING btree (vei_cd_itemped)
--@ 1439
COMMENT ON COLUMN public.produtos.pti_vl_pr_red_bc_icms_st IS 'Valor pr red bc icms st'
--@ 1440
CREATE INDEX IF NOT EXISTS idx_itemped_pedido ON public.itemped USING btree (pedido)
--@ 1441
COMMENT ON COLUMN public.produtos.aud_cd_versao IS 'Código versao'
--@ 1442
COMMENT ON COLUMN public.produtos.pun_vl_custo_medio IS 'Valor custo medio'
--@ 1443
COMMENT ON COLUMN public.produtos.ptc_vl_pr_bc_ir IS 'Valor pr bc ir'
--@ 1444
COMMENT ON COLUMN public.produtos.pro_pr_mono_icms_ret IS 'Percentual mono icms ret'
--@ 1445
COMMENT ON COLUMN public.produtos.pti_vl_pr_red_bc_icms IS 'Valor pr red bc icms'
--@ 1446
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_km_troca_oleo int4
--@ 1447
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_dt_troca_oleo date
--@ 1448
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_nsu_origem_kmv varchar(60)
--@ 1449
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_cpf_kmv varchar
--@ 1450
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_nsu_kmv varchar
--@ 1451
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_bl_gerar_cashback bool NOT NULL DEFAULT false
--@ 1452
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_js_atendimento_jetoil text
--@ 1453
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_uuid uuid NOT NULL DEFAULT uuid_generate_v4()
--@ 1454
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_codigo_posto_aki varchar(10)
--@ 1455
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_servidor_posto_aki varchar(30)
--@ 1456
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_vl_iss numeric(18,3)
--@ 1457
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_simples_faturamento int4
--@ 1458
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_js_validacao_voucher varchar
--@ 1459
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_vl_desconto_final numeric(18,3)
--@ 1460
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_vl_acrescimo_final numeric(18,3)
--@ 1461
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_delivery_venda int4
--@ 1462
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_fl_nota_status bpchar(1) DEFAULT 'N'
--@ 1463
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS vmp_ds_id_transacao varchar(200)
--@ 1464
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS vmp_ds_id_transacao_cancelada varchar(200)
--@ 1465
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_transacao_poshcash varchar(100)
--@ 1466
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_id_venda_charrua int4
--@ 1467
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_js_voucher_charrua jsonb
--@ 1468
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_vl_pontos_premmia numeric(18,2)
--@ 1469
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_js_pro_frotas varchar
--@ 1470
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS venda_resgate_pontos bool NOT NULL DEFAULT false
--@ 1471
CREATE INDEX IF NOT EXISTS idx_pedido_clie ON public.pedido USING btree (clie)
--@ 1472
CREATE INDEX IF NOT EXISTS idx_pedido_finalizado_venda ON public.pedido USING btree (ven_fl_pedido_finalizado, COALESCE(ven_cd_venda, 0))
--@ 1473
CREATE INDEX IF NOT EXISTS idx_pedido_finalizado_situ ON public.pedido USING btree (ven_fl_pedido_finalizado, situ)
--@ 1474
CREATE INDEX IF NOT EXISTS idx_pedido_pendente ON public.pedido USING btree (integracaoweb, ven_fl_pedido_finalizado) WHERE ((situ IS NULL) AND (ven_fl_pedido_finalizado = 'S'))
--@ 1475
DROP INDEX IF EXISTS public.idx_pedido_km
--@ 1476
DROP INDEX IF EXISTS public.idx_pedido_integracaoweb
--@ 1477
DROP INDEX IF EXISTS public.idx_pedido_dtem_turno_pdv
--@ 1478
CREATE INDEX IF NOT EXISTS idx_pedido_integracaoweb ON public.pedido USING btree (integracaoweb)
--@ 1479
CREATE INDEX IF NOT EXISTS idx_pedido_dtem_turno_pdv ON public.pedido USING btree (dtem, turno, pdv)
--@ 1480
ALTER TABLE public.descontos DROP COLUMN IF EXISTS ppi_fl_bc_preco_venda
--@ 1481
ALTER TABLE public.formaspagrecebida DROP COLUMN IF EXISTS vep_js_pro_frotas
--@ 1482
CREATE OR REPLACE FUNCTION public.fn_pdv_limpar_credenciais_conecta()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
BEGIN
	IF NEW.pdv_cd_componente_ipiranga IS DISTINCT FROM OLD.pdv_cd_componente_ipiranga THEN
		NEW.pdv_ds_client_id := NULL;
		NEW.pdv_ds_client_secret := NULL;
		NEW.pdv_ds_token_ipp := NULL;
		NEW.pdv_ts_token_ipp := NULL;
		NEW.pdv_ds_session_code := NULL;
		NEW.pdv_dt_validade_session_code := NULL;
	END IF;
	RETURN NEW;
END;
$function$
--@ 1483
CREATE OR REPLACE TRIGGER trg_pdv_limpar_credenciais_conecta BEFORE UPDATE ON public.pdv FOR EACH ROW EXECUTE FUNCTION public.fn_pdv_limpar_credenciais_conecta();
--@ 1484
ALTER TABLE public.promocao_beneficio ADD COLUMN IF NOT EXISTS prb_vl_desconto numeric(18,2)
--@ 1485
ALTER TABLE public.promocao_beneficio ADD COLUMN IF NOT EXISTS prb_bl_desconto_percentual boolean NOT NULL DEFAULT false
--@ 1486
CREATE INDEX IF NOT EXISTS idx_tabela_preco_cliente_tpc_cd_cliente ON public.tabela_preco_cliente USING btree (tpc_cd_cliente, tpc_cd_produto_tabela)
--@ 1487
CREATE INDEX IF NOT EXISTS idx_creditoscliente_val_cd_vale ON public.creditoscliente USING btree (val_cd_vale)
--@ 1488
CREATE INDEX IF NOT EXISTS idx_clientes_idt ON public.clientes USING btree (idt)
--@ 1489
CREATE INDEX IF NOT EXISTS idx_clientes_cli_cod_a ON public.clientes USING btree (cli_cod_a)
--@ 1490
CREATE INDEX IF NOT EXISTS idx_produtos_codpro ON public.produtos USING btree (codpro)
--@ 1491
CREATE INDEX IF NOT EXISTS idx_itemped_codpec ON public.itemped USING btree (codpec)
--@ 1492
CREATE INDEX IF NOT EXISTS idx_pedido_codi ON public.pedido USING btree (codi)
--@ 1493
CREATE INDEX IF NOT EXISTS idx_grupos_idt ON public.grupos USING btree (idt)
--@ 1494
CREATE INDEX IF NOT EXISTS idx_produto_cbarra_codproduto ON public.produto_cbarra USING btree (codproduto)
--@ 1495
CREATE INDEX IF NOT EXISTS idx_produtos_insumos_codpro_composto ON public.produtos_insumos USING btree (codpro_composto)
--@ 1496
CREATE INDEX IF NOT EXISTS idx_produto_complementos_pcm_cd_produto ON public.produto_complementos USING btree (pcm_cd_produto)
--@ 1497
CREATE INDEX IF NOT EXISTS idx_produto_observacoes_preparo_pop_cd_produto ON public.produto_observacoes_preparo USING btree (pop_cd_produto)
--@ 1498
CREATE INDEX IF NOT EXISTS idx_produto_aliq_efetiva_pae_cd_produto ON public.produto_aliq_efetiva USING btree (pae_cd_produto)
--@ 1499
CREATE INDEX IF NOT EXISTS idx_tribut_icms_aliq_efetiva_tia_cd_produto_tribut_icms ON public.tribut_icms_aliq_efetiva USING btree (tia_cd_produto_tribut_icms)
--@ 1500
CREATE INDEX IF NOT EXISTS idx_agregado_codcf ON public.agregado USING btree (codcf)
--@ 1501
CREATE INDEX IF NOT EXISTS idx_cliente_motorista_codigo_cliente ON public.cliente_motorista USING btree (codigo_cliente)
--@ 1502
CREATE INDEX IF NOT EXISTS idx_clientes_prazo_cliente ON public.clientes_prazo USING btree (cliente)
--@ 1503
CREATE INDEX IF NOT EXISTS idx_clientes_produtos_cliente ON public.clientes_produtos USING btree (cliente)
--@ 1504
CREATE INDEX IF NOT EXISTS idx_cliente_motorista_idt ON public.cliente_motorista USING btree (idt)
