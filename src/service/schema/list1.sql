-- Schema script list 1: the opening block (1-238, from the Firebird era) and positions 239-626.
-- Each entry follows its "--@ <position>" marker line; the final newline is not part of it.
--@ 1
ALTER TABLE EMPRESA ADD COLUMN IF NOT EXISTS IDSCRIPTVINTORA INTEGER
--@ 2
CREATE TABLE IF NOT EXISTS ANP (
	anp_ds_codigo_anp CHAR(9) NOT NULL,
	anp_ds_produto VARCHAR(95) NOT NULL,
	CONSTRAINT anp_pkey PRIMARY KEY (anp_ds_codigo_anp)
)
--@ 3
CREATE TABLE IF NOT EXISTS CARTAO_AFERICAO (
	cid_cd_cartao_identfid INTEGER NOT NULL,
	cid_ds_descricao VARCHAR(35) NOT NULL
)
--@ 4
CREATE TABLE IF NOT EXISTS CFOP (
	cfo_cd_cfop_local serial NOT NULL,
	cfo_cd_cfop INTEGER NOT NULL,
	cfo_ds_cfop VARCHAR(100) NULL,
	cfo_ds_descricao VARCHAR(100) NULL,
	cfo_cd_cfop_interestadual INTEGER NULL,
	CONSTRAINT cfop_cfo_cd_cfop_key UNIQUE (cfo_cd_cfop)
)
--@ 5
CREATE TABLE IF NOT EXISTS ESTOQUE (
	est_cd_estoque INTEGER NOT NULL,
	est_ds_estoque VARCHAR(60) NOT NULL,
	est_ds_md5 VARCHAR(35) NULL,
	est_fl_principal CHAR(1) NULL,
	idt INTEGER NOT NULL
)
--@ 6
CREATE TABLE IF NOT EXISTS FIDELIDADE (
	fdf_ds_url_envio_codigo VARCHAR(150) NOT NULL,
	fdf_ds_url_envio_venda VARCHAR(150) NOT NULL,
	fdf_ds_url_cancela_venda VARCHAR(150) NOT NULL,
	fdf_ds_descricao_fidelidade VARCHAR(50) NULL,
	fdf_ds_md5 VARCHAR(35) NULL,
	fdf_cd_fidelidade SERIAL NOT NULL,
	idt INTEGER NULL,
	fdf_ds_usuario TEXT NULL,
	fdf_ds_senha TEXT NULL,
	fdf_ds_url_gerar_token TEXT NULL,
	fdf_ds_token_fixo TEXT NULL
)
--@ 7
CREATE TABLE IF NOT EXISTS IMPRESSORA_DISPARO (
	imd_cd_impressora serial NOT NULL,
	imd_ds_porta VARCHAR(100) NOT NULL,
	imd_ds_modelo VARCHAR(100) NOT NULL,
	imd_bl_corta_papel BOOLEAN NOT NULL,
	imd_cd_espaco_linhas INTEGER NULL,
	imd_cd_linha_entre_cupons INTEGER NULL,
	imd_ds_md5 VARCHAR(35) NULL,
	CONSTRAINT impressora_disparo_pkey PRIMARY KEY (imd_cd_impressora)
)
--@ 8
CREATE TABLE IF NOT EXISTS MEDIDOR_TANQUE (
	med_cd_medidor serial NOT NULL,
	med_ds_bits_segundo VARCHAR(100) NULL,
	med_ds_bitsdados VARCHAR(100) NULL,
	med_ds_lerdescarga VARCHAR(100) NULL,
	med_ds_paridade VARCHAR(100) NULL,
	med_ds_posicao VARCHAR(100) NULL,
	med_ds_protocolo VARCHAR(100) NULL,
	med_ds_senha VARCHAR(100) NULL,
	med_ds_tempo VARCHAR(100) NULL,
	med_ds_usuario VARCHAR(100) NULL,
	med_ds_nome_base VARCHAR(100) NULL,
	med_ds_bitsparada VARCHAR(100) NULL,
	med_ds_log VARCHAR(100) NULL,
	med_fl_integracaoweb CHAR(1) NULL DEFAULT 'N',
	med_cd_idt INTEGER NULL,
	med_cd_unidade_negocio INTEGER NULL,
	CONSTRAINT medidor_tanque_pkey PRIMARY KEY (med_cd_medidor)
)
--@ 9
update RDB$RELATION_FIELDS set RDB$FIELD_SOURCE = 'SIM_NAO' where (RDB$FIELD_NAME = 'INTEGRACAOWEB') and (RDB$RELATION_NAME = 'SUPRIMENTO')
--@ 10
CREATE TABLE IF NOT EXISTS PAFECF_A2 (
	id serial NOT NULL,
	nomeforma VARCHAR(100) NULL,
	valor NUMERIC(15,4) NULL,
	datafiscal DATE NULL,
	tipovenda INTEGER NULL
)
--@ 11
CREATE TABLE IF NOT EXISTS PRODUTOS_INSUMOS (
	codpro_composto CHAR(5) NOT NULL,
	codpro_insumo CHAR(5) NULL,
	quantidade NUMERIC(18,3) NOT NULL,
	variavel BOOLEAN NOT NULL DEFAULT false,
	itens_variavel TEXT NULL,
	id SERIAL NOT NULL,
	CONSTRAINT produtos_insumos_pkey PRIMARY KEY (id)
)
--@ 12
CREATE TABLE IF NOT EXISTS RESTAURANTE (
	id serial NOT NULL,
	mesa INTEGER NULL,
	codigo_garcom INTEGER NULL,
	data_abertura DATE NULL,
	hora_abertura TIME NULL,
	data_fechamento DATE NULL,
	hora_fechamento TIME NULL,
	cupom INTEGER NULL,
	situacao_mesa CHAR(1) NULL,
	valor_total NUMERIC(15,4) NULL,
	total_comissao NUMERIC(15,4) NULL,
	valor_itens NUMERIC(15,4) NULL,
	valor_couvert NUMERIC(15,4) NULL,
	coo_conferencia INTEGER NULL
)
--@ 13
CREATE TABLE IF NOT EXISTS RESTAURANTE_ITENS (
	id serial NOT NULL,
	mesa INTEGER NULL,
	codpro VARCHAR(100) NULL,
	quantidade NUMERIC(15,4) NULL,
	valor_unitario NUMERIC(15,4) NULL,
	valor_total NUMERIC(15,4) NULL,
	cancelado CHAR(1) NULL,
	transferido_mesa CHAR(1) NULL
)
--@ 14
CREATE TABLE IF NOT EXISTS RESTAURANTE_ITENS_CANCELADOS (
	id serial NOT NULL,
	mesa INTEGER NULL,
	codpro VARCHAR(100) NULL,
	quantidade NUMERIC(15,4) NULL,
	valor_unitario NUMERIC(15,4) NULL,
	CONSTRAINT restaurante_itens_cancelados_pkey PRIMARY KEY (id)
)
--@ 15
CREATE TABLE IF NOT EXISTS RESTAURANTE_TRANSFERENCIA (
	id serial NOT NULL,
	controle INTEGER NULL,
	codpro VARCHAR(100) NULL,
	mesa_origem VARCHAR(100) NULL,
	mesa_destino VARCHAR(100) NULL,
	data DATE NULL,
	CONSTRAINT restaurante_transferencia_pkey PRIMARY KEY (id)
)
--@ 16
update RDB$RELATION_FIELDS set RDB$FIELD_SOURCE = 'CHAR_5', RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = 'MATRICULA') and (RDB$RELATION_NAME = 'DESPESA_PISTA')
--@ 17
CREATE TABLE IF NOT EXISTS SANGRIA_EXCLUSAO (
	controle INTEGER NOT NULL,
	dtmov DATE NULL,
	turno INTEGER NULL,
	codpdv VARCHAR(100) NULL,
	operador VARCHAR(100) NULL,
	dinheiro NUMERIC(15,4) NULL,
	cheque_pre NUMERIC(15,4) NULL,
	cheque_vista NUMERIC(15,4) NULL,
	cartao_credito NUMERIC(15,4) NULL,
	notas NUMERIC(15,4) NULL,
	carta_frete NUMERIC(15,4) NULL,
	emprestimo NUMERIC(15,4) NULL,
	despesa NUMERIC(15,4) NULL,
	filial VARCHAR(100) NULL,
	hsmov TIME NULL,
	dataemissao DATE NULL,
	san_ds_coo VARCHAR(100) NULL,
	integracaoweb CHAR(1) NULL,
	san_tx_obs TEXT NULL,
	san_vl_atual_servico NUMERIC(15,4) NULL,
	san_vl_atual_pre_pago NUMERIC(15,4) NULL,
	san_vl_atual_disponivel NUMERIC(15,4) NULL,
	san_vl_atual_total NUMERIC(15,4) NULL,
	san_vl_sangria_anterior_ope NUMERIC(15,4) NULL,
	san_vl_sangria_anterior_total NUMERIC(15,4) NULL,
	san_vl_atual_venda NUMERIC(15,4) NULL,
	san_vl_atual_suprimento NUMERIC(15,4) NULL,
	san_vl_atual_despesa NUMERIC(15,4) NULL,
	san_vl_atual_emprestimo NUMERIC(15,4) NULL,
	san_vl_atual_vale_funcionario NUMERIC(15,4) NULL
)
--@ 18
update RDB$RELATION_FIELDS set RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = 'CONTROLE') and (RDB$RELATION_NAME = 'FECHACAIXA')
--@ 19
CREATE TABLE IF NOT EXISTS SERIE_NOTA (
	serie INTEGER NOT NULL,
	numero INTEGER NULL,
	CONSTRAINT serie_nota_pkey PRIMARY KEY (serie)
)
--@ 20
CREATE TABLE IF NOT EXISTS VALE_FUNCIONARIO (
	vlf_integracaoweb VARCHAR(100) NULL,
	vlf_codigo INTEGER NOT NULL,
	vlf_numero INTEGER NULL,
	vlf_funcionario VARCHAR(100) NULL,
	vlf_data DATE NULL,
	vlf_valor NUMERIC(15,4) NULL,
	vlf_descricao VARCHAR(100) NULL,
	vlf_turno VARCHAR(100) NULL,
	CONSTRAINT vale_funcionario_pkey PRIMARY KEY (vlf_codigo)
)
--@ 21
ALTER TABLE ABASTECIMENTOS ADD COLUMN IF NOT EXISTS TANQUE VARCHAR(50)
--@ 22
ALTER TABLE ADMINISTRADORA ADD TIPO_CARTAO CHAR_5
--@ 23
ALTER TABLE AFERICAO ADD AFE_FL_ENVIADO SIM_NAO
--@ 24
ALTER TABLE AGREGADO ADD COLUMN IF NOT EXISTS CLV_VL_LIMITE_GASTO_REAIS NUMERIC(15,4)
--@ 25
ALTER TABLE ALTERACAO_PRECO_CARTAO ADD COLUMN IF NOT EXISTS APC_DS_COD_CONCENTRADOR VARCHAR(50) DEFAULT 'XX'
--@ 26
update RDB$RELATION_FIELDS set RDB$FIELD_SOURCE = 'INTEIRO' where (RDB$FIELD_NAME = 'TURNO') and (RDB$RELATION_NAME = 'FECHABOMBA')
--@ 27
ALTER TABLE BANCO ALTER COLUMN nomban TYPE VARCHAR(100)
--@ 28
ALTER TABLE BOMBAS ADD COLUMN IF NOT EXISTS BIC_DS_MD5 VARCHAR(35)
--@ 29
ALTER TABLE BOMBAS_SUBSTITUICAO ADD COLUMN IF NOT EXISTS NOME_INTERVENTOR VARCHAR(30) NOT NULL
--@ 30
ALTER TABLE CARTA ALTER COLUMN motorista TYPE VARCHAR(150)
--@ 31
ALTER TABLE CARTES ADD COLUMN IF NOT EXISTS CAR_FL_ENVIADO CHAR(1); CREATE INDEX IF NOT EXISTS CARTES_CAR_FL_ENVIADO ON CARTES (CAR_FL_ENVIADO)
--@ 32
ALTER TABLE CENTROCUSTO ADD COLUMN IF NOT EXISTS CCU_DS_MD5 VARCHAR(17)
--@ 33
ALTER TABLE CHEQUES ADD COLUMN IF NOT EXISTS NUMERO_VALE BIGINT
--@ 34
update RDB$RELATION_FIELDS set RDB$NULL_FLAG = NULL where (RDB$FIELD_NAME = 'TANQUE') and (RDB$RELATION_NAME = 'ABASTECIMENTOS')
--@ 35
ALTER TABLE CHEQUESD ADD COLUMN IF NOT EXISTS CQT_FL_TIPO_DOCUMENTO CHAR(1)
--@ 36
ALTER TABLE CLIENTE_MOTORISTA ADD COLUMN IF NOT EXISTS IDT INTEGER
--@ 37
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CLI_VL_LIMITE_DISPONIVEL NUMERIC(15,4)
--@ 38
ALTER TABLE CLIENTES_PRAZO ADD COLUMN IF NOT EXISTS PADRAO CHAR(1) NOT NULL DEFAULT 'N'
--@ 39
ALTER TABLE CONCENTRADOR ADD COLUMN IF NOT EXISTS CON_CD_IDT INTEGER
--@ 40
ALTER TABLE CONFIGPISTA ADD COLUMN IF NOT EXISTS PDC_CD_PDV_CONFIGURACAO INTEGER
--@ 41
ALTER TABLE CREDITOSCLIENTE ADD COLUMN IF NOT EXISTS INTEGRACAOWEB CHAR(1) NOT NULL DEFAULT 'N'
--@ 42
CREATE GENERATOR GEN_DESCONTO_FIDELIDADE_ID
--@ 43
ALTER TABLE DESCONTINUIDADE_ENCERRANTE ADD COLUMN IF NOT EXISTS DEE_FL_ENVIADO CHAR(1)
--@ 44
ALTER TABLE DESCONTOS ADD COLUMN IF NOT EXISTS DES_FL_PRODUTO CHAR(1) DEFAULT 'N'
--@ 45
ALTER TABLE DESPESA_PISTA ADD INTEGRACAOWEB SIM_NAO
--@ 46
ALTER TABLE EMPRESA ADD COLUMN IF NOT EXISTS IDSCRIPTPDV VARCHAR(100)
--@ 47
ALTER TABLE FECHABOMBA ADD COLUMN IF NOT EXISTS ENC_CD_CAIXA INTEGER
--@ 48
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_CD_CAIXA SERIAL NOT NULL UNIQUE
--@ 49
ALTER TABLE FINANCEIRO ADD COLUMN IF NOT EXISTS FIN_CD_TIPOCF INTEGER
--@ 50
CREATE GENERATOR GEN_FECHACAIXA_ID
--@ 51
ALTER TABLE FORMASPAGRECEBIDA ALTER COLUMN md5 TYPE VARCHAR(35)
--@ 52
ALTER TABLE FUNCIONARIOS ADD COLUMN IF NOT EXISTS FUN_DS_MD5 VARCHAR(35)
--@ 53
ALTER TABLE GRUPOS ADD IDT INTEIRO
--@ 54
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS ID_BOMBAS_SUBSTITUICAO INTEGER
--@ 55
ALTER TABLE NFCE ADD COLUMN IF NOT EXISTS NFC_FL_VINTORAWEB CHAR(1)
--@ 56
ALTER TABLE NFSAI ADD COLUMN IF NOT EXISTS FUNCIONARIO VARCHAR(50)
--@ 57
ALTER TABLE OPERACOES ADD COLUMN IF NOT EXISTS INTEGRACAOWEB CHAR(1)
--@ 58
CREATE GENERATOR GEN_CAIXA_TANQUE_MEDIDA_ID
--@ 59
ALTER TABLE PDV ADD PDV_DS_MD5 VARCHAR(35) CHARACTER SET WIN1252
--@ 60
ALTER TABLE PEDIDO ADD COLUMN IF NOT EXISTS MESA INTEGER
--@ 61
ALTER TABLE PEDIDO_ENDERECO ADD COLUMN IF NOT EXISTS PEE_DS_TELEFONE VARCHAR(15)
--@ 62
ALTER TABLE PRAZOS ADD COLUMN IF NOT EXISTS PRA_DS_MD5 VARCHAR(35), ADD CONSTRAINT prazos_idt_un UNIQUE (IDT)
--@ 63
ALTER TABLE IF EXISTS PRECO_ESPECIAL ADD COLUMN IF NOT EXISTS PRAZO VARCHAR(3)
--@ 64
ALTER TABLE PRECO_PROGRAMADO ADD COLUMN IF NOT EXISTS ALP_FL_CONFIRMACAO_PDV CHAR(1) DEFAULT 'S'
--@ 65
ALTER TABLE PRODUTO_CBARRA ADD COLUMN IF NOT EXISTS PCB_BL_PRINCIPAL BOOLEAN DEFAULT false
--@ 66
CREATE PROCEDURE sp_gen_fechacaixa_id RETURNS (id INTEGER) AS BEGIN id = gen_id(GEN_FECHACAIXA_ID, 1); SUSPEND; END
--@ 67
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS MD5E2 VARCHAR(35)
--@ 68
ALTER TABLE SANGRIA_CAIXA ADD COLUMN IF NOT EXISTS HSMOV TIME
--@ 69
ALTER TABLE SUBPRAZO ADD COLUMN IF NOT EXISTS PRP_CD_VENC_ESTENDIDO_DIA INTEGER
--@ 70
ALTER TABLE SUBPRAZOADM ADD COLUMN IF NOT EXISTS DIAS_ESTENDIDOS VARCHAR(50)
--@ 71
ALTER TABLE SUPRIMENTO ADD INTEGRACAOWEB SIM_NAO
--@ 72
ALTER TABLE TANQUES ADD TAN_DS_MD5 VARCHAR(35) CHARACTER SET WIN1252 COLLATE WIN1252
--@ 73
ALTER TABLE ABASTECIMENTOS ADD COLUMN IF NOT EXISTS ABA_CD_ID_DESCONTINUIDADE INTEGER
--@ 74
CREATE PROCEDURE sp_gen_caixa_tanque_medida_id RETURNS (id INTEGER) AS BEGIN id = gen_id(GEN_CAIXA_TANQUE_MEDIDA_ID, 1); SUSPEND; END
--@ 75
ALTER TABLE ADMINISTRADORA ADD COLUMN IF NOT EXISTS ATIVARADM CHAR(1)
--@ 76
ALTER TABLE AGREGADO ADD COLUMN IF NOT EXISTS CLV_VL_LIMITE_LITROS NUMERIC(15,4)
--@ 77
ALTER TABLE BOMBAS ALTER COLUMN precoavista TYPE CHAR(1)
--@ 78
COMMENT ON COLUMN public.bombas_substituicao.nome_interventor IS 'Campo nome interventor'
--@ 79
ALTER TABLE CARTES ADD COLUMN IF NOT EXISTS CAR_BL_PAGO_LIO BOOLEAN
--@ 80
COMMENT ON COLUMN public.cheques.numero_vale IS 'Campo numero vale'
--@ 81
UPDATE CHEQUESD SET CQT_FL_TIPO_DOCUMENTO = 'N' WHERE CQT_FL_TIPO_DOCUMENTO IS NULL
--@ 82
CREATE TRIGGER fechacaixa_bi FOR fechacaixa active before insert position 0 AS BEGIN IF (NEW.cai_cd_caixa IS NULL) THEN NEW.cai_cd_caixa = GEN_ID(GEN_FECHACAIXA_ID, 1); END
--@ 83
ALTER TABLE CLIENTE_MOTORISTA ADD COLUMN IF NOT EXISTS CLM_DS_SENHA VARCHAR(32)
--@ 84
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CLI_VL_LIMITE_DISPONIVEL_LITRO NUMERIC(15,4)
--@ 85
UPDATE CLIENTES_PRAZO SET PADRAO = 'N' WHERE PADRAO IS NULL
--@ 86
ALTER TABLE CONCENTRADOR ADD COLUMN IF NOT EXISTS CON_FL_INTEGRACAOWEB CHAR(1) DEFAULT 'N'
--@ 87
ALTER TABLE CONFIGPISTA ADD COLUMN IF NOT EXISTS VALOR_CONFIGURACAO TEXT
--@ 88
ALTER TABLE CREDITOSCLIENTE ADD VAL_FL_TIPO CHAR_5
--@ 89
UPDATE DESCONTINUIDADE_ENCERRANTE SET DEE_FL_ENVIADO = 'N' WHERE DEE_FL_ENVIADO IS NULL
--@ 90
CREATE TRIGGER caixa_tanque_medida_bi FOR caixa_tanque_medida active before insert position 0 AS BEGIN IF (NEW.ctm_cd_caixa_tanque_medida IS NULL) THEN NEW.ctm_cd_caixa_tanque_medida = GEN_ID(GEN_CAIXA_TANQUE_MEDIDA_ID, 1); END
--@ 91
ALTER TABLE DESCONTOS ALTER COLUMN codpro TYPE VARCHAR(5), ALTER COLUMN codpro SET DEFAULT '00000'
--@ 92
ALTER TABLE EMPRESA ADD COLUMN IF NOT EXISTS CONCESSAO INTEGER
--@ 93
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_FL_PENDENTE_ABERTURA CHAR(1)
--@ 94
DROP TABLE IF EXISTS WEBMD5
--@ 95
ALTER TABLE FINANCEIRO ADD COLUMN IF NOT EXISTS NOT_DS_PLACA VARCHAR(8)
--@ 96
ALTER TABLE FUNCIONARIOS ALTER COLUMN rotinaspdv TYPE TEXT
--@ 97
ALTER TABLE GRUPOS ADD COLUMN IF NOT EXISTS PGR_FL_INFORLUB CHAR(1)
--@ 98
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS VEI_DS_FUNCIONARIO VARCHAR(5)
--@ 99
CREATE OR ALTER TRIGGER preco_especial_bi0 FOR preco_especial ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.tipo IS NULL) THEN NEW.tipo = 'P'; END
--@ 100
UPDATE NFCE SET NFC_FL_VINTORAWEB = 'N' WHERE NFC_FL_VINTORAWEB IS NULL
--@ 101
ALTER TABLE NFSAI ADD INTEGRACAOWEB SIM_NAO
--@ 102
UPDATE OPERACOES SET INTEGRACAOWEB = 'N' WHERE INTEGRACAOWEB IS NULL
--@ 103
ALTER TABLE PDV ADD COLUMN IF NOT EXISTS PDV_DS_MD5 VARCHAR(35)
--@ 104
ALTER TABLE PEDIDO ADD COLUMN IF NOT EXISTS DATA_ABERTURA DATE
--@ 105
ALTER TABLE PRAZOS ADD COLUMN IF NOT EXISTS PRA_CD_NUM_ABAST INTEGER
--@ 106
ALTER TABLE IF EXISTS PRECO_ESPECIAL ADD COLUMN IF NOT EXISTS TABELA INTEGER
--@ 107
CREATE OR ALTER TRIGGER ABASTECIMENTOS_SET_TANQUE FOR ABASTECIMENTOS ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.TANQUE IS NULL) THEN SELECT FIRST 1 B.TANQUE FROM BOMBAS B WHERE B.CODBOM = NEW.BOMBA INTO NEW.TANQUE; END
--@ 108
UPDATE PRECO_PROGRAMADO SET ALP_FL_CONFIRMACAO_PDV = 'N' WHERE ALP_FL_CONFIRMACAO_PDV IS NULL
--@ 109
UPDATE PRODUTO_CBARRA SET PCB_BL_PRINCIPAL = false WHERE PCB_BL_PRINCIPAL IS NULL
--@ 110
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_DS_MD5 VARCHAR(35)
--@ 111
ALTER TABLE SANGRIA_CAIXA ADD COLUMN IF NOT EXISTS DATAEMISSAO DATE
--@ 112
ALTER TABLE TANQUES ADD COLUMN IF NOT EXISTS TAN_DS_MD5 VARCHAR(35)
--@ 113
ALTER TABLE ADMINISTRADORA ADD COLUMN IF NOT EXISTS ADM_DS_MD5 VARCHAR(17)
--@ 114
ALTER TABLE AGREGADO ADD COLUMN IF NOT EXISTS CLV_VL_LIMITE_GASTO_LITROS NUMERIC(15,4)
--@ 115
CREATE OR ALTER TRIGGER pedido_bu_integracao FOR pedido ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN IF (NEW.integracaoweb = OLD.integracaoweb) THEN NEW.integracaoweb = 'N'; END
--@ 116
ALTER TABLE BOMBAS ADD COLUMN IF NOT EXISTS CODPROFISCAL VARCHAR(50)
--@ 117
UPDATE CARTES SET CAR_FL_ENVIADO = 'N' WHERE CAR_FL_ENVIADO IS NULL
--@ 118
ALTER TABLE CLIENTE_MOTORISTA ADD CLM_FL_EXIGE_SENHA SIM_NAO
--@ 119
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS AVISOFRENTISTA VARCHAR(1000)
--@ 120
UPDATE CONCENTRADOR SET CON_FL_INTEGRACAOWEB = 'N' WHERE CON_FL_INTEGRACAOWEB IS NULL
--@ 121
UPDATE CREDITOSCLIENTE SET INTEGRACAOWEB = 'N' WHERE INTEGRACAOWEB IS NULL
--@ 122
UPDATE DESCONTOS SET DES_FL_PRODUTO = 'N' WHERE DES_FL_PRODUTO IS NULL
--@ 123
CREATE OR ALTER TRIGGER DESCONTO_FIDELIDADE_BI FOR DESCONTO_FIDELIDADE ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.DES_CD_DESCONTO_FIDELIDADE IS NULL) THEN NEW.DES_CD_DESCONTO_FIDELIDADE = GEN_ID(GEN_DESCONTO_FIDELIDADE_ID, 1); END
--@ 124
ALTER TABLE EMPRESA ADD COLUMN IF NOT EXISTS IDT INTEGER
--@ 125
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_TS_ABERTURA TIMESTAMP
--@ 126
ALTER TABLE FINANCEIRO ADD COLUMN IF NOT EXISTS NOT_DS_MOTORISTA VARCHAR(60)
--@ 127
UPDATE GRUPOS SET PGR_FL_INFORLUB = 'N' WHERE PGR_FL_INFORLUB IS NULL
--@ 128
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS VEI_FL_INFORLUB CHAR(1)
--@ 129
ALTER TABLE PDV ADD COLUMN IF NOT EXISTS PDV_CD_ESTOQUE INTEGER
--@ 130
ALTER TABLE PEDIDO ADD COLUMN IF NOT EXISTS HORA_ABERTURA TIME
--@ 131
CREATE OR ALTER TRIGGER ABASTECIMENTOS_NFE_MANUAL FOR ABASTECIMENTOS ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN IF ((NEW.IMPRIMIU = 'M') AND (OLD.IMPRIMIU IS NULL)) THEN EXCEPTION NOTA_MANUAL_NFE; END
--@ 132
ALTER TABLE PRECO_ESPECIAL ADD TIPO CHAR(1) CHARACTER SET WIN1252
--@ 133
ALTER TABLE PRODUTOS ADD POSSUI_LMC SIM_NAO
--@ 134
ALTER TABLE SANGRIA_CAIXA ADD COLUMN IF NOT EXISTS SAN_DS_COO VARCHAR(100)
--@ 135
COMMENT ON COLUMN public.tanques.tan_ds_md5 IS 'Descrição md5'
--@ 136
UPDATE ADMINISTRADORA SET ATIVARADM = 'N' WHERE ATIVARADM IS NULL
--@ 137
ALTER TABLE AGREGADO ADD CLV_FL_LIMITE_LITROS SIM_NAO
--@ 138
UPDATE CARTES SET CAR_BL_PAGO_LIO = false WHERE CAR_BL_PAGO_LIO IS NULL
--@ 139
CREATE EXCEPTION NOTA_MANUAL_NFE 'Abastecimento vinculado a nota fiscal manual'
--@ 140
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CUN_VL_SALDO_PRE_PAGO NUMERIC(15,4)
--@ 141
ALTER TABLE public.concentrador ALTER COLUMN con_cd_idt DROP DEFAULT
--@ 142
ALTER TABLE EMPRESA ADD VERSAO_TALVERYPDV VARCHAR(20) CHARACTER SET WIN1252 COLLATE WIN1252
--@ 143
CREATE OR REPLACE FUNCTION public.abastecimentos_fc_string_full_duplicata()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
BEGIN
	IF EXISTS (SELECT 1 FROM public.abastecimentos a WHERE a.string_full = NEW.string_full) THEN
		NEW.imprimiu := 'X';
	END IF;
	RETURN NEW;
END;
$function$
--@ 144
CREATE OR REPLACE TRIGGER abastecimentos_tr BEFORE INSERT ON public.abastecimentos FOR EACH ROW EXECUTE FUNCTION public.abastecimentos_fc_string_full_duplicata();
--@ 145
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_TS_FECHAMENTO TIMESTAMP
--@ 146
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS VEI_DS_REFERENCIA_KIT VARCHAR(6)
--@ 147
ALTER TABLE PEDIDO ADD COLUMN IF NOT EXISTS HORA_FECHAMENTO TIME
--@ 148
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS CEST VARCHAR(100)
--@ 149
CREATE TABLE DESCONTO_FIDELIDADE (DES_CD_DESCONTO_FIDELIDADE INTEIRO NOT NULL, DES_DS_CNPJ_CPF VARCHAR(18) CHARACTER SET WIN1252 COLLATE WIN1252, DES_VL_DESCONTO NUMERIC(15,4))
--@ 150
ALTER TABLE SANGRIA_CAIXA ADD INTEGRACAOWEB SIM_NAO
--@ 151
ALTER TABLE AGREGADO ADD CLV_FL_LIMITE_REAIS SIM_NAO
--@ 152
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CLI_FL_CLIENTE_IDENTIFICADO CHAR(1)
--@ 153
ALTER TABLE EMPRESA ADD COLUMN IF NOT EXISTS UNN_DS_NFE_CERTIFICADO VARCHAR(100)
--@ 154
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS TURNO VARCHAR(10)
--@ 155
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS VEI_CD_ESTOQUE INTEGER
--@ 156
ALTER TABLE PEDIDO ADD COLUMN IF NOT EXISTS COO_CONFERENCIA INTEGER
--@ 157
CREATE TABLE CAIXA_TANQUE_MEDIDA (CTM_CD_CAIXA_TANQUE_MEDIDA INTEIRO NOT NULL, CTM_VL_ESCRITURAL NUMERIC(15,3), CTM_VL_DIGITADA NUMERIC(15,3), CTM_DS_TANQUE_REFERENCIA VARCHAR(10) CHARACTER SET WIN1252, CTM_TS_MEDIDA TIMESTAMP, CTM_CD_CAIXA INTEIRO, CTM_FL_ENVIADO SIM_NAO)
--@ 158
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_VL_FATOR_PREMIACAO NUMERIC(15,4)
--@ 159
ALTER TABLE SANGRIA_CAIXA ADD SAN_TX_OBS BLOB SUB_TYPE 1 SEGMENT SIZE 80
--@ 160
ALTER TABLE AGREGADO ADD CLV_DS_DIAS_ABASTECIMENTO VARCHAR(7) CHARACTER SET WIN1252
--@ 161
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CLI_DS_MD5 VARCHAR(17)
--@ 162
ALTER TABLE EMPRESA ALTER COLUMN cidade TYPE VARCHAR(100)
--@ 163
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_CD_TURNO INTEGER
--@ 164
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS VEI_DS_CFOP VARCHAR(5)
--@ 165
ALTER TABLE FECHACAIXA ALTER COLUMN CAI_FL_PENDENTE_ABERTURA TYPE SIM_NAO
--@ 166
ALTER TABLE PEDIDO ADD COLUMN IF NOT EXISTS IDECF_CONFERENCIA INTEGER
--@ 167
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_VL_QUANT_MIN_PREMIACAO NUMERIC(15,4)
--@ 168
ALTER TABLE AGREGADO ADD CLV_FL_EXIGE_MOTORISTA SIM_NAO
--@ 169
UPDATE CLIENTES SET AVISOFRENTISTA = 'N' WHERE AVISOFRENTISTA IS NULL
--@ 170
ALTER TABLE EMPRESA ALTER COLUMN bairro TYPE VARCHAR(100)
--@ 171
UPDATE FECHACAIXA SET CAI_FL_PENDENTE_ABERTURA = 'N' WHERE CAI_FL_PENDENTE_ABERTURA IS NULL
--@ 172
ALTER TABLE ITEMPED ALTER COLUMN acrescimo TYPE NUMERIC(18,3)
--@ 173
ALTER TABLE BOMBAS_SUBSTITUICAO ALTER COLUMN ENVIADO TYPE SIM_NAO
--@ 174
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_FL_GERA_PEDIDO CHAR(1)
--@ 175
ALTER TABLE AGREGADO ADD CLV_DS_MENSAGEM BLOB SUB_TYPE 1 SEGMENT SIZE 80
--@ 176
ALTER TABLE EMPRESA ALTER COLUMN endereco TYPE VARCHAR(100)
--@ 177
COMMENT ON COLUMN public.fechacaixa.cai_cd_turno IS 'Código turno'
--@ 178
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS PONTUACAO INTEGER
--@ 179
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_CD_PRODUTO_SUB_GRUPO INTEGER
--@ 180
ALTER TABLE AGREGADO ADD CLV_FL_CARTAO_CORINGA SIM_NAO
--@ 181
ALTER TABLE EMPRESA ALTER COLUMN razao_social TYPE VARCHAR(100)
--@ 182
ALTER TABLE ITEMPED ADD COLUMN IF NOT EXISTS TABELA_PRECO INTEGER
--@ 183
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_DS_CFOP_SAIDA VARCHAR(100)
--@ 184
COMMENT ON COLUMN public.agregado.clv_vl_limite_gasto_litros IS 'Valor limite gasto litros'
--@ 185
ALTER TABLE ITEMPED ALTER COLUMN valunit TYPE NUMERIC(15,4)
--@ 186
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_DS_COD_ABRASF VARCHAR(100)
--@ 187
ALTER TABLE ITEMPED ALTER COLUMN pcusto TYPE NUMERIC(15,4)
--@ 188
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PUN_VL_TABELA_PRECO NUMERIC(15,4)
--@ 189
UPDATE ITEMPED SET VEI_FL_INFORLUB = 'N' WHERE VEI_FL_INFORLUB IS NULL
--@ 190
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PUN_FL_TABELA_PRECO CHAR(1)
--@ 191
UPDATE PRODUTOS SET PRO_FL_GERA_PEDIDO = 'N' WHERE PRO_FL_GERA_PEDIDO IS NULL
--@ 192
UPDATE PRODUTOS SET PUN_FL_TABELA_PRECO = 'N' WHERE PUN_FL_TABELA_PRECO IS NULL
--@ 193
COMMENT ON COLUMN public.produtos.pro_cd_produto_sub_grupo IS 'Código produto sub grupo'
--@ 194
CREATE TABLE IF NOT EXISTS public.sat_equipamento (
	sae_cd_sat_equipamento serial NOT NULL,
	sae_ds_sat_equipamento varchar(100) NULL,
	sae_tx_chave_ac text NULL,
	sae_tx_codigo_ativacao text NULL,
	sae_ds_tcp_ip varchar(100) NULL,
	sae_ds_porta_tcp varchar(100) NULL,
	CONSTRAINT sat_equipamento_pkey PRIMARY KEY (sae_cd_sat_equipamento)
)
--@ 195
CREATE TABLE IF NOT EXISTS public.administradora_parcelamento (
	apa_cd_adm_parcelamento int4 NOT NULL,
	apa_cd_administradora int4 NOT NULL,
	apa_cd_parcela int4 NOT NULL,
	apa_vl_pr_taxa numeric(18,3) NOT NULL,
	apa_cd_qtd_dias int4 NULL,
	CONSTRAINT administradora_parcelamento_pkey PRIMARY KEY (apa_cd_adm_parcelamento)
)
--@ 196
CREATE TABLE IF NOT EXISTS public.biometria (
	bio_cd_biometria int4 NOT NULL,
	bio_ds_digital varchar(3000) NOT NULL,
	bio_cd_dedo int4 NOT NULL,
	bio_cd_tipo int4 NOT NULL
)
--@ 197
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
--@ 198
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
--@ 199
CREATE TABLE IF NOT EXISTS public.cartao_preco (
	crp_ds_produto_referencia varchar(5) NOT NULL,
	crp_vl_preco numeric(18,3) NOT NULL,
	crp_ds_cartao varchar(16) NOT NULL,
	crp_cd_cartao_preco serial NOT NULL,
	crp_fl_tipo_preco bpchar(1) NOT NULL DEFAULT 'V',
	crp_fl_tipo_transacao bpchar(1) NULL,
	CONSTRAINT cartao_preco_pkey PRIMARY KEY (crp_cd_cartao_preco)
)
--@ 200
CREATE TABLE IF NOT EXISTS public.cheque_troco_caixa (
	ctv_cd_cheque_troco_caixa serial NOT NULL,
	ctv_cd_cheque int4 NOT NULL,
	ctv_cd_caixa int4 NOT NULL,
	ctv_fl_integracao_web text NOT NULL DEFAULT 'N',
	CONSTRAINT cheque_troco_caixa_pkey PRIMARY KEY (ctv_cd_cheque_troco_caixa)
)
--@ 201
CREATE TABLE IF NOT EXISTS public.cliente_premiacao (
	cpr_ds_cliente_referencia varchar(5) NOT NULL,
	cpr_vl_quant_min_premiacao numeric(18,2) NOT NULL,
	cpr_vl_fator_premiacao numeric(18,2) NOT NULL
)
--@ 202
CREATE TABLE IF NOT EXISTS public.cliente_premiacao_acumulada (
	cpa_cd_cliente_premiacao_acum int4 NOT NULL,
	cpa_cd_cliente int4 NOT NULL,
	cpa_cd_premiacao_acumulada int4 NOT NULL,
	cpa_ds_md5 varchar(35) NOT NULL,
	cpa_vl_resgate_minimo numeric(18,3) NULL,
	cpa_vl_fator_moeda numeric(18,2) NULL,
	CONSTRAINT cliente_premiacao_acumulada_pkey PRIMARY KEY (cpa_cd_cliente_premiacao_acum)
)
--@ 203
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PUN_FL_TABELA_PRECO CHAR(1)
--@ 204
CREATE TABLE IF NOT EXISTS public.comanda (
	cmd_cd_comanda serial NOT NULL,
	cmd_cd_referencia int4 NOT NULL,
	cmd_ds_codigo_barra varchar(15) NULL,
	cmd_bl_extraviada bool NOT NULL DEFAULT false,
	cmd_bl_cortesia bool NOT NULL DEFAULT false,
	cmd_ds_md5 varchar(35) NULL,
	cmd_cd_centro_custo int4 NULL
)
--@ 205
CREATE TABLE IF NOT EXISTS public.complementos (
	cpm_cd_complemento serial NOT NULL,
	cpm_ds_referencia varchar(6) NOT NULL,
	cpm_ds_complemento varchar(100) NOT NULL,
	cpm_cd_produto int4 NOT NULL,
	cpm_vl_quantidade numeric(18,3) NULL,
	cpm_vl_valor numeric(18,2) NULL,
	cpm_ds_md5 varchar(35) NULL,
	cpm_bl_gratuito bool NOT NULL DEFAULT false,
	CONSTRAINT complementos_pkey PRIMARY KEY (cpm_cd_complemento)
)
--@ 206
CREATE TABLE IF NOT EXISTS public.conta (
	con_cd_conta int4 NOT NULL,
	con_ds_conta varchar(60) NOT NULL,
	con_ds_referencia varchar(5) NOT NULL,
	con_bl_cheque_troco bool NOT NULL DEFAULT false,
	con_cd_sequencial int4 NULL,
	con_ds_md5 varchar(32) NOT NULL DEFAULT md5(random()::text),
	con_bl_recebe_transferencia bool NOT NULL DEFAULT false,
	con_bl_sangria_pdv bool NOT NULL DEFAULT false,
	con_ds_chave_talvery_bank varchar(50) NULL,
	con_bl_transf_saque bool NULL DEFAULT false,
	con_cd_conta_dest_saque int4 NULL,
	CONSTRAINT conta_pkey PRIMARY KEY (con_cd_conta)
)
--@ 207
CREATE TABLE IF NOT EXISTS public.desconto_fidelidade (
	des_cd_desconto_fidelidade serial NOT NULL,
	des_ds_cnpj_cpf varchar(100) NULL,
	CONSTRAINT desconto_fidelidade_pkey PRIMARY KEY (des_cd_desconto_fidelidade)
)
--@ 208
CREATE TABLE IF NOT EXISTS public.falha_integracao_bomba (
	fib_cd_falha_integracao serial NOT NULL,
	fib_cd_bico int4 NULL,
	fib_ts_ultima_falha timestamp NULL,
	CONSTRAINT falha_integracao_bomba_pkey PRIMARY KEY (fib_cd_falha_integracao)
)
--@ 209
CREATE TABLE IF NOT EXISTS public.fornecedor (
	for_cd_fornecedor int4 NOT NULL,
	for_ds_referencia varchar(6) NOT NULL,
	for_ds_cnpj_cpf varchar(20) NOT NULL,
	for_ds_fantasia varchar(60) NOT NULL,
	CONSTRAINT fornecedor_pkey PRIMARY KEY (for_cd_fornecedor)
)
--@ 210
CREATE TABLE IF NOT EXISTS public.funcionario_prazo (
	fpa_cd_funcionario INTEGER NOT NULL,
	fpa_cd_prazo INTEGER NOT NULL
)
--@ 211
CREATE TABLE IF NOT EXISTS public.plano_conta_gerencial (
	plg_cd_plano_conta int4 NOT NULL,
	plg_ds_plano_conta varchar(60) NOT NULL,
	plg_ds_nivel_hierarquia varchar(50) NOT NULL,
	plg_fl_natureza bpchar(1) NOT NULL,
	plg_cd_tipo int4 NOT NULL DEFAULT 0,
	plg_bl_ativo bool NOT NULL DEFAULT true,
	CONSTRAINT plano_conta_gerencial_pkey PRIMARY KEY (plg_cd_plano_conta)
)
--@ 212
CREATE TABLE IF NOT EXISTS public.pos (
	pos_cd_pos integer NOT NULL,
	pos_ds_md5 varchar(32) NOT NULL,
	pos_ds_descricao varchar(60) NOT NULL,
	pos_ds_serial varchar(60) NOT NULL,
	CONSTRAINT pos_pkey PRIMARY KEY (pos_cd_pos)
)
--@ 213
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_VL_FATOR_PREMIACAO NUMERIC(15,4)
--@ 214
CREATE TABLE IF NOT EXISTS public.prazo_administradora (
	pad_cd_prazo CHAR(3) NOT NULL,
	pad_cd_administradora INTEGER NOT NULL
)
--@ 215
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
--@ 216
CREATE TABLE IF NOT EXISTS public.premiacao_acumulada (
	pac_cd_premiacao_acumulada int4 NOT NULL,
	pac_ds_premiacao_acumulada varchar(80) NOT NULL,
	pac_cd_rede int4 NOT NULL,
	pac_ds_md5 varchar(35) NOT NULL,
	pac_cd_tipo int4 NOT NULL DEFAULT 0,
	pac_cd_tipo_minimo int4 NOT NULL DEFAULT 0,
	CONSTRAINT premiacao_acumulada_pkey PRIMARY KEY (pac_cd_premiacao_acumulada)
)
--@ 217
CREATE TABLE IF NOT EXISTS public.premiacao_acumulada_item (
	pai_cd_premiacao_acumul_item int4 NOT NULL,
	pai_cd_premiacao_acumulada int4 NOT NULL,
	pai_cd_produto int4 NOT NULL,
	pai_vl_quant_min_premiacao numeric(18,3) NOT NULL,
	pai_vl_fator_premiacao numeric(18,3) NOT NULL,
	pai_ds_md5 varchar(35) NOT NULL,
	CONSTRAINT premiacao_acumulada_item_pkey PRIMARY KEY (pai_cd_premiacao_acumul_item)
)
--@ 218
CREATE TABLE IF NOT EXISTS public.produto_complementos (
	pcm_cd_produto_complementos int4 NOT NULL,
	pcm_cd_produto int4 NOT NULL,
	CONSTRAINT produto_complementos_pkey PRIMARY KEY (pcm_cd_produto_complementos)
)
--@ 219
CREATE TABLE IF NOT EXISTS public.produto_sub_grupo (
	psg_cd_produto_sub_grupo serial NOT NULL,
	psg_ds_produto_sub_grupo varchar(100) NULL,
	psg_cd_produto_grupo int4 NULL,
	psg_cd_produto_sub_grupo_pai int4 NULL,
	CONSTRAINT produto_sub_grupo_pkey PRIMARY KEY (psg_cd_produto_sub_grupo)
)
--@ 220
CREATE TABLE IF NOT EXISTS public.promocao (
	prm_cd_promocao serial NOT NULL,
	prm_fl_tipo bpchar(1) NOT NULL,
	prm_ds_titulo varchar(60) NOT NULL,
	prm_ds_descricao varchar(200) NOT NULL,
	prm_ts_de timestamp NOT NULL,
	prm_ts_ate timestamp NOT NULL,
	prm_cd_limite_por_cupom int4 NOT NULL,
	prm_cd_paga int4 NULL,
	prm_vl_preco numeric(18,2) NULL,
	prm_vl_desconto numeric(18,2) NULL,
	prm_cd_quantidade int4 NULL,
	prm_ds_md5 varchar(35) NULL,
	prm_cd_quantidade_beneficio int4 NULL,
	prm_bl_desconto_percentual bool NULL DEFAULT false,
	prm_cd_dias_semana varchar(15) NULL DEFAULT '[0,1,2,3,4,5,6]',
	CONSTRAINT promocao_pkey PRIMARY KEY (prm_cd_promocao)
)
--@ 221
CREATE TABLE IF NOT EXISTS public.promocao_beneficio (
	prb_cd_promocao_beneficio serial NOT NULL,
	prb_cd_promocao int4 NOT NULL,
	prb_cd_produto int4 NOT NULL,
	CONSTRAINT promocao_beneficio_pkey PRIMARY KEY (prb_cd_promocao_beneficio)
)
--@ 222
CREATE TABLE IF NOT EXISTS public.promocao_item (
	pri_cd_promocao_itens serial NOT NULL,
	pri_cd_promocao int4 NOT NULL,
	pri_cd_produto int4 NOT NULL,
	pri_cd_promocao_item int4 NOT NULL,
	CONSTRAINT promocao_item_pkey PRIMARY KEY (pri_cd_promocao_item)
)
--@ 223
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_CD_TURNO INTEGER
--@ 224
CREATE TABLE IF NOT EXISTS public.saldo_estoque (
	sle_cd_produto int4 NOT NULL,
	sle_vl_padrao numeric(18,3) NOT NULL,
	sle_vl_estoque numeric(18,3) NOT NULL,
	sle_cd_estoque int4 NOT NULL,
	CONSTRAINT saldo_estoque_produto_estoque UNIQUE (sle_cd_produto, sle_cd_estoque) DEFERRABLE INITIALLY DEFERRED
)
--@ 225
CREATE TABLE IF NOT EXISTS public.sat (
	sat_cd_sat serial NOT NULL,
	sat_tx_xml text NULL,
	sat_dt_recibo date NULL,
	sat_fl_status bpchar(1) NULL,
	sat_ds_pedido varchar(100) NULL,
	sat_ds_chave varchar(100) NULL,
	sat_cd_numero int4 NULL,
	sat_fl_vintoraweb bpchar(1) NULL,
	sat_cd_numero_serie int4 NULL,
	sat_tx_cancelamento text NULL,
	CONSTRAINT sat_pkey PRIMARY KEY (sat_cd_sat)
)
--@ 226
CREATE TABLE IF NOT EXISTS public.tabela_preco (
	prt_cd_produto_tabela int4 NOT NULL,
	prt_ds_produto_tabela varchar(60) NOT NULL,
	prt_ds_md5 varchar(32) NOT NULL,
	prt_bl_ativo bool NOT NULL DEFAULT true,
	CONSTRAINT PK_TABELA_PRECO PRIMARY KEY (prt_cd_produto_tabela)
)
--@ 227
CREATE TABLE IF NOT EXISTS public.tabela_preco_cliente (
	tpc_cd_tabela_preco_cliente serial NOT NULL,
	tpc_cd_produto_tabela int4 NOT NULL,
	CONSTRAINT tabela_preco_cliente_pkey PRIMARY KEY (tpc_cd_tabela_preco_cliente)
)
--@ 228
CREATE TABLE IF NOT EXISTS public.tabela_preco_prazo (
	tpp_cd_tabela_preco_prazo serial NOT NULL,
	tpp_cd_produto_tabela int4 NOT NULL,
	CONSTRAINT tabela_preco_prazo_pkey PRIMARY KEY (tpp_cd_tabela_preco_prazo)
)
--@ 229
CREATE TABLE IF NOT EXISTS public.tabela_preco_produto (
	ptp_cd_tabela_preco_produto serial NOT NULL,
	ptp_cd_produto_tabela int4 NOT NULL,
	ptp_cd_produto int4 NOT NULL,
	ptp_vl_preco numeric(18,3) NOT NULL,
	ptp_fl_tipo bpchar(1) NOT NULL,
	transacao int4 NOT NULL DEFAULT 0,
	CONSTRAINT tabela_preco_produto_pkey PRIMARY KEY (ptp_cd_tabela_preco_produto)
)
--@ 230
ALTER TABLE public.abastecimentos ALTER COLUMN tanque TYPE varchar(100)
--@ 231
ALTER TABLE public.administradora ALTER COLUMN adm_ds_md5 TYPE varchar(35)
--@ 232
ALTER TABLE public.alteracao_preco_cartao ALTER COLUMN apc_ds_cod_concentrador TYPE varchar(2)
--@ 233
ALTER TABLE FINANCEIRO ADD COLUMN IF NOT EXISTS NOT_DS_MOTORISTA VARCHAR(60)
--@ 234
ALTER TABLE public.bombas ALTER COLUMN codprofiscal TYPE varchar(100)
--@ 235
ALTER TABLE public.cartao_afericao ADD COLUMN IF NOT EXISTS cid_ds_codigo varchar(20) NOT NULL
--@ 236
ALTER TABLE public.centrocusto ALTER COLUMN ccu_ds_md5 TYPE varchar(35)
--@ 237
ALTER TABLE public.cheques ADD COLUMN IF NOT EXISTS chq_fl_tipo_inclusao bpchar(1) DEFAULT 'N'
--@ 238
ALTER TABLE public.chequesd ADD COLUMN IF NOT EXISTS cqt_ds_documento varchar(20)
--@ 239
ALTER TABLE public.cliente_motorista ALTER COLUMN clm_ds_senha TYPE varchar(32)
--@ 240
ALTER TABLE public.clientes ALTER COLUMN cli_ds_md5 TYPE varchar(35)
--@ 241
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_bl_abst_valor_zerado bool DEFAULT false
--@ 242
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_cd_vale int4
--@ 243
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS PRO_FL_GERA_PEDIDO CHAR(1)
--@ 244
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_fl_tipo_transacao bpchar(1) DEFAULT 'N'
--@ 245
ALTER TABLE public.despesa_pista ADD COLUMN IF NOT EXISTS cmo_cd_plano_conta int4
--@ 246
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_versao_ibpt varchar(50)
--@ 247
ALTER TABLE public.estoque ADD COLUMN IF NOT EXISTS est_bl_venda_pdv bool DEFAULT true
--@ 248
ALTER TABLE public.fidelidade ADD COLUMN IF NOT EXISTS fdf_bl_pre_pagamento bool DEFAULT false
--@ 249
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_fl_enviado bpchar(1) DEFAULT 'N'
--@ 250
ALTER TABLE public.formaspagrecebida ADD COLUMN IF NOT EXISTS resgate int4
--@ 251
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_ds_integracaoweb varchar(100)
--@ 252
ALTER TABLE public.grupos ADD COLUMN IF NOT EXISTS pgr_ds_md5 varchar(17)
--@ 253
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS MD5E2 VARCHAR(35)
--@ 254
ALTER TABLE public.impressora_disparo ADD COLUMN IF NOT EXISTS imd_cd_velocidade_porta int4 NOT NULL DEFAULT 9600
--@ 255
ALTER TABLE public.itemped ALTER COLUMN vei_ds_referencia_kit TYPE varchar(6)
--@ 256
ALTER TABLE public.medidor_tanque ADD COLUMN IF NOT EXISTS med_ds_rede varchar(50)
--@ 257
ALTER TABLE public.nfsai ALTER COLUMN funcionario TYPE varchar(100)
--@ 258
ALTER TABLE public.operacoes ADD COLUMN IF NOT EXISTS documento varchar(100)
--@ 259
ALTER TABLE public.pafecf_a2 ADD COLUMN IF NOT EXISTS md5 varchar(35)
--@ 260
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_fl_fechamento_turno_pdv bpchar(1) DEFAULT 'N'
--@ 261
ALTER TABLE public.pedido ALTER COLUMN desconto TYPE numeric(15,4)
--@ 262
ALTER TABLE public.pedido_endereco ALTER COLUMN pee_ds_telefone TYPE varchar(15)
--@ 263
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_FL_PENDENTE_ABERTURA CHAR(1)
--@ 264
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_fl_venc_fim_de_semana bpchar(1)
--@ 265
ALTER TABLE IF EXISTS public.preco_especial ADD COLUMN IF NOT EXISTS prt_ds_dias_permitidos varchar(7)
--@ 266
ALTER TABLE public.preco_programado ADD COLUMN IF NOT EXISTS app_vl_tabela_preco numeric(18,3)
--@ 267
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_fl_envia_gtin bpchar(1) DEFAULT 'N'
--@ 268
ALTER TABLE public.produtos_insumos ADD COLUMN IF NOT EXISTS descricao varchar(100)
--@ 269
ALTER TABLE public.restaurante ADD COLUMN IF NOT EXISTS fechamento_parcial bpchar(1)
--@ 270
ALTER TABLE public.restaurante_itens ADD COLUMN IF NOT EXISTS garcon int4
--@ 271
ALTER TABLE public.restaurante_itens_cancelados ADD COLUMN IF NOT EXISTS valor_total numeric(15,4)
--@ 272
ALTER TABLE public.restaurante_transferencia ADD COLUMN IF NOT EXISTS hora time
--@ 273
ALTER TABLE OPERACOES ADD COLUMN IF NOT EXISTS INTEGRACAOWEB CHAR(1)
--@ 274
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS san_vl_atual_troco_troca_val numeric(15,4)
--@ 275
ALTER TABLE public.subprazoadm ALTER COLUMN dias_estendidos TYPE varchar(100)
--@ 276
ALTER TABLE public.cfop ADD CONSTRAINT cfop_pkey PRIMARY KEY (cfo_cd_cfop_local)
--@ 277
ALTER TABLE public.administradora_parcelamento ADD COLUMN IF NOT EXISTS apa_vl_taxa_troca_valores numeric(18,3) NOT NULL DEFAULT 0
--@ 278
CREATE INDEX IF NOT EXISTS idx_biometria_bio_cd_biometria ON public.biometria USING btree (bio_cd_biometria)
--@ 279
ALTER TABLE public.caixa_movimento ADD COLUMN IF NOT EXISTS cmo_ds_operador_referencia bpchar(5)
--@ 280
ALTER TABLE public.caixa_tanque_medida ADD COLUMN IF NOT EXISTS ctm_fl_enviado bpchar(1) DEFAULT 'N'
--@ 281
ALTER TABLE public.cliente_premiacao ADD COLUMN IF NOT EXISTS cpr_ds_referencia_produto varchar(5) NOT NULL
--@ 282
ALTER TABLE public.comanda ADD COLUMN IF NOT EXISTS cmd_cd_centro_custo int4
--@ 283
ALTER TABLE FECHACAIXA ADD COLUMN IF NOT EXISTS CAI_TS_FECHAMENTO TIMESTAMP
--@ 284
ALTER TABLE public.complementos ADD COLUMN IF NOT EXISTS cpm_ds_md5 varchar(17)
--@ 285
ALTER TABLE public.conta ADD COLUMN IF NOT EXISTS con_bl_suprimento_pdv bool DEFAULT false
--@ 286
ALTER TABLE public.desconto_fidelidade ADD COLUMN IF NOT EXISTS des_vl_desconto numeric(15,4)
--@ 287
ALTER TABLE public.falha_integracao_bomba ADD COLUMN IF NOT EXISTS fib_fl_integracao bpchar(1) DEFAULT 'N'
--@ 288
ALTER TABLE public.fornecedor ADD COLUMN IF NOT EXISTS for_ds_md5 varchar(32) NOT NULL
--@ 289
ALTER TABLE public.plano_conta_gerencial ADD COLUMN IF NOT EXISTS plg_ds_md5 varchar(35)
--@ 290
ALTER TABLE public.pos ADD COLUMN IF NOT EXISTS pos_fl_ativo bpchar(1) NOT NULL DEFAULT 'N'
--@ 291
ALTER TABLE public.pre_pago ADD COLUMN IF NOT EXISTS pre_ds_pedido bpchar(8)
--@ 292
ALTER TABLE public.premiacao_acumulada ADD COLUMN IF NOT EXISTS pac_cd_expiracao_meses int4 NOT NULL DEFAULT 0
--@ 293
ALTER TABLE DESCONTOS ADD COLUMN IF NOT EXISTS DES_FL_PRODUTO CHAR(1) DEFAULT 'N'
--@ 294
ALTER TABLE public.premiacao_acumulada_item ADD COLUMN IF NOT EXISTS pai_vl_quant_vias_cupom int4 NOT NULL DEFAULT 1
--@ 295
ALTER TABLE public.promocao ADD COLUMN IF NOT EXISTS prm_cd_quantidade_beneficio int4
--@ 296
ALTER TABLE public.promocao_beneficio ADD COLUMN IF NOT EXISTS prb_cd_produto int4
--@ 297
ALTER TABLE public.promocao_item ADD COLUMN IF NOT EXISTS pri_cd_promocao_item int4
--@ 298
ALTER TABLE public.saldo_estoque ADD COLUMN IF NOT EXISTS sle_cd_estoque int4
--@ 299
ALTER TABLE public.sat ADD COLUMN IF NOT EXISTS sat_ds_chave_cancelamento varchar(100)
--@ 300
ALTER TABLE public.tabela_preco ADD COLUMN IF NOT EXISTS prt_ds_dias_permitidos varchar(7) NOT NULL DEFAULT '1234567'
--@ 301
CREATE UNIQUE INDEX IF NOT EXISTS idx_tabela_preco_cliente_tpc_cd_tabela_preco_cliente ON public.tabela_preco_cliente USING btree (tpc_cd_tabela_preco_cliente)
--@ 302
ALTER TABLE public.tabela_preco_prazo ADD COLUMN IF NOT EXISTS tpp_cd_prazo int4 NOT NULL
--@ 303
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CLI_FL_CLIENTE_IDENTIFICADO CHAR(1)
--@ 304
CREATE UNIQUE INDEX IF NOT EXISTS tabela_preco_produto_produto_tabela ON public.tabela_preco_produto USING btree (ptp_cd_produto_tabela, ptp_cd_produto, ptp_vl_preco, ptp_fl_tipo, transacao)
--@ 305
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS vintoraweb bpchar(1)
--@ 306
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS for_ds_cnpj varchar(20)
--@ 307
ALTER TABLE public.alteracao_preco_cartao ADD COLUMN IF NOT EXISTS apc_vl_preco_alterado numeric(18,3) DEFAULT 0
--@ 308
alter table configpista add integracaoweb char(1) default 'S'
--@ 309
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_fl_gera_multiplicador bpchar(1) DEFAULT 'N'
--@ 310
update public.cheques set chq_fl_tipo_inclusao = 'N' where chq_fl_tipo_inclusao is null
--@ 311
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS numero_endereco varchar(100)
--@ 312
ALTER TABLE public.concentrador ADD COLUMN IF NOT EXISTS con_bl_leitura_abast_bloq bool DEFAULT false
--@ 313
ALTER TABLE cartes ADD COLUMN car_fl_tipo_inclusao CHAR(1) default 'P' NOT NULL
--@ 314
ALTER TABLE public.creditoscliente ALTER COLUMN pedidousado TYPE varchar(8)
--@ 315
ALTER TABLE CREDITOSCLIENTE ADD COLUMN IF NOT EXISTS INTEGRACAOWEB CHAR(1) NOT NULL DEFAULT 'N'
--@ 316
ALTER TABLE public.descontos ALTER COLUMN percentual TYPE numeric(15,3)
--@ 317
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_fl_erro bpchar(1) DEFAULT 'N'
--@ 318
update public.estoque set est_bl_venda_pdv = false where est_bl_venda_pdv is null
--@ 319
update public.fidelidade set fdf_bl_pre_pagamento = false where fdf_bl_pre_pagamento is null
--@ 320
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS not_fl_tipo bpchar(1) DEFAULT 'N'
--@ 321
update public.formaspagrecebida set resgate = 0 where resgate is null
--@ 322
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_vl_limite_reais_disponivel numeric(15,4)
--@ 323
ALTER TABLE public.grupos ALTER COLUMN grupo TYPE varchar(100)
--@ 324
ALTER TABLE public.itemped ALTER COLUMN vei_ds_cfop TYPE varchar(5)
--@ 325
ALTER TABLE GRUPOS ADD COLUMN IF NOT EXISTS PGR_FL_INFORLUB CHAR(1)
--@ 326
COMMENT ON COLUMN public.pafecf_a2.md5 IS 'Campo md5'
--@ 327
ALTER TABLE public.pdv ADD COLUMN IF NOT EXISTS pdv_cd_centro_custo int4
--@ 328
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ped_cd_desconto_fidelidade int4
--@ 329
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS ppe_fl_tipo_transacao bpchar(1) DEFAULT 'N'
--@ 330
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pgl_ds_especie_recipiente varchar(100)
--@ 331
ALTER TABLE public.restaurante ADD COLUMN IF NOT EXISTS travado bpchar(1)
--@ 332
CREATE INDEX IF NOT EXISTS idx_restaurante_itens_id ON public.restaurante_itens USING btree (id)
--@ 333
ALTER TABLE public.restaurante_itens_cancelados ALTER COLUMN valor_total SET DEFAULT 0
--@ 334
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS cre_vl_vale numeric(15,4)
--@ 335
ALTER TABLE CONFIGPISTA ADD COLUMN IF NOT EXISTS VALOR_CONFIGURACAO TEXT
--@ 336
update public.caixa_tanque_medida set ctm_fl_enviado = 'N' where ctm_fl_enviado is null
--@ 337
ALTER TABLE public.comanda DROP CONSTRAINT IF EXISTS comanda_pkey
--@ 338
update public.conta set con_bl_suprimento_pdv = false where con_bl_suprimento_pdv is null
--@ 339
update public.falha_integracao_bomba set fib_fl_integracao = 'N' where fib_fl_integracao is null
--@ 340
update public.pos set pos_fl_ativo = 'N' where pos_fl_ativo is null
--@ 341
ALTER TABLE public.premiacao_acumulada_item ADD CONSTRAINT premiacao_acumulada_item_ck CHECK (pai_vl_fator_premiacao >= 0)
--@ 342
ALTER TABLE public.promocao_beneficio DROP CONSTRAINT IF EXISTS promocao_beneficio_un
--@ 343
CREATE INDEX IF NOT EXISTS idx_tabela_preco_cliente_tpc_cd_produto_tabela ON public.tabela_preco_cliente USING btree (tpc_cd_produto_tabela)
--@ 344
ALTER TABLE public.tabela_preco_prazo ALTER COLUMN tpp_cd_prazo SET DEFAULT 0
--@ 345
ALTER TABLE AGREGADO ADD COLUMN IF NOT EXISTS CLV_VL_LIMITE_LITROS NUMERIC(15,4)
--@ 346
CREATE INDEX IF NOT EXISTS idx_tabela_preco_produto_ptp_cd_produto_tabela ON public.tabela_preco_produto USING btree (ptp_cd_produto_tabela)
--@ 347
ALTER TABLE public.abastecimentos ADD COLUMN IF NOT EXISTS turno int4
--@ 348
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_fl_venc_fim_de_semana bpchar(1) DEFAULT 'N'
--@ 349
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_fl_multiplicador_atualizado bpchar(1) DEFAULT 'N'
--@ 350
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_nota_simples_fatu_auto bpchar(1) DEFAULT 'N'
--@ 351
update public.concentrador set con_bl_leitura_abast_bloq = false where con_bl_leitura_abast_bloq is null
--@ 352
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS ibe$$temp_column varchar(100)
--@ 353
ALTER TABLE public.descontos ADD COLUMN IF NOT EXISTS ppe_fl_usa_intervalo bpchar(1) DEFAULT 'N'
--@ 354
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ts_ultima_integracao timestamp
--@ 355
ALTER TABLE FINANCEIRO ADD COLUMN IF NOT EXISTS FIN_CD_TIPOCF INTEGER
--@ 356
ALTER TABLE public.estoque ADD CONSTRAINT estoque_pkey PRIMARY KEY (est_cd_estoque)
--@ 357
ALTER TABLE fechacaixa ADD COLUMN cai_fl_liberado_data_posterior VARCHAR(1) default 'N'
--@ 358
ALTER TABLE public.financeiro ADD COLUMN IF NOT EXISTS ncf_ds_numero_documento varchar(20)
--@ 359
ALTER TABLE public.funcionarios ADD COLUMN IF NOT EXISTS fun_fl_limite_vale bpchar(1) DEFAULT 'N'
--@ 360
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_zerbanto_promo int4
--@ 361
ALTER TABLE public.pafecf_a2 DROP CONSTRAINT IF EXISTS pafecf_a2_pkey
--@ 362
update public.pdv set pdv_fl_fechamento_turno_pdv = 'N' where pdv_fl_fechamento_turno_pdv is null
--@ 363
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_venda int4
--@ 364
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_cd_qtd_parcelas int4
--@ 365
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_fl_desc_simplificada bpchar(1) DEFAULT 'N'
--@ 366
ALTER TABLE PRODUTOS ADD COLUMN IF NOT EXISTS CEST VARCHAR(100)
--@ 367
update public.restaurante set fechamento_parcial = 'N' where fechamento_parcial is null
--@ 368
ALTER TABLE public.restaurante_itens DROP CONSTRAINT IF EXISTS restaurante_itens_pkey
--@ 369
ALTER TABLE public.sangria_exclusao ADD COLUMN IF NOT EXISTS cre_cd_conta int4
--@ 370
ALTER TABLE public.comanda ADD CONSTRAINT comanda_pkey PRIMARY KEY (cmd_cd_comanda)
--@ 371
ALTER SEQUENCE public.pedido_codi_seq MAXVALUE 99999999
--@ 372
-----
--@ 373
ALTER TABLE public.conta DROP CONSTRAINT IF EXISTS conta_pkey
--@ 374
ALTER TABLE public.tabela_preco_prazo ADD CONSTRAINT tabela_preco_prazo_fk FOREIGN KEY (tpp_cd_produto_tabela) REFERENCES public.tabela_preco(prt_cd_produto_tabela)
--@ 375
CREATE INDEX IF NOT EXISTS idx_tabela_preco_produto_ptp_cd_produto ON public.tabela_preco_produto USING btree (ptp_cd_produto)
--@ 376
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS bandeira_tef_configurada bpchar(1)
--@ 377
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_fl_abastecimento_manual bpchar(1) DEFAULT 'N'
--@ 378
ALTER TABLE SANGRIA_CAIXA ADD COLUMN IF NOT EXISTS HSMOV TIME
--@ 379
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_cd_documento_emissao int4
--@ 380
update public.concentrador set con_bl_abst_valor_zerado = false where con_bl_abst_valor_zerado is null
--@ 381
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_cd_sequencia int4
--@ 382
update public.descontos set ppe_fl_usa_intervalo = 'N' where ppe_fl_usa_intervalo is null
--@ 383
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_nfe_pin varchar(100)
--@ 384
update public.financeiro set not_fl_enviado = 'N' where not_fl_enviado is null
--@ 385
update public.funcionarios set fun_fl_limite_vale = 'N' where fun_fl_limite_vale is null
--@ 386
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_cashback_premio int4
--@ 387
ALTER TABLE public.pafecf_a2 ADD CONSTRAINT pafecf_a2_pkey PRIMARY KEY (id)
--@ 388
ALTER TABLE CLIENTES ADD COLUMN IF NOT EXISTS CUN_VL_SALDO_PRE_PAGO NUMERIC(15,4)
--@ 389
COMMENT ON COLUMN public.pdv.pdv_cd_centro_custo IS 'Código centro custo'
--@ 390
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ds_modelo varchar(2)
--@ 391
ALTER TABLE public.prazos ADD COLUMN IF NOT EXISTS pra_bl_vinculo_novo_cliente bool NOT NULL DEFAULT false
--@ 392
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pds_ds_descricao varchar(100)
--@ 393
update public.restaurante set travado = 'N' where travado is null
--@ 394
ALTER TABLE public.restaurante_itens ADD CONSTRAINT restaurante_itens_pkey PRIMARY KEY (id)
--@ 395
ALTER TABLE public.sangria_exclusao ALTER COLUMN cre_cd_conta SET DEFAULT 0
--@ 396
ALTER TABLE public.conta ADD CONSTRAINT conta_pkey PRIMARY KEY (con_cd_conta)
--@ 397
ALTER TABLE public.tabela_preco_produto ADD CONSTRAINT tabela_preco_produto_fk FOREIGN KEY (ptp_cd_produto_tabela) REFERENCES public.tabela_preco(prt_cd_produto_tabela)
--@ 398
ALTER TABLE SUBPRAZO ADD COLUMN IF NOT EXISTS PRP_CD_VENC_ESTENDIDO_DIA INTEGER
--@ 399
ALTER TABLE public.administradora ADD COLUMN IF NOT EXISTS adm_tx_descricao_lio text
--@ 400
ALTER TABLE public.bombas ADD COLUMN IF NOT EXISTS bic_ds_sensor_idf varchar(50)
--@ 401
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_segunda_via_promissoria bpchar(1) DEFAULT 'N'
--@ 402
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_cd_unidade_negocio int4
--@ 403
update public.descontos set ppe_fl_tipo_transacao = 'N' where ppe_fl_tipo_transacao is null
--@ 404
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS red_cd_vrs_banco_local int4
--@ 405
update public.financeiro set not_fl_tipo = 'N' where not_fl_tipo is null
--@ 406
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_mesa int4
--@ 407
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_tx_observacao varchar(400)
--@ 408
UPDATE CREDITOSCLIENTE SET INTEGRACAOWEB = 'N' WHERE INTEGRACAOWEB IS NULL
--@ 409
update public.prazos set ppe_fl_tipo_transacao = 'N' where ppe_fl_tipo_transacao is null
--@ 410

--@ 411

--@ 412

--@ 413

--@ 414

--@ 415

--@ 416

--@ 417

--@ 418

--@ 419

--@ 420

--@ 421

--@ 422

--@ 423

--@ 424

--@ 425

--@ 426

--@ 427

--@ 428

--@ 429

--@ 430

--@ 431

--@ 432
ALTER TABLE public.produtos ALTER COLUMN nompro TYPE varchar(100)
--@ 433
ALTER TABLE public.restaurante DROP CONSTRAINT IF EXISTS restaurante_pkey
--@ 434
CREATE INDEX IF NOT EXISTS idx_sangria_exclusao_controle ON public.sangria_exclusao USING btree (controle)
--@ 435
update public.administradora set adm_fl_venc_fim_de_semana = 'N' where adm_fl_venc_fim_de_semana is null
--@ 436
update public.bombas set bic_fl_abastecimento_manual = 'N' where bic_fl_abastecimento_manual is null
--@ 437
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_bl_emite_nfce_identif bool DEFAULT false
--@ 438
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS numero_vale int8
--@ 439
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS red_cd_vrs_banco int4
--@ 440
UPDATE CONCENTRADOR SET CON_FL_INTEGRACAOWEB = 'N' WHERE CON_FL_INTEGRACAOWEB IS NULL
--@ 441
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_produto_info int4
--@ 442
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_ts_venda timestamp DEFAULT CURRENT_TIMESTAMP
--@ 443
update public.prazos set pra_bl_vinculo_novo_cliente = false where pra_bl_vinculo_novo_cliente is null
--@ 444
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_ds_referencia varchar(100)
--@ 445
ALTER TABLE public.restaurante ADD CONSTRAINT restaurante_pkey PRIMARY KEY (id)
--@ 446
CREATE INDEX IF NOT EXISTS idx_sangria_exclusao_dtmov ON public.sangria_exclusao USING btree (dtmov)
--@ 447

--@ 448

--@ 449

--@ 450

--@ 451

--@ 452

--@ 453

--@ 454

--@ 455

--@ 456

--@ 457

--@ 458

--@ 459

--@ 460

--@ 461

--@ 462

--@ 463

--@ 464

--@ 465

--@ 466

--@ 467

--@ 468

--@ 469

--@ 470

--@ 471

--@ 472

--@ 473

--@ 474

--@ 475

--@ 476

--@ 477

--@ 478

--@ 479

--@ 480

--@ 481

--@ 482

--@ 483

--@ 484

--@ 485

--@ 486

--@ 487

--@ 488

--@ 489

--@ 490

--@ 491

--@ 492
update public.bombas set bic_fl_gera_multiplicador = 'N' where bic_fl_gera_multiplicador is null
--@ 493
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_ds_complemento varchar(50)
--@ 494
ALTER TABLE public.creditoscliente ADD COLUMN IF NOT EXISTS val_cd_cliente int4
--@ 495
UPDATE ITEMPED SET VEI_FL_INFORLUB = 'N' WHERE VEI_FL_INFORLUB IS NULL
--@ 496
ALTER TABLE public.empresa ALTER COLUMN nome TYPE varchar(100)
--@ 497
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_quantidade_info numeric(18,3)
--@ 498
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_cd_nota_saida int4
--@ 499
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pti_vl_pr_fcp numeric(15,4)
--@ 500
CREATE INDEX IF NOT EXISTS idx_sangria_exclusao_turno ON public.sangria_exclusao USING btree (turno)
--@ 501
update public.bombas set bic_fl_multiplicador_atualizado = 'N' where bic_fl_multiplicador_atualizado is null
--@ 502
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS cli_fl_empenho_obrigatorio bpchar(1) DEFAULT 'N'
--@ 503
COMMENT ON COLUMN public.creditoscliente.val_cd_cliente IS 'Código cliente'
--@ 504
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_ds_versao_anp varchar(50)
--@ 505
UPDATE CHEQUESD SET CQT_FL_TIPO_DOCUMENTO = 'N' WHERE CQT_FL_TIPO_DOCUMENTO IS NULL
--@ 506
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_id_kit varchar(20)
--@ 507
ALTER TABLE public.pedido ADD COLUMN IF NOT EXISTS ven_tx_motivo_cancelamento text
--@ 508
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_bl_vende_bomba bool DEFAULT false
--@ 509
CREATE INDEX IF NOT EXISTS idx_sangria_exclusao_codpdv ON public.sangria_exclusao USING btree (codpdv)
--@ 510
ALTER TABLE public.clientes ADD COLUMN IF NOT EXISTS pontuacao_acumulada numeric(18,2)
--@ 511
ALTER TABLE public.creditoscliente ALTER COLUMN val_cd_vale SET DEFAULT 0
--@ 512
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_fl_premiacao_cliente bpchar(1) DEFAULT 'N'
--@ 513
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_base_calc_icms numeric(18,3)
--@ 514
ALTER TABLE public.pedido ALTER COLUMN acrescimo TYPE numeric(15,4)
--@ 515
CREATE TABLE IF NOT EXISTS RESTAURANTE (
	id serial NOT NULL,
	mesa INTEGER NULL,
	codigo_garcom INTEGER NULL,
	data_abertura DATE NULL,
	hora_abertura TIME NULL,
	data_fechamento DATE NULL,
	hora_fechamento TIME NULL,
	cupom INTEGER NULL,
	situacao_mesa CHAR(1) NULL,
	valor_total NUMERIC(15,4) NULL,
	total_comissao NUMERIC(15,4) NULL,
	valor_itens NUMERIC(15,4) NULL,
	valor_couvert NUMERIC(15,4) NULL,
	coo_conferencia INTEGER NULL
)
--@ 516
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_fl_destaca_insumos bpchar(1) DEFAULT 'N'
--@ 517

--@ 518

--@ 519

--@ 520

--@ 521

--@ 522

--@ 523

--@ 524

--@ 525
CREATE INDEX IF NOT EXISTS idx_sangria_exclusao_operador ON public.sangria_exclusao USING btree (operador)
--@ 526
update public.clientes set cli_fl_empenho_obrigatorio = 'N' where cli_fl_empenho_obrigatorio is null
--@ 527
ALTER TABLE sat_equipamento ADD sae_fl_integracaoweb char(1) default 'S'
--@ 528
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS red_cd_servidor_perfil int4
--@ 529
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_icms numeric(18,3)
--@ 530
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_fl_usa_codigo_barras bpchar(1) DEFAULT 'N'
--@ 531
DROP INDEX IF EXISTS public.idx_sangria_exclusao_codpdv
--@ 532
update public.clientes set cli_fl_segunda_via_promissoria = 'N' where cli_fl_segunda_via_promissoria is null
--@ 533
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_cd_conta int4
--@ 534
CREATE TABLE IF NOT EXISTS RESTAURANTE_ITENS (
	id serial NOT NULL,
	mesa INTEGER NULL,
	codpro VARCHAR(100) NULL,
	quantidade NUMERIC(15,4) NULL,
	valor_unitario NUMERIC(15,4) NULL,
	valor_total NUMERIC(15,4) NULL,
	cancelado CHAR(1) NULL,
	transferido_mesa CHAR(1) NULL
)
--@ 535
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_base_calc_pis numeric(18,3)
--@ 536
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_ds_cod_benef varchar(100)
--@ 537
DROP INDEX IF EXISTS public.idx_sangria_exclusao_operador
--@ 538
update public.clientes set cli_bl_emite_nfce_identif = false where cli_bl_emite_nfce_identif is null
--@ 539
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS plano_conta_despesa_uso_consumo integer
--@ 540
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_pis numeric(18,3)
--@ 541
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pgl_vl_pr_glp numeric(15,4)
--@ 542
ALTER TABLE public.sangria_exclusao DROP CONSTRAINT IF EXISTS sangria_exclusao_pkey
--@ 543
update public.clientes set cli_fl_nota_simples_fatu_auto = 'N' where cli_fl_nota_simples_fatu_auto is null
--@ 544
CREATE TABLE IF NOT EXISTS RESTAURANTE_ITENS_CANCELADOS (
	id serial NOT NULL,
	mesa INTEGER NULL,
	codpro VARCHAR(100) NULL,
	quantidade NUMERIC(15,4) NULL,
	valor_unitario NUMERIC(15,4) NULL,
	CONSTRAINT restaurante_itens_cancelados_pkey PRIMARY KEY (id)
)
--@ 545
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_cd_prefixo_vale int4
--@ 546
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pis numeric(18,3)
--@ 547
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pgl_vl_pr_gas_natural numeric(15,4)
--@ 548
ALTER TABLE EMPRESA add column rep_ds_contato_suporte varchar(15)
--@ 549
ALTER TABLE public.sangria_exclusao ADD CONSTRAINT sangria_exclusao_pkey PRIMARY KEY (controle)
--@ 550
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_fl_placa_sem_mascara bpchar(1) DEFAULT 'N'
--@ 551
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_base_calc_cofins numeric(18,3)
--@ 552
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pgl_vl_pr_gas_natural_importado numeric(15,4)
--@ 553
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_cd_pre_venda_dias_aberta int4
--@ 554
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_pr_cofins numeric(18,3)
--@ 555
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pgl_vl_partida numeric(15,4)
--@ 556
ALTER TABLE public.empresa ADD COLUMN IF NOT EXISTS unn_bl_ctg bool DEFAULT false
--@ 557
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_vl_cofins numeric(18,3)
--@ 558
ALTER TABLE EMPRESA add column rep_ds_contato_suporte varchar(15)
--@ 559
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pun_ds_fabricante varchar(100)
--@ 560
update public.empresa set unn_fl_erro = 'N' where unn_fl_erro is null
--@ 561
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_cd_itemped int4
--@ 562
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS pro_fl_depto_selcon bpchar(1) DEFAULT 'N'
--@ 563
update public.empresa set unn_bl_ctg = false where unn_bl_ctg is null
--@ 564
ALTER TABLE EMPRESA add column rep_ds_contato_suporte varchar(15)
--@ 565
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_cst_pis varchar(2)
--@ 566
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS sel_ds_cod_mix varchar(100)
--@ 567
update public.empresa set unn_fl_placa_sem_mascara = 'N' where unn_fl_placa_sem_mascara is null
--@ 568
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_ds_cst_cofins varchar(2)
--@ 569
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS sel_ds_ean_pac varchar(100)
--@ 570
update public.empresa set unn_fl_premiacao_cliente = 'N' where unn_fl_premiacao_cliente is null
--@ 571
ALTER TABLE public.itemped ADD COLUMN IF NOT EXISTS vei_pr_mono_icms_ret numeric(18,6)
--@ 572
ALTER TABLE public.produtos ADD COLUMN IF NOT EXISTS ipp_ds_codigo varchar(100)
--@ 573
ALTER TABLE public.empresa ALTER COLUMN unn_cd_conta SET DEFAULT 0
--@ 574
ALTER TABLE public.itemped ALTER COLUMN vei_vl_pr_cofins DROP DEFAULT
--@ 575
update public.produtos set pro_fl_usa_codigo_barras = 'N' where pro_fl_usa_codigo_barras is null
--@ 576
ALTER TABLE public.empresa ALTER COLUMN unn_cd_pre_venda_dias_aberta SET DEFAULT 0
--@ 577
update public.produtos set pro_fl_envia_gtin = 'N' where pro_fl_envia_gtin is null
--@ 578
ALTER TABLE EMPRESA add column rep_ds_contato_suporte varchar(15)
--@ 579
update public.produtos set pro_fl_desc_simplificada = 'N' where pro_fl_desc_simplificada is null
--@ 580
update public.produtos set pun_bl_vende_bomba = false where pun_bl_vende_bomba is null
--@ 581
update public.produtos set pro_fl_depto_selcon = 'N' where pro_fl_depto_selcon is null
--@ 582
update public.produtos set pro_fl_destaca_insumos = 'N' where pro_fl_destaca_insumos is null
--@ 583
CREATE OR REPLACE FUNCTION public.configpista_fc()
 RETURNS trigger
 LANGUAGE plpgsql
AS $function$
BEGIN
	NEW.valor_configuracao := coalesce(NEW.valor_configuracao, '');
	NEW.valor_padrao := coalesce(NEW.valor_padrao, '');
	RETURN NEW;
END;
$function$
--@ 584
CREATE OR REPLACE TRIGGER configpista_tr BEFORE INSERT OR UPDATE ON public.configpista FOR EACH ROW EXECUTE FUNCTION public.configpista_fc();
--@ 585
ALTER TABLE public.produtos ALTER COLUMN pgl_vl_partida SET DEFAULT 0
--@ 586
CREATE OR REPLACE FUNCTION public.formatnumeric(valor numeric, casas integer)
 RETURNS text
 LANGUAGE sql
 IMMUTABLE
AS $function$
	SELECT trim(to_char(valor, 'FM999G999G999G999G990' || CASE WHEN casas > 0 THEN 'D' || repeat('0', casas) ELSE '' END));
$function$
--@ 587
CREATE SEQUENCE IF NOT EXISTS public.vale_cliente
--@ 588
SELECT setval('public.vale_cliente', (SELECT coalesce(max(numero_vale), 0) + 1 FROM public.creditoscliente), false)
--@ 589
CREATE SEQUENCE IF NOT EXISTS public.vale_funcionario_seq
--@ 590
SELECT setval('public.vale_funcionario_seq', (SELECT coalesce(max(vlf_numero), 0) + 1 FROM public.vale_funcionario), false)
--@ 591
DROP VIEW IF EXISTS public.view_produto
--@ 592
CREATE OR REPLACE VIEW public.view_produto AS SELECT p.idt, p.codpro, p.descricao_resumida, p.codgru, p.uni, p.valvenda, p.custo, p.ativo FROM public.produtos p
--@ 593
DROP VIEW IF EXISTS public.view_produto_tribut_icms
--@ 594
CREATE OR REPLACE VIEW public.view_produto_tribut_icms AS SELECT p.idt, p.codpro, p.ncm, p.valvenda FROM public.produtos p
--@ 595

--@ 596

--@ 597

--@ 598
DROP VIEW IF EXISTS public.view_produto_tribut_pis_cofins
--@ 599
CREATE OR REPLACE VIEW public.view_produto_tribut_pis_cofins AS SELECT p.idt, p.codpro, p.ncm, p.custo FROM public.produtos p
--@ 600
CREATE OR REPLACE VIEW public.view_produto_unidade_negocio AS SELECT p.idt, p.codpro, p.uni, p.valvenda, p.ativo FROM public.produtos p
--@ 601

--@ 602

--@ 603
DROP VIEW IF EXISTS public.view_estoque_disponivel
--@ 604
CREATE OR REPLACE VIEW public.view_estoque_disponivel AS SELECT s.sle_cd_produto, s.sle_cd_estoque, sum(s.sle_vl_estoque) AS estoque FROM public.saldo_estoque s GROUP BY s.sle_cd_produto, s.sle_cd_estoque
--@ 605
DELETE FROM public.configpista WHERE chave_configuracao IS NULL
--@ 606

--@ 607

--@ 608

--@ 609

--@ 610

--@ 611

--@ 612
DELETE FROM public.produto_cbarra WHERE codbarra IS NULL
--@ 613
DELETE FROM public.pafecf_a2 WHERE md5 IS NULL
--@ 614
DELETE FROM public.serie_nota WHERE serie IS NULL
--@ 615
ALTER TABLE public.prazos DROP COLUMN IF EXISTS ppe_fl_tipo_transacao
--@ 616
ALTER TABLE public.pre_pago DROP COLUMN IF EXISTS pre_turno
--@ 617
ALTER TABLE public.pre_pago DROP COLUMN IF EXISTS pre_pdv
--@ 618

--@ 619

--@ 620

--@ 621

--@ 622
ALTER TABLE public.pre_pago DROP COLUMN IF EXISTS pre_integracaoweb
--@ 623
CREATE SEQUENCE IF NOT EXISTS public.vale_cliente
--@ 624
SELECT setval('public.vale_cliente', (SELECT coalesce(max(numero_vale), 0) + 1 FROM public.creditoscliente), false)
--@ 625
CREATE SEQUENCE IF NOT EXISTS public.vale_funcionario_seq
--@ 626
SELECT setval('public.vale_funcionario_seq', (SELECT coalesce(max(vlf_numero), 0) + 1 FROM public.vale_funcionario), false)
