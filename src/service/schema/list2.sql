-- Schema script list 2: positions 627-879.
-- Each entry follows its "--@ <position>" marker line; the final newline is not part of it.
--@ 627
CREATE TABLE IF NOT EXISTS public.centro_custo_cliente (
	ccc_cd_centro_custo_cliente int4 NOT NULL,
	ccc_cd_cliente int4 NOT NULL,
	ccc_cd_centro_custo int4 NOT NULL,
	CONSTRAINT centro_custo_cliente_pkey PRIMARY KEY (ccc_cd_centro_custo_cliente)
)
--@ 628
CREATE TABLE IF NOT EXISTS public.centro_custo_produto (
	ccp_cd_centro_custo_produto int4 NOT NULL,
	ccp_cd_produto int4 NOT NULL,
	ccp_cd_centro_custo int4 NOT NULL,
	CONSTRAINT centro_custo_produto_pkey PRIMARY KEY (ccp_cd_centro_custo_produto)
)
--@ 629
CREATE TABLE IF NOT EXISTS public.cliente_centro_custo (
	ccc_cd_cliente_centro_custo int4 NOT NULL,
	ccc_cd_cliente int4 NOT NULL,
	ccc_ds_descricao varchar(255) NOT NULL
)
--@ 630
CREATE TABLE IF NOT EXISTS public.cliente_grupo (
	cgr_cd_cliente_grupo serial NOT NULL,
	cgr_ds_cliente_grupo varchar(100) NULL,
	CONSTRAINT cliente_grupo_pkey PRIMARY KEY (cgr_cd_cliente_grupo)
)
--@ 631
CREATE TABLE IF NOT EXISTS public.cliente_grupo_cliente (
	cgc_cd_cliente_grupo_cliente serial NOT NULL,
	cgc_cd_cliente int4 NULL,
	CONSTRAINT cliente_grupo_cliente_pkey PRIMARY KEY (cgc_cd_cliente_grupo_cliente)
)
--@ 632
CREATE TABLE IF NOT EXISTS public.cliente_veiculo_motorista (
	cvm_cd_cliente_veiculo_motorist int4 NOT NULL,
	cvm_cd_cliente_veiculo int4 NOT NULL,
	cvm_ds_placa varchar(8) NOT NULL,
	cvm_ds_cliente_referencia varchar(6) NOT NULL,
	cvm_cd_cliente_motorista int4 NOT NULL
)
--@ 633
CREATE TABLE IF NOT EXISTS public.cliente_veiculo_produto (
	cpv_cd_cliente_veiculo_produto int4 NOT NULL,
	cvp_cd_cliente_veiculo int4 NOT NULL,
	cvp_ds_placa varchar(8) NOT NULL,
	cvp_ds_cliente_referencia varchar(6) NOT NULL,
	cvp_ds_produto_referencia varchar(6) NOT NULL
)
--@ 634
CREATE TABLE IF NOT EXISTS public.controle_estacionamento (
	cre_cd_controle_estacionamento serial NOT NULL,
	cre_cd_produto int4 NULL,
	CONSTRAINT controle_estacionamento_pk PRIMARY KEY (cre_cd_controle_estacionamento),
	CONSTRAINT controle_estacionamento_produtos_fk FOREIGN KEY (cre_cd_produto) REFERENCES public.produtos (idt)
)
--@ 635
CREATE TABLE IF NOT EXISTS public.controle_estacionamento_tempo (
	crt_cd_de int4 NULL,
	crt_cd_ate int4 NULL,
	crt_vl_valor numeric(18,2) NULL,
	crt_cd_controle_est_tempo int4 NOT NULL,
	CONSTRAINT controle_estacionamento_tempo_pk PRIMARY KEY (crt_cd_controle_est_tempo)
)
--@ 636
CREATE TABLE IF NOT EXISTS public.funcionario_cargo_grupo (
	fcg_cd_funcionario_cargo_grupo serial NOT NULL,
	fcg_cd_funcionario_cargo VARCHAR(10) NOT NULL,
	CONSTRAINT funcionario_cargo_grupo_pkey PRIMARY KEY (fcg_cd_funcionario_cargo_grupo)
)
--@ 637
CREATE TABLE IF NOT EXISTS public.funcionario_vinculo_pdv (
	fpv_cd_funcionario int4 NOT NULL,
	fpv_cd_pdv int4 NOT NULL
)
--@ 638
ALTER TABLE public.operacoes ADD COLUMN IF NOT EXISTS documento varchar(100)
--@ 639
CREATE TABLE IF NOT EXISTS public.integracao_prazo (
	inp_cd_integracao_prazo serial NOT NULL,
	inp_cd_integracao int4 NULL,
	inp_pra_ds_referencia varchar(100) NULL,
	inp_pra_ds_tipo varchar(100) NULL,
	inp_tipo_pagamento varchar(100) NULL,
	inp_ds_descricao varchar(100) NULL,
	inp_cd_id_envio int4 NULL,
	inp_ds_id_envio varchar(100) NULL,
	inp_ds_descricao_envio varchar(100) NULL,
	imp_vl_valor numeric(15,4) NULL,
	inp_ds_atalho varchar(100) NULL,
	inp_ds_tipo_pagamento varchar(100) NULL,
	CONSTRAINT integracao_prazo_pkey PRIMARY KEY (inp_cd_integracao_prazo)
)
--@ 640
CREATE TABLE IF NOT EXISTS public.plano_conta_transacao (
	pct_cd_plano_conta_transacao int4 NOT NULL,
	pct_cd_plano_conta_gerencial int4 NULL,
	pct_fl_tipo bpchar(1) NULL,
	pct_ds_tipo varchar(60) NOT NULL,
	CONSTRAINT plano_conta_transacao_pkey PRIMARY KEY (pct_cd_plano_conta_transacao)
)
--@ 641
create table public.PRAZO_PARCELAMENTO( PPR_CD_PRAZO_PARCELAMENTO int4 not null, PPR_CD_PRAZO int4 not null, PPR_CD_PARCELA int4 not null, PPR_CD_QTD_DIAS int4 not null); 
--@ 642
CREATE TABLE IF NOT EXISTS public.prazo_tabela_preco (
	ptb_cd_prazo_tabela_preco int4 NOT NULL,
	ptb_ds_prazo_tabela_preco varchar(60) NOT NULL,
	ptb_ds_referencia varchar(5) NOT NULL,
	ptb_cd_usuario int4 NOT NULL,
	ptb_ts_evento timestamp NOT NULL DEFAULT now(),
	ptb_ts_validade_inicial timestamptz NULL,
	ptb_ts_validade_final timestamptz NULL,
	CONSTRAINT prazo_tabela_preco_pkey PRIMARY KEY (ptb_cd_prazo_tabela_preco)
)
--@ 643
CREATE TABLE IF NOT EXISTS public.premiacao_prazo (
	prp_cd_premiacao_prazo serial NOT NULL,
	prp_cd_premiacao_acumulada int4 NOT NULL,
	CONSTRAINT premiacao_prazo_pkey PRIMARY KEY (prp_cd_premiacao_prazo),
	CONSTRAINT premiacao_prazo_prp_cd_premiacao_acumulada_fkey FOREIGN KEY (prp_cd_premiacao_acumulada) REFERENCES public.premiacao_acumulada(pac_cd_premiacao_acumulada)
)
--@ 644
CREATE TABLE IF NOT EXISTS public.premiacao_produto_resgate (
	ppr_cd_premiacao_produto_resgate serial NOT NULL,
	ppr_cd_premiacao_acumulada int4 NOT NULL,
	CONSTRAINT premiacao_produto_resgate_pkey PRIMARY KEY (ppr_cd_premiacao_produto_resgate)
)
--@ 645
CREATE TABLE IF NOT EXISTS public.produto_localizacao (
	plo_cd_localizacao int4 NOT NULL,
	plo_cd_unidade_negocio int4 NOT NULL,
	plo_ds_localizacao varchar(60) NOT NULL,
	CONSTRAINT localizacao_pkey PRIMARY KEY (plo_cd_localizacao)
)
--@ 646
CREATE TABLE IF NOT EXISTS public.produto_localizacao_item (
	pli_cd_localizacao_item int4 NOT NULL,
	pli_cd_localizacao int4 NOT NULL,
	pli_cd_produto int4 NOT NULL,
	CONSTRAINT localizacao_item_pkey PRIMARY KEY (pli_cd_localizacao_item)
)
--@ 647
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS codprooriginal varchar(100)
--@ 648
ALTER TABLE public.administradora ALTER COLUMN for_ds_cnpj TYPE varchar(20)
--@ 649
ALTER TABLE public.afericao ADD COLUMN IF NOT EXISTS afe_cd_id_descontinuidade int4
--@ 650
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_ds_codigo varchar(100)
--@ 651
ALTER TABLE public.agregado ADD COLUMN IF NOT EXISTS clv_cd_cliente_veiculo int4
--@ 652
ALTER TABLE public.alteracao_preco_cartao ADD COLUMN IF NOT EXISTS apc_cd_concentrador int4
--@ 653
ALTER TABLE public.bombas ALTER COLUMN bic_ds_sensor_idf TYPE varchar(100)
--@ 654
ALTER TABLE public.bombas_substituicao ADD COLUMN IF NOT EXISTS enviado bpchar(1)
--@ 655
ALTER TABLE public.caixa_movimento ADD COLUMN IF NOT EXISTS cmo_vl_cartao numeric(18,2)
--@ 656
ALTER TABLE EMPRESA add column rep_ds_contato_suporte varchar(15)
--@ 657
ALTER TABLE public.carta ADD COLUMN IF NOT EXISTS cta_vl_peso_chegada int4
--@ 658
ALTER TABLE public.cartao_preco ADD COLUMN IF NOT EXISTS crp_ds_prazo_referencia varchar(3)
--@ 659
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_fl_tipo_transacao bpchar(1) DEFAULT 'N'
--@ 660
ALTER TABLE public.centrocusto ALTER COLUMN centcu TYPE varchar(60)
--@ 661
ALTER TABLE public.cfop ADD COLUMN IF NOT EXISTS cfo_ds_md5 varchar(35)
--@ 662
ALTER TABLE public.cheque_troco_caixa ADD COLUMN IF NOT EXISTS ctv_ts_evento timestamp NOT NULL DEFAULT now()
--@ 663
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_CD_PRODUTO_SUB_GRUPO INTEGER
--@ 664
ALTER TABLE public.chequesd ADD COLUMN IF NOT EXISTS chp_cd_pdv int4
--@ 665
ALTER TABLE public.cliente_premiacao ALTER COLUMN cpr_ds_referencia_produto TYPE varchar(5)
--@ 666
ALTER TABLE public.cliente_premiacao_acumulada ADD COLUMN IF NOT EXISTS cpa_fl_bc_preco_venda bpchar(1) DEFAULT 'P'
--@ 667
ALTER TABLE public.clientes ALTER COLUMN cli_ds_complemento TYPE varchar(100)
--@ 668
ALTER TABLE public.complementos ALTER COLUMN cpm_ds_md5 TYPE varchar(35)
--@ 669
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_bl_sincronizar_idf bool DEFAULT false
--@ 670
ALTER TABLE public.configpista ADD COLUMN IF NOT EXISTS pdc_fl_situacao_chave bpchar(1) DEFAULT 'N'
--@ 671
ALTER TABLE public.conta ADD COLUMN IF NOT EXISTS con_bl_sangria_cofre bool NOT NULL DEFAULT false
--@ 672
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_vl_de numeric(15,3)
--@ 673
ALTER TABLE public.empresa ALTER COLUMN unn_ds_versao_ibpt TYPE varchar(100)
--@ 674
ALTER TABLE IF EXISTS preco_especial RENAME TO PRECO_ESPECIAL_INDIVIDUAL
--@ 675
ALTER TABLE public.fechabomba ADD COLUMN IF NOT EXISTS turno bpchar(10)
--@ 676
ALTER TABLE public.preco_programado ADD COLUMN IF NOT EXISTS app_vl_tabela_preco numeric(18,3)
--@ 677
ALTER TABLE public.fidelidade ADD COLUMN IF NOT EXISTS fdf_ds_url_envio_produtos text
--@ 678
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS nota_base64 text
--@ 679
ALTER TABLE public.formaspagrecebida ADD COLUMN IF NOT EXISTS vep_cd_parcelas int4
--@ 680
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_fl_expira_senha bpchar(1) DEFAULT 'N'
--@ 681
ALTER TABLE public.grupos ALTER COLUMN pgr_ds_md5 TYPE varchar(35)
--@ 682
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_mono_icms_ret numeric(18,2)
--@ 683
ALTER TABLE public.medidor_tanque ALTER COLUMN med_ds_rede TYPE varchar(100)
--@ 684
ALTER TABLE public.nfce ADD COLUMN IF NOT EXISTS nfc_cd_serie int4
--@ 685
ALTER TABLE public.operacoes ADD COLUMN IF NOT EXISTS informacoes text
--@ 686
precoespecial 
--@ 687
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_componente_ipiranga int4
--@ 688
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_pdv_gerou_venda int4
--@ 689
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_itemped int4
--@ 690
ALTER TABLE public.prazos ALTER COLUMN nompra TYPE varchar(100)
--@ 691
ALTER TABLE public.pre_pago ADD COLUMN IF NOT EXISTS pre_tx_obs text
--@ 692
ALTER TABLE public.preco_especial_individual ADD COLUMN IF NOT EXISTS transacao int4 NOT NULL DEFAULT 0
--@ 693
ALTER TABLE public.preco_programado ADD COLUMN IF NOT EXISTS app_vl_tabela_preco_anterior numeric(18,3)
--@ 694
ALTER TABLE public.premiacao_acumulada ADD COLUMN IF NOT EXISTS pac_cd_saldo_negativo int4 NOT NULL DEFAULT 0
--@ 695
ALTER TABLE public.produto_complementos ADD COLUMN IF NOT EXISTS pcm_cd_complemento int4 NOT NULL
--@ 696
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_cd_tipo_componente int4
--@ 697
ALTER TABLE public.produtos_insumos ADD COLUMN IF NOT EXISTS prk_cd_rateio int4
--@ 698
ALTER TABLE public.promocao ADD COLUMN IF NOT EXISTS prm_bl_desconto_percentual bool DEFAULT false
--@ 699
ALTER TABLE public.restaurante_pedido_impressora ADD COLUMN IF NOT EXISTS rpi_ds_funcionario varchar(100)
--@ 700
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS san_vl_atual_troco_troca_val numeric(15,4)
--@ 701
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_base_calc_icms numeric(18,3)
--@ 702
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS cre_ts_coleta timestamp
--@ 703
ALTER TABLE public.sat ADD COLUMN IF NOT EXISTS sat_cd_numero_cancelamento int4
--@ 704
ALTER TABLE public.sat_equipamento ADD COLUMN IF NOT EXISTS sae_cd_idt int4
--@ 705
ALTER TABLE public.sintegrareg60m ADD COLUMN IF NOT EXISTS integracaoweb bpchar(1)
--@ 706
ALTER TABLE public.suprimento ADD COLUMN IF NOT EXISTS cmo_ds_historico varchar(100)
--@ 707
ALTER TABLE public.tabela_preco_cliente ADD COLUMN IF NOT EXISTS tpc_cd_cliente int4 NOT NULL
--@ 708
ALTER TABLE public.tabela_preco_produto ADD COLUMN IF NOT EXISTS ptp_fl_bc_preco_venda bpchar(1) NULL DEFAULT 'P'
--@ 709
ALTER TABLE public.tanques ADD COLUMN IF NOT EXISTS prl_ds_produto_lmc varchar(60)
--@ 710
ALTER TABLE public.vale_funcionario ADD COLUMN IF NOT EXISTS vlf_pdv varchar(100)
--@ 711
CREATE INDEX IF NOT EXISTS idx_fechacaixa_dtmov ON public.fechacaixa USING btree (dtmov)
--@ 712
CREATE UNIQUE INDEX IF NOT EXISTS tabela_preco_prazo_prazo_tabela ON public.tabela_preco_prazo USING btree (tpp_cd_produto_tabela, tpp_cd_prazo)
--@ 713
ALTER TABLE CONFIGPISTA ADD COLUMN IF NOT EXISTS PDC_CD_PDV_CONFIGURACAO INTEGER
--@ 714
ALTER TABLE public.restaurante DROP CONSTRAINT IF EXISTS restaurante_ck_data
--@ 715
ALTER TABLE public.pafecf_e2 DROP CONSTRAINT IF EXISTS pafecf_e2_pkey
--@ 716
ALTER TABLE public.centro_custo_cliente ADD COLUMN IF NOT EXISTS ccc_ds_referencia varchar(8) NOT NULL
--@ 717
ALTER TABLE public.centro_custo_produto DROP CONSTRAINT IF EXISTS centro_custo_produto_pkey
--@ 718
ALTER TABLE public.cliente_veiculo_produto ADD COLUMN IF NOT EXISTS cvp_ds_produto_referencia varchar(100)
--@ 719
ALTER TABLE public.controle_estacionamento ADD COLUMN IF NOT EXISTS cre_ds_md5 varchar
--@ 720
ALTER TABLE public.controle_estacionamento_tempo ADD COLUMN IF NOT EXISTS crt_cd_controle_estacionamento int4 NULL CONSTRAINT controle_estacionamento_tempo_controle_estacionamento_fk REFERENCES public.controle_estacionamento (cre_cd_controle_estacionamento)
--@ 721
ALTER TABLE public.funcionario_cargo_grupo ADD COLUMN IF NOT EXISTS fcg_cd_produto_grupo int4 NOT NULL
--@ 722
ALTER TABLE public.funcionario_vinculo_pdv ADD COLUMN IF NOT EXISTS fpv_cd_funcionario_pdv int4 NOT NULL
--@ 723
ALTER TABLE public.integracao_prazo ADD COLUMN IF NOT EXISTS inp_cd_tipo_fidelidade int4
--@ 724
ALTER TABLE public.premiacao_produto_resgate ADD COLUMN IF NOT EXISTS ppr_cd_produto int4 NOT NULL
--@ 725
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_vinculo_novo_cliente bool NOT NULL DEFAULT false
--@ 726
ALTER TABLE public.produto_localizacao ADD COLUMN IF NOT EXISTS plo_ds_md5 varchar(35) NOT NULL
--@ 727
ALTER TABLE public.produto_localizacao_item ADD COLUMN IF NOT EXISTS pli_ds_md5 varchar(35) NOT NULL
--@ 728
CREATE INDEX IF NOT EXISTS idx_abastecimentos_controle ON public.abastecimentos USING btree (controle)
--@ 729
ALTER TABLE public.administradora ALTER COLUMN bandeira_tef_configurada TYPE bpchar(1)
--@ 730
ALTER TABLE public.afericao ADD COLUMN IF NOT EXISTS afe_ds_motivo varchar(100)
--@ 731
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_fl_ativo bpchar(1) DEFAULT 'N'
--@ 732
ALTER TABLE public.carta ADD COLUMN IF NOT EXISTS cta_js_dados_calculo text
--@ 733
ALTER TABLE public.cartao_preco ADD COLUMN IF NOT EXISTS cpp_fl_bc_preco_venda bpchar(1) NOT NULL DEFAULT 'P'
--@ 734
ALTER TABLE public.cartes ALTER COLUMN autoriza TYPE varchar(50)
--@ 735
precoespecial2
--@ 736
CREATE UNIQUE INDEX IF NOT EXISTS cheque_troco_caixa_ctv_cd_cheque_idx ON public.cheque_troco_caixa USING btree (ctv_cd_cheque, ctv_cd_caixa)
--@ 737
ALTER TABLE public.cliente_premiacao_acumulada ADD COLUMN IF NOT EXISTS cpa_vl_resgate_maximo numeric(18,3) NOT NULL DEFAULT 0
--@ 738
ALTER TABLE PDV ADD COLUMN IF NOT EXISTS PDV_DS_MD5 VARCHAR(35)
--@ 739
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_cd_quant_prod_distintos int4
--@ 740
ALTER TABLE public.complementos ADD COLUMN IF NOT EXISTS cpm_bl_gratuito bool NOT NULL DEFAULT false
--@ 741
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_cd_limite_descontinuidade int4 DEFAULT 2000
--@ 742
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_vl_ate numeric(15,3)
--@ 743
preco especial 3 
--@ 744
preco especial 4
--@ 745
ALTER TABLE public.empresa ALTER COLUMN unn_ds_versao_anp TYPE varchar(100)
--@ 746
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_ds_assinatura_base64 text
--@ 747
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_dt_expira_senha date
--@ 748
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_bl_cash_back bool DEFAULT false
--@ 749
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_iss numeric(18,3)
--@ 750
ALTER TABLE public.medidor_tanque ADD COLUMN IF NOT EXISTS med_ds_ip varchar(100)
--@ 751
ALTER TABLE public.nfce ADD COLUMN IF NOT EXISTS nfc_tx_xml_cancelamento text
--@ 752
ALTER TABLE public.tabela_preco ADD COLUMN IF NOT EXISTS prt_ds_dias_permitidos varchar(7) NOT NULL DEFAULT '1234567'
--@ 753
COMMENT ON COLUMN public.operacoes.informacoes IS 'Campo informacoes'
--@ 754
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_impressora_disparo int4
--@ 755
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_fl_pedido_finalizado bpchar(1) NOT NULL DEFAULT 'N'
--@ 756
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_cd_prazo_tabela_preco int4
--@ 757
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_cd_qtd_km int4
--@ 758
update public.promocao set prm_bl_desconto_percentual = false where prm_bl_desconto_percentual is null
--@ 759
ALTER TABLE public.sangria_caixa ADD COLUMN IF NOT EXISTS cre_vl_vale numeric(15,4)
--@ 760
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS san_vl_atual_transferencia numeric(15,4)
--@ 761
ALTER TABLE public.sat_equipamento ADD COLUMN IF NOT EXISTS sae_ds_mfe_chave_requisicao varchar(100)
--@ 762
ALTER TABLE public.suprimento ADD COLUMN IF NOT EXISTS cmo_cd_plano_conta int4
--@ 763
CREATE UNIQUE INDEX IF NOT EXISTS tabela_preco_cliente_tabela ON public.tabela_preco_cliente USING btree (tpc_cd_produto_tabela, tpc_cd_cliente)
--@ 764
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS red_cd_servidor_perfil int4
--@ 765
 
--@ 766
CREATE INDEX IF NOT EXISTS idx_tabela_preco_produto_ptp_cd_produto_ptp_fl_tipo ON public.tabela_preco_produto USING btree (ptp_cd_produto, ptp_fl_tipo, ptp_cd_produto_tabela)
--@ 767
ALTER TABLE public.vale_funcionario ADD COLUMN IF NOT EXISTS vlf_funcionario_gerador varchar(100)
--@ 768
CREATE INDEX IF NOT EXISTS idx_fechacaixa_fechado ON public.fechacaixa USING btree (fechado)
--@ 769
CREATE INDEX IF NOT EXISTS idx_tabela_preco_prazo_tpp_cd_produto_tabela ON public.tabela_preco_prazo USING btree (tpp_cd_produto_tabela)
--@ 770
ALTER TABLE public.restaurante ADD CONSTRAINT restaurante_ck_data CHECK (data_fechamento IS NULL OR data_fechamento >= data_abertura)
--@ 771
ALTER TABLE public.centro_custo_cliente DROP CONSTRAINT IF EXISTS centro_custo_cliente_pkey
--@ 772
ALTER TABLE public.centro_custo_produto ADD CONSTRAINT centro_custo_produto_pkey PRIMARY KEY (ccp_cd_centro_custo_produto)
--@ 773
ALTER TABLE public.integracao_prazo ADD COLUMN IF NOT EXISTS inp_ds_ordem varchar(100)
--@ 774
CREATE INDEX IF NOT EXISTS idx_abastecimentos_motivo_erro ON public.abastecimentos USING btree (motivo_erro)
--@ 775
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_fl_permite_troco bpchar(1) NOT NULL DEFAULT 'S'
--@ 776
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bom_ds_referencia varchar(100)
--@ 777
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_centro_custo int4
--@ 778
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS numero_vale int8
--@ 779
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_agrupar_itens_nfe bpchar(1) DEFAULT 'N'
--@ 780
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_cd_prazo_preco_especial serial
--@ 781
 
--@ 782
 
--@ 783
ALTER TABLE public.empresa ALTER COLUMN plano_conta_despesa_uso_consumo TYPE integer USING plano_conta_despesa_uso_consumo::integer
--@ 784
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_bl_assinatura_enviada bool NOT NULL DEFAULT false
--@ 785
COMMENT ON COLUMN public.funcionarios.fun_fl_expira_senha IS 'Indicador expira senha'
--@ 786
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_iss numeric(18,3)
--@ 787
ALTER TABLE public.medidor_tanque ADD COLUMN IF NOT EXISTS med_ds_porta_socket varchar(100)
--@ 788
ALTER TABLE public.pdv ALTER COLUMN pdv_cd_impressora_disparo SET DEFAULT 0
--@ 789
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_sinaliza_acres_desc int4 NOT NULL DEFAULT 0
--@ 790
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_vl_pr_max_troco numeric(15,2)
--@ 791
ALTER TABLE public.restaurante_transferencia ADD COLUMN IF NOT EXISTS hora time
--@ 792
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_dt_ini date
--@ 793
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS san_cd_caixa_funcionario int4
--@ 794
ALTER TABLE public.sat_equipamento ALTER COLUMN sae_cd_idt SET DEFAULT 0
--@ 795
CREATE INDEX IF NOT EXISTS idx_tabela_preco_produto_ptp_fl_tipo ON public.tabela_preco_produto USING btree (ptp_fl_tipo)
--@ 796
ALTER TABLE public.centro_custo_cliente ADD CONSTRAINT centro_custo_cliente_pkey PRIMARY KEY (ccc_cd_centro_custo_cliente)
--@ 797
CREATE INDEX IF NOT EXISTS idx_abastecimentos_controle_origem ON public.abastecimentos USING btree (controle_origem)
--@ 798
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_cd_gestora int4
--@ 799
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_cd_max_abastecimentos int4
--@ 800
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS cd_prepago int4
--@ 801
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_exige_centro_custo bpchar(1) DEFAULT 'N'
--@ 802
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_mfe_estabelecimento varchar(100)
--@ 803
ALTER TABLE public.caixa_movimento ADD COLUMN IF NOT EXISTS cmo_ds_operador_referencia bpchar(5)
--@ 804
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_fl_tabela_preco varchar(1) DEFAULT 'N'
--@ 805
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS voa_cd_ordem_abastecimento varchar(36)
--@ 806
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_dt_fim date
--@ 807
ALTER TABLE public.sangria_exclusao DROP CONSTRAINT IF EXISTS sangria_exclusao_ck_data
--@ 808
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_cd_adquirente int4
--@ 809
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_bl_bloq_num_abast bool DEFAULT false
--@ 810
ALTER TABLE public.cartes ADD COLUMN IF NOT EXISTS car_ds_nsu varchar(50)
--@ 811
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_venda_como_despesa bpchar(1) DEFAULT 'N'
--@ 812
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_cd_csrt int4
--@ 813
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS viv_ds_tipo_voucher varchar(100)
--@ 814
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_uuid_motorista varchar(36)
--@ 815
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_ctg bool DEFAULT false
--@ 816
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_fl_estoque bpchar(1) DEFAULT 'N'
--@ 817
ALTER TABLE public.sangria_exclusao ADD CONSTRAINT sangria_exclusao_ck_data CHECK (dtmov IS NOT NULL)
--@ 818
ALTER TABLE public.bombas ALTER COLUMN formaspgto TYPE varchar(100)
--@ 819
CREATE INDEX IF NOT EXISTS idx_cartes_controle ON public.cartes USING btree (controle)
--@ 820
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_destaca_acresc_desconto bpchar(1) DEFAULT 'N'
--@ 821
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_hash_csrt varchar(100)
--@ 822
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS viv_ds_voucher varchar(100)
--@ 823
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_vl_horimetro numeric(18,2)
--@ 824
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS sel_ds_cod_produto varchar(100)
--@ 825
update public.bombas set bic_bl_bloq_num_abast = false where bic_bl_bloq_num_abast is null
--@ 826
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_pontuar_motoristas bpchar(1) DEFAULT 'N'
--@ 827
CREATE TABLE IF NOT EXISTS public.cliente_centro_custo (
	ccc_cd_cliente_centro_custo int4 NOT NULL,
	ccc_cd_cliente int4 NOT NULL,
	ccc_ds_descricao varchar(255) NOT NULL
)
--@ 828
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_fl_data_base_bom_para bpchar(1) DEFAULT 'N'
--@ 829
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_venda_gasfourus int4
--@ 830
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS lcm_ds_cupom varchar
--@ 831
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS sel_ds_cod_barra_principal varchar(100)
--@ 832
ALTER TABLE public.clientes ALTER COLUMN inscest TYPE varchar(100)
--@ 833
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_cd_tabela_preco_cortesia int4
--@ 834
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_preco_venda_a numeric(18,3)
--@ 835
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_cpf_cnpj_abastece varchar(100)
--@ 836
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_ds_imagem_touch varchar(100)
--@ 837
ALTER TABLE public.clientes ALTER COLUMN cgccpf TYPE varchar(100)
--@ 838
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS sel_ds_ibm varchar(100)
--@ 839
CREATE TABLE IF NOT EXISTS public.cliente_grupo (
	cgr_cd_cliente_grupo serial NOT NULL,
	cgr_ds_cliente_grupo varchar(100) NULL,
	CONSTRAINT cliente_grupo_pkey PRIMARY KEY (cgr_cd_cliente_grupo)
)
--@ 840
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_preco_venda_b numeric(18,3)
--@ 841
CREATE INDEX IF NOT EXISTS idx_pedido_integracaoweb ON public.pedido USING btree (integracaoweb)
--@ 842
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_cd_quant_compl_sem_cobr int4
--@ 843
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS ipp_js_component text
--@ 844
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_preco_venda_c numeric(18,3)
--@ 845
CREATE INDEX IF NOT EXISTS idx_pedido_dtem_turno_pdv ON public.pedido USING btree (dtem, turno, pdv)
--@ 846
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pti_cd_motivo_desoneracao int4
--@ 847
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS tlo_cd_estabelecimento int4
--@ 848
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_promocao int4
--@ 849
CREATE INDEX IF NOT EXISTS idx_pedido_ven_ds_modelo ON public.pedido USING btree (ven_ds_modelo)
--@ 850
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_pmpf numeric(15,4)
--@ 851
CREATE TABLE IF NOT EXISTS public.cliente_grupo_cliente (
	cgc_cd_cliente_grupo_cliente serial NOT NULL,
	cgc_cd_cliente int4 NULL,
	CONSTRAINT cliente_grupo_cliente_pkey PRIMARY KEY (cgc_cd_cliente_grupo_cliente)
)
--@ 852
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS tlo_ds_usuario varchar(100)
--@ 853
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_desconto_bruto numeric(18,3)
--@ 854
CREATE INDEX IF NOT EXISTS idx_pedido_km ON public.pedido USING btree (km)
--@ 855
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_pr_pmpf_estadual numeric(15,4)
--@ 856
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS tlo_ds_senha varchar(100)
--@ 857
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_acrescimo_bruto numeric(18,3)
--@ 858
CREATE INDEX IF NOT EXISTS idx_pedido_ven_cd_registro ON public.pedido USING btree (ven_cd_registro)
--@ 859
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_pr_pmpf_federal numeric(15,4)
--@ 860
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS rep_fl_integrado bpchar(1) DEFAULT 'N'
--@ 861
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_desconto_item numeric(15,4)
--@ 862
CREATE INDEX IF NOT EXISTS idx_pedido_ven_cd_pdv_gerou_venda ON public.pedido USING btree (ven_cd_pdv_gerou_venda)
--@ 863
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_bl_imprimir_expedicao bool DEFAULT false
--@ 864
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS rep_ds_nome varchar(100)
--@ 865
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_acrescimo_item numeric(15,4)
--@ 866
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_vl_preco_venda_c numeric(15,4)
--@ 867
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS rep_ds_telefone varchar(100)
--@ 868
x
--@ 869
y
--@ 870
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_red_bc_icms_efet numeric(18,4)
--@ 871
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_fl_bc_preco_venda bpchar(1) DEFAULT 'N'
--@ 872
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_desc_icms_base_piscofins bool DEFAULT false
--@ 873
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS rep_ds_link_suporte varchar(255)
--@ 874
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_client_id_club_petro varchar(200)
--@ 875
DROP VIEW IF EXISTS public.view_usuario
--@ 876
CREATE OR REPLACE VIEW public.view_usuario AS SELECT f.idt AS codigo, f.nome, split_part(trim(f.nome), ' ', 1) AS login, f.senha, f.inativo FROM public.funcionarios f
--@ 877
DELETE FROM public.configpista WHERE chave_configuracao = 'PRECO_ESPECIAL'
--@ 878
DELETE FROM public.tabela_preco_cliente WHERE tpc_cd_cliente IS NULL
--@ 879
ALTER TABLE public.subprazoadm DROP COLUMN IF EXISTS dias_estendidos
